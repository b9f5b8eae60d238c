#include "EncodingDoctor.h"

#include <array>
#include <cstddef>
#include <limits>

namespace {

// The least lead an answer needs, by how many characters tell it (up to `characters`; the last
// row holds for any more). Set by benchmarks/doctor_margins.py on short texts the models never
// saw, of every language they know: the least lead at which at most one answer in 500 (one in
// 1,000 telling a charset) is wrong, and no answer where correct text was changed at all.
struct Margin
{
    size_t characters;
    long lead;
};

// No lead suffices: correct text was changed on such evidence.
constexpr long kNever = std::numeric_limits<long>::max();

constexpr std::array<Margin, 2> kUtf8 = {{{2, 725}, {14, 0}}};
constexpr std::array<Margin, 2> kOneByte = {{{1, kNever}, {14, 0}}};
constexpr std::array<Margin, 1> kControls = {{{14, 0}}};
constexpr std::array<Margin, 3> kCharset = {{{2, 731}, {3, 489}, {14, 0}}};

template <size_t N>
long LeastLead(const std::array<Margin, N> &margins, size_t characters)
{
    for (const Margin &margin : margins)
        if (characters <= margin.characters)
            return margin.lead;
    return margins.back().lead;
}

} // namespace

bool EvidenceSuffices(const Evidence &evidence)
{
    switch (evidence.kind) {
    case Evidence::Kind::Utf8:
        return evidence.lead >= LeastLead(kUtf8, evidence.characters);
    case Evidence::Kind::OneByte:
        return evidence.lead >= LeastLead(kOneByte, evidence.characters);
    case Evidence::Kind::Controls:
        return evidence.lead >= LeastLead(kControls, evidence.characters);
    case Evidence::Kind::Charset:
        return evidence.lead >= LeastLead(kCharset, evidence.characters);
    }
    return false;
}
