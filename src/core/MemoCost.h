#pragma once

// What a text costs a pane, and the most a pane takes: the figures the pane's limits are made
// of, measured in the pane with Qt 6.4, and the checks against them.

#include <cstddef>

// What a text will cost a pane: its code units and lines once every line break is CR LF, up to
// its first U+0000, the length of its longest line, and how many runs of control characters it
// shows as symbols.
struct MemoCost
{
    size_t units = 0;
    size_t lines = 1;
    size_t longestLine = 0;
    size_t heaviestLine = 0; // what laying out its costliest line takes (MemoLineWeight)
    size_t hiddenRuns = 0;   // runs of one unit shown as the symbol (ForEachMemoRun)
};

// What a character costs a pane to lay out on a long line, against a Latin letter: about twice
// as much for one of the Brahmic scripts of India and South-East Asia, three times for one of
// Chinese, Japanese or Korean (these two whatever they are), three times for a mark or anything
// else that stacks on the character before it (an extender of its grapheme cluster: accents,
// joiners, tags, skin tones), and 45 times for an emoji that a zero width joiner ties to the one
// before (a family, say, which Qt looks for in every font). Measured in the pane under Xvfb: 0.7
// to 1.2 µs a Latin letter; with Noto fonts 1.7 times that for Devanagari, 2.4 for Korean, 3.7 for
// Chinese, 110 µs a family of three; with the fonts of a bare machine 2.7 times for stacked
// marks, 1.6 for emoji with skin tones, 1.5 for tags; Greek, Cyrillic, Arabic, Hebrew and emoji on
// their own within a third of Latin (benchmarks/layout_limits.sh). What the pane shows as the
// symbol costs what a letter does.
enum class LayoutClass { Plain, Complex, Wide, Pictograph };
LayoutClass LayoutClassOf(char32_t codePoint);
constexpr size_t MemoComplexWeight = 2;
constexpr size_t MemoWideWeight = 3;
constexpr size_t MemoMarkWeight = 3;
constexpr size_t MemoJoinedWeight = 45;

// The largest text a pane holds, measured on this machine with Qt 6.4. A pane spends about
// 5 bytes on each code unit of its text (the text, its display and Qt's document), about 450
// on each line (a block of Qt's document, most for lines that are empty), and about 45 more on
// each code unit of a line it lays out, which it does a whole line at a time. Charged at
// slightly more than that, nothing it takes costs more than a gigabyte: 64 MiB of 80-character
// lines take 760 MB, a list of a million words about 520 MB.
constexpr size_t MemoBudget = size_t(1) << 30;
constexpr size_t MemoUnitCost = 6;
constexpr size_t MemoLineCost = 448;
constexpr size_t MemoLaidOutUnitCost = 44;
// Qt lays a line out whole, again at each letter typed into it and each time it paints any of
// it, at some 0.6 µs a Latin letter: a line is held to what 65,536 of them cost, so a letter
// typed into it shows within 50 ms and the caret blinking in it costs about 1% of a core.
constexpr size_t MemoMaxLine = size_t(1) << 16;
// Each run of control characters is a piece of Qt's document of its own, which takes it some
// 1.5 µs to put in: a text holds at most about a million of them.
constexpr size_t MemoMaxHiddenRuns = size_t(1) << 20;
bool FitsMemo(const MemoCost &cost);

// The memory a pane spends on a text of that cost, at most: what FitsMemo holds to MemoBudget.
size_t MemoBytes(const MemoCost &cost);

// A pane takes in text at some 40 ns a code unit on the machines we measure (a file of 64 MiB in
// 2.6 s): from this many units on, which take it most of a second, it shows how far it has got.
constexpr size_t MemoSlowUnits = size_t(16) << 20;

// Whether text may go into a pane, and why not.
enum class MemoAdmission { Admitted, BeyondCapacity, OutOfMemory };

// No file larger than this can hold a text that fits: even where two bytes give one code unit
// (UTF-16, or four bytes of UTF-8 giving two), a byte-order mark before them.
constexpr size_t MemoMaxFileBytes = 2 * (MemoBudget / MemoUnitCost) + 3;

// Up to this length a line wraps at word boundaries. Qt's wrapping at a word boundary, or
// anywhere when a word is wider than the pane, costs time in the square of a line's length
// when the line has no break point; a pane holding a longer line wraps anywhere.
constexpr size_t MemoWordWrapLimit = 16384;
