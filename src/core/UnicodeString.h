#pragma once

#include <string>

// Text throughout the program is a sequence of UTF-16 code units.
using UnicodeString = std::u16string;
