#pragma once

#include "UnicodeString.h"

#include <cstddef>

// A text pane keeps its text exactly as it was handed over and displays a derived form of it:
// each CR LF pair is a line break, and every other control character is shown as a visible
// symbol in its place, so that a lone CR or LF does not break the displayed line.
// One displayed character stands for one code unit of the text, a line break for two.

// Where the display breaks lines.
constexpr char16_t MemoDisplayBreak = u'\n';
// How the display reports a line break in text taken from it.
constexpr char16_t MemoParagraphSeparator = 0x2029;

// The symbol the display shows for a code unit (itself when it is printable, TAB included).
char16_t MemoDisplayChar(char16_t c);

// The whole text as the display shows it.
UnicodeString MemoDisplayText(const UnicodeString &text);

// How many code units of the text, from `start`, the next `displayCount` displayed characters
// stand for (a line break counts two); stops at the end of the text.
size_t MemoTextSpan(const UnicodeString &text, size_t start, size_t displayCount);

// What a run of displayed characters that the user typed or pasted adds to the text:
// itself, with each line break as CR LF.
UnicodeString MemoTypedText(const UnicodeString &displayed);

// The largest text a pane holds: the display addresses its characters with int, and each line
// costs it about half a kilobyte, so a file of nothing but line breaks would need some five
// hundred times its size. Two to the twentieth lines take half a gigabyte and a few seconds.
constexpr size_t MemoMaxLineBreaks = size_t(1) << 20;
bool FitsMemo(const UnicodeString &text);
