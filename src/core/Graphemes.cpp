#include "Graphemes.h"

#include "RangeTable.h"

#include <algorithm>
#include <iterator>

namespace {

struct GraphemeRange
{
    char32_t first;
    char32_t last;
    GraphemeClass graphemeClass;
};

constexpr GraphemeRange kGraphemeRanges[] = {
#include "GraphemeClasses.inc"
};

// The classes of the code points below this, looked up at once: the scripts of Europe and the
// Middle East, by far the most of any text.
constexpr char32_t kTabled = 0x800;
constexpr auto kTabledClasses =
    TabulateRanges<GraphemeClass, kTabled>(kGraphemeRanges, &GraphemeRange::graphemeClass);

constexpr char32_t kHangulFirst = 0xAC00;
constexpr char32_t kHangulLast = 0xD7A3;
constexpr char32_t kHangulTrailing = 28; // trailing consonants a leading one and vowel take

} // namespace

GraphemeClass GraphemeClassOf(char32_t codePoint)
{
    if (codePoint < kTabled)
        return kTabledClasses[codePoint];
    if (codePoint >= kHangulFirst && codePoint <= kHangulLast)
        return (codePoint - kHangulFirst) % kHangulTrailing == 0 ? GraphemeClass::LV
                                                                 : GraphemeClass::LVT;
    const auto *after =
        std::upper_bound(std::begin(kGraphemeRanges), std::end(kGraphemeRanges), codePoint,
                         [](char32_t cp, const GraphemeRange &range) { return cp < range.first; });
    if (after == std::begin(kGraphemeRanges))
        return GraphemeClass::Other;
    const GraphemeRange &range = *(after - 1);
    return codePoint <= range.last ? range.graphemeClass : GraphemeClass::Other;
}

bool GraphemeWalk::Joins(GraphemeClass next) const
{
    using G = GraphemeClass;
    if (m_length == 0)
        return false;
    const G last = m_last;
    if (last == G::CR && next == G::LF)
        return true;
    if (last == G::Control || last == G::CR || last == G::LF || next == G::Control || next == G::CR
        || next == G::LF)
        return false;
    if (last == G::L && (next == G::L || next == G::V || next == G::LV || next == G::LVT))
        return true;
    if ((last == G::LV || last == G::V) && (next == G::V || next == G::T))
        return true;
    if ((last == G::LVT || last == G::T) && next == G::T)
        return true;
    if (next == G::Extend || next == G::ZWJ || next == G::SpacingMark || last == G::Prepend)
        return true;
    if (last == G::ZWJ && next == G::Pictographic && m_emoji == 2)
        return true;
    return last == G::RegionalIndicator && next == G::RegionalIndicator && m_regionalRun % 2 == 1;
}

bool GraphemeWalk::Take(GraphemeClass next)
{
    using G = GraphemeClass;
    // A letter of no other class joins only what is to come before it: most of any text.
    const bool joins = next == G::Other ? m_length != 0 && m_last == G::Prepend : Joins(next);
    m_length = joins ? m_length + 1 : 1;
    m_regionalRun = next == G::RegionalIndicator ? m_regionalRun + 1 : 0;
    // A pictograph, then any extenders, then a joiner.
    if (next == G::Pictographic || (next == G::Extend && m_emoji == 1))
        m_emoji = 1;
    else if (next == G::ZWJ && m_emoji == 1)
        m_emoji = 2;
    else
        m_emoji = 0;
    m_last = next;
    return joins;
}

bool GraphemeWalk::TakeOthers()
{
    if (m_length != 0 && m_last == GraphemeClass::Prepend)
        return false;
    m_length = 1;
    m_regionalRun = 0;
    m_emoji = 0;
    m_last = GraphemeClass::Other;
    return true;
}
