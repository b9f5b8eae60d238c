// Prints the table as a copy of the whole upper pane puts it on the clipboard, in UTF-8: the
// end-to-end tests compare a real clipboard with it.
#include "MemoText.h"
#include "TableRow.h"
#include "TextCodec.h"

#include <cstdio>

int main()
{
    UnicodeString pane;
    for (int row = 0; row < TableRows; ++row)
        pane += BuildTableRow(row) + UnicodeString(MemoLineBreak);
    const std::string text = Utf16ToUtf8(MemoClipboardText(pane));
    return std::fwrite(text.data(), 1, text.size(), stdout) == text.size() ? 0 : 1;
}
