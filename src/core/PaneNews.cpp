/*
 * Builds the Czech sentence announcing a pane's new text, leaving out the name when it is empty; a
 * line count of zero or less reads as no text.
 */
#include "PaneNews.h"

namespace {

// Czech counts: 1 řádek, 2 to 4 řádky, 0 and 5 on řádků.
UnicodeString Lines(int count)
{
    const char16_t *word = count == 1 ? u"řádek" : count >= 2 && count <= 4 ? u"řádky" : u"řádků";
    return DecimalText(static_cast<unsigned long long>(count)) + u" " + word;
}

} // namespace

UnicodeString PaneNews(const UnicodeString &paneName, int lines)
{
    UnicodeString news = paneName.empty() ? UnicodeString(u"Pole") : u"Pole " + paneName;
    return news + (lines > 0 ? u": nový text, " + Lines(lines) + u"." : u": bez textu.");
}
