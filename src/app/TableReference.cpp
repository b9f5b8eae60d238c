/*
 * Connects the panes and the search window to the code that inspects characters, by filling in
 * callbacks. The two memo functions set the same speech and repair hooks and differ in what a
 * position means: one looks for a table cell first and falls back to the character there, the
 * other knows only characters. Tips and copy entries are worked out afresh from the line, row and
 * column passed in. An empty optional or an empty list means there is nothing to show.
 */
#include "TableReference.h"

#include "CharacterSearch.h"
#include "CodeInspector.h"
#include "CodePages.h"
#include "CodeTip.h"
#include "EncodingMenu.h"
#include "FindWindow.h"
#include "Form.h"
#include "Memo.h"
#include "TableRow.h"

namespace {

TMemoTip TipOf(const CodeInspection &inspection, size_t from, size_t to)
{
    return {TipOf(inspection), from, to};
}

TableCell CellAt(const UnicodeString &line, int row, size_t column)
{
    // A row outside the table is not looked up and gives a default cell; callers take a negative
    // code to mean that there is no cell.
    return row >= 0 && row < TableRows ? TableCellAt(line, row, column) : TableCell{};
}

// The tip for the character at `column`, a surrogate pair taken whole.
std::optional<TMemoTip> CharacterTip(const UnicodeString &line, size_t column)
{
    const LineCharacter character = CharacterAt(line, column);
    if (character.length == 0)
        return std::nullopt;
    // The end is one past the last unit, so a surrogate pair starting at 4 spans 4 to 6.
    return TipOf(InspectCharacter(character.codePoint), character.start,
                 character.start + character.length);
}

} // namespace

void AttachCharacterReference(TMemo *memo)
{
    memo->OnSpeakSymbol = SpokenSymbol;
    memo->OnReplaceItems = EncodingRepairMenu;
    memo->ReplaceItemsAsking = kRepairAsking;
    memo->OnTip = [](const UnicodeString &line, int, size_t column,
                     TMemoTipCause cause) -> std::optional<TMemoTip> {
        if (cause == TMemoTipCause::Pointer)
            return std::nullopt;
        return CharacterTip(line, column);
    };
}

void AttachTableReference(TMemo *memo)
{
    memo->OnSpeakSymbol = SpokenSymbol;
    memo->OnReplaceItems = EncodingRepairMenu;
    memo->ReplaceItemsAsking = kRepairAsking;
    memo->OnTip = [](const UnicodeString &line, int row, size_t column,
                     TMemoTipCause cause) -> std::optional<TMemoTip> {
        const TableCell cell = CellAt(line, row, column);
        // The cell's page goes along with its code, as the table in the pane may have been rebuilt
        // in another code page.
        if (cell.code >= 0)
            return TipOf(InspectCode(cell.code, cell.page), cell.start, cell.end);
        // Resting the pointer asks only the table; F1 asks about any character.
        if (cause == TMemoTipCause::Pointer)
            return std::nullopt;
        return CharacterTip(line, column);
    };
    memo->OnCopyItems = [](const UnicodeString &line, int row,
                           size_t column) -> std::vector<TMemoCopyItem> {
        const TableCell cell = CellAt(line, row, column);
        if (cell.code < 0)
            return {};
        std::vector<TMemoCopyItem> forms;
        // Each form is both the caption and the copied text, and its first character the entry's
        // key.
        for (const UnicodeString &form : CodeForms(cell.code))
            forms.push_back({form, form, {}, form.front()});
        // The table's character, then what the same byte is in the code pages.
        const UnicodeString shown(1, line[cell.end - 2]); // the cell's character, before its TAB
        // The caption shows the inspection's glyph, while what is copied is the unit taken from
        // the line itself.
        std::vector<TMemoCopyItem> characters{
            {u"Znak tabulky: " + InspectCode(cell.code, cell.page).glyph, shown, {}, u'T'}};
        for (const ByteCharacter &other : CharactersOfByte(cell.code))
            characters.push_back({other.label + u": " + UnicodeString(1, other.character),
                                  UnicodeString(1, other.character),
                                  {},
                                  other.label.front()});
        // Qt's own "Kopírovat" has K.
        return {{u"Kopírovat znak", {}, characters, u'z'}, {u"Kopírovat kód", {}, forms, u'd'}};
    };
    // The table in another code page, as an edit of the pane's whole text.
    memo->OnWholeItems = [] {
        TMemoReplaceMenu menu{u"Tabulka v kódové stránce", u'b', {}, {}};
        // The entries ignore the text they are handed, because the table is built anew; -1 stands
        // for Latin-1, and 0 upwards is an index into CzechCodePages().
        menu.items.push_back({u"Latin-1", [](const UnicodeString &) {
                                  return std::optional<UnicodeString>(BuildCodePageTable(-1));
                              }});
        for (size_t page = 0; page < kCodePageCount; ++page)
            menu.items.push_back({CzechCodePages()[page].label, [page](const UnicodeString &) {
                                      return std::optional<UnicodeString>(
                                          BuildCodePageTable(static_cast<int>(page)));
                                  }});
        return menu;
    };
}

void AttachCharacterSearch(TForm *form)
{
    AttachFindWindow(form, u"Najít znak", [](const UnicodeString &query) {
        std::vector<TFoundItem> items;
        for (const char32_t codePoint : FindCharacters(query)) {
            // A code point above U+FFFF takes two UTF-16 units, so the character is kept as a
            // string.
            const UnicodeString character = Utf16Of(codePoint);
            TFoundItem item{FoundLine(codePoint), character, {}};
            item.copies.emplace_back(u"Kopírovat znak " + character, character);
            // Here form is a text form of the character and hides the window parameter of that
            // name.
            for (const UnicodeString &form : CharacterForms(codePoint))
                item.copies.emplace_back(u"Kopírovat " + form, form);
            items.push_back(std::move(item));
        }
        return items;
    });
}
