/*
 * Compiles the code page tables into one constant array, handed out by reference.
 */
#include "CodePages.h"

namespace {

constexpr std::array<CodePage, kCodePageCount> kCodePages = {{
#include "CodePages.inc"
}};

} // namespace

const std::array<CodePage, kCodePageCount> &CzechCodePages()
{
    return kCodePages;
}
