#pragma once

// The scale the window is shown at, held between what a screen can show: at 8 the window is
// 6400 x 4800 pixels, below a quarter its text cannot be read; beyond them Qt never shows it,
// shows it black, or takes gigabytes for it. Each setting that asks for more or less, or for no
// scale at all (inf, nan, a negative number), is held there with one line on standard error
// that names it.

// Before the toolkit starts: takes QT_SCALE_FACTOR, QT_SCREEN_SCALE_FACTORS and QT_FONT_DPI
// from the environment as far as they go. Returns the factor the forms apply themselves: one
// below 1, which Qt would apply to the window but not to what is in it (Qt gets 1 instead);
// else 1.
double TakeScaleSettings(const char *programName);

// Once the toolkit has started: where a screen still has a scale beyond (from the X resource
// Xft.dpi, or the screen itself), sets QT_FONT_DPI to what holds it there and gives true: Qt
// reads that only as it starts, so the program must start anew. Gives false the second time.
bool ScreensNeedNewStart(const char *programName);
