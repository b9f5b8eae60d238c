#pragma once

#include <array>
#include <cstddef>

// A single-byte code page: the code point of each byte.
struct CodePage
{
    const char16_t *label;           // as the window shows it: "Windows-1250", "Kamenický"
    const char *name;                // iconv's ("CP1250"), or recode's "KEYBCS2"
    std::array<char16_t, 256> units; // kUndefinedByte where the code page defines none
};

constexpr char16_t kUndefinedByte = 0xFFFF;

// The code pages Czech texts were written in: Windows-1250, ISO 8859-2, CP852, Kamenický,
// Mac Central European, and the original PC's CP437, in that order.
constexpr size_t kCodePageCount = 6;
const std::array<CodePage, kCodePageCount> &CzechCodePages();
