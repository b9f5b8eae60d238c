#pragma once

#include "UnicodeString.h"

#include <functional>
#include <utility>
#include <vector>

class TForm;

// What a search found: the line its list shows (and screen readers read), the text Enter
// copies, and what the row's context menu copies besides ({caption, text}).
struct TFoundItem
{
    UnicodeString line;
    UnicodeString copy;
    std::vector<std::pair<UnicodeString, UnicodeString>> copies;
};
using TFindItems = std::function<std::vector<TFoundItem>(const UnicodeString &query)>;

// Ctrl+F in the form's window opens a window titled `title`: a field, and under it the list of
// what `find` finds for its text, updated as the user types; Down goes from the field to the
// list, Enter on a row (or a double click) copies its text to the clipboard, its context menu
// (the Menu key, Shift+F10) offers its other copies, Escape closes.
// One window for the form: Ctrl+F again brings it back with its query selected.
void AttachFindWindow(TForm *form, const UnicodeString &title, TFindItems find);
