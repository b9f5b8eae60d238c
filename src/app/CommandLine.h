#pragma once

#include <optional>

// The program's texts of its own (the reasons it gives where the system's would mislead, its
// help) come from its message catalogue, in the language of the user's locale: Czech under a
// Czech locale, English otherwise, as the C library words the system's texts.
void UseMessageCatalogue();

// --help, --version, --detect and --repair answer on standard output and give the exit status
// (0 done, 1 unsure, 2 trouble); an option that is neither these nor Qt's own is a usage error
// (2). nullopt when the window is to open.
std::optional<int> AnswerCommandLine(int argc, char *argv[]);
