#pragma once

// What the Unicode Character Database and Windows-1250 say of each code 0 to 255.
struct CodeName
{
    const char *name;            // of U+0000 + code; for a control character its name alias
    const char *abbreviation;    // its usual abbreviation, or empty
    char16_t windows1250;        // the character the byte stands for in Windows-1250
    const char *windows1250Name; // that character's name; empty where the byte stands for none
};

// Code 0 to 255.
const CodeName &CodeNameOf(int code);
