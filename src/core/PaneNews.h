#pragma once

#include "UnicodeString.h"

// What screen readers are told when the program puts a new text in a pane the user is not
// reading: "Pole Tabulka znaků: nový text, 32 řádků.", "Pole Úvod: bez textu."
UnicodeString PaneNews(const UnicodeString &paneName, int lines);
