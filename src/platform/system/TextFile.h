#pragma once

#include "TextDecode.h"
#include "UnicodeString.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

// Reads a whole regular file, named relative to the current directory, under a shared lock.
// When the exact name is missing, the one entry of the directory whose name matches it
// ignoring ASCII case is read. Nothing when the file holds more than `limit` bytes: reading
// stops there, whatever size it reports. `opened`, where given, is told the size the file
// reports once it is open, before it is read. Throws EFOpenError: Cannot open file "<full
// path>". <reason>
std::optional<std::string> ReadTextFile(const UnicodeString &fileName, size_t limit,
                                        const std::function<void(size_t size)> &opened = {});

// Lets ReadTextFile take a read lease, by which it tells a file another program has open for
// writing without a lock: the kernel sends a lease holder SIGIO when someone opens its file for
// writing, which would end the process, so SIGIO is ignored from then on. Done once, at start.
void AllowReadLeases();

// The ANSI code page that stands in for the system's: Windows-1250, Central European.
const AnsiCodePage &SystemAnsiCodePage();
