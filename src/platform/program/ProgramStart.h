#pragma once

// The process around the program: what it needs before the toolkit starts (its standard
// streams, enough descriptors, no session bus of its own, the scale it starts with, file
// leases), the toolkit's start with one line instead of Qt's abort where no display can be
// reached, and its end.

#include "UnicodeString.h"

#include <functional>

// The desktop entry that describes the program, without ".desktop": the window's Wayland app id,
// by which the desktop shows the program's name and icon. Set before RunProgram.
void SetDesktopEntry(const UnicodeString &id);

// Starts the toolkit and the application object, runs the program's entry routine, and
// returns the exit code: 0, or 1 after an exception escaped it (then shown in the
// "Application Error" box). Command-line arguments are not read.
int RunProgram(int argc, char **argv, const std::function<void()> &entry);
