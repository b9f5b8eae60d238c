#pragma once

#include <cstddef>
#include <cstdint>

// The classes of Unicode's grapheme cluster boundaries (UAX #29, extended clusters): what a
// code point does to the cluster before it. Pictographic stands for Extended_Pictographic where
// the code point has no other class.
enum class GraphemeClass : std::uint8_t {
    Other,
    Control,
    CR,
    LF,
    Extend,
    ZWJ,
    SpacingMark,
    Prepend,
    L,
    V,
    T,
    LV,
    LVT,
    RegionalIndicator,
    Pictographic,
};

GraphemeClass GraphemeClassOf(char32_t codePoint);

// Follows the grapheme clusters of a line one code point at a time: whether the next code point
// joins the cluster of those before it, and how many code points that cluster holds so far.
class GraphemeWalk
{
public:
    bool Joins(GraphemeClass next) const;
    // Takes the next code point; gives whether it joined the cluster before it.
    bool Take(GraphemeClass next);
    // Takes code points of class Other where none of them joins the one before it (the first
    // would join only what is to come before it); false, taking none, where the first would.
    bool TakeOthers();
    // Code points in the cluster the last one taken belongs to; 0 at the start of a line.
    size_t ClusterLength() const { return m_length; }

private:
    GraphemeClass m_last = GraphemeClass::Control;
    size_t m_length = 0;
    size_t m_regionalRun = 0; // regional indicators in a row, up to the last
    // Where an emoji sequence stands: 1 after a pictograph and any extenders, 2 after a zero
    // width joiner that follows them.
    int m_emoji = 0;
};
