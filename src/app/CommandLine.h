#pragma once

#include <optional>

// The program's texts of its own (the reasons it gives where the system's would mislead, its
// help) come from its message catalogue, in the language of the user's locale: Czech under a
// Czech locale, English otherwise, as the C library words the system's texts.
void UseMessageCatalogue();

// --help and --version print their answer on standard output and end the program with 0; the
// program takes no other arguments and ignores them. nullopt when the window is to open.
std::optional<int> AnswerCommandLine(int argc, char *argv[]);
