#pragma once

#include "CodeTip.h"
#include "Control.h"
#include "MemoText.h"
#include "UnicodeString.h"

#include <functional>
#include <optional>
#include <utility>
#include <vector>

class TMemo;
class MemoWidget;
class QAction;
class QMenu;
class QString;
class MemoShownText;
using MemoProgress = std::function<void(double done)>;
class QTextCursor;
class QTimer;
struct MemoTipTexts;

// The lines of a memo. A line ends with CR LF; a lone CR or LF is part of its line.
class TStrings
{
public:
    explicit TStrings(TMemo &memo) : m_memo(memo) {}

    // Appends the text and CR LF at the end of the memo and puts the caret after them.
    int Add(const UnicodeString &line);
    // Replaces the whole text with a file's, its encoding told by its byte-order mark and
    // every line break made CR LF. Throws EFOpenError or EInvalidOperation.
    void LoadFromFile(const UnicodeString &fileName);
    int Count() const;
    UnicodeString Strings(int index) const;

private:
    TMemo &m_memo;
};

// A tip the program shows over a character of a pane, as a tooltip: the heading, the character
// drawn four times the pane's text (half that where it is an abbreviation) with its note under it,
// the lines, and the fields in two columns under their heading; screen readers get SpokenTip. It
// holds while the pointer stays over the columns [from, to) of its line.
struct TMemoTip
{
    CodeTip content;
    size_t from = 0;
    size_t to = 0;
};

// Why a pane asks for a tip: the pointer rests over a character, or the user asked for one at the
// caret (F1 or Ctrl+I).
enum class TMemoTipCause { Pointer, Caret };

// Asked for the tip over column `column` of line `row` of a pane, whose text is `line`.
using TMemoTipEvent = std::function<std::optional<TMemoTip>(const UnicodeString &line, int row,
                                                            size_t column, TMemoTipCause cause)>;

// An entry the program adds to a pane's context menu that copies `text`, or, with `submenu`, a
// submenu of such entries. The caption is shown as it is (an & too); the first `accelerator` in
// it, where given, is underlined and chooses the entry from the keyboard.
struct TMemoCopyItem
{
    UnicodeString caption;
    UnicodeString text;
    std::vector<TMemoCopyItem> submenu;
    char16_t accelerator = 0;
};

// Asked for the copying entries of the context menu opened over column `column` of line `row`
// (or with the caret there, when opened from the keyboard).
using TMemoCopyItemsEvent =
    std::function<std::vector<TMemoCopyItem>(const UnicodeString &line, int row, size_t column)>;

// An entry of a pane's context menu that puts another text in place of the selection (or of the
// whole text where nothing is selected) as one undo step, held to the pane's capacity as a paste
// is. The text is made once the entry is chosen, from the text it replaces; nullopt puts nothing.
struct TMemoReplaceItem
{
    UnicodeString caption;
    std::function<std::optional<UnicodeString>(UnicodeString replaced)> text;
};

// Such entries under a submenu with its caption. Where there are none, `none` is shown, disabled,
// and says why.
struct TMemoReplaceMenu
{
    UnicodeString caption;
    char16_t accelerator = 0;
    std::vector<TMemoReplaceItem> items;
    UnicodeString none;
};

// Asked for the replacing entries of the context menu, given the text they would replace.
using TMemoReplaceEvent = std::function<TMemoReplaceMenu(const UnicodeString &text)>;
// Asked for the entries that replace the whole text, whatever is selected.
using TMemoWholeEvent = std::function<TMemoReplaceMenu()>;

// An editable, word-wrapping text pane without scroll bars. It holds its text exactly as it was
// handed over, up to the first U+0000, and shows control characters as visible symbols; its
// document is the one place the text is kept, whatever edits it (MemoDocument.h). Copied,
// control characters go to the clipboard as themselves. Ctrl with the wheel, plus, minus and 0 zoom
// what it shows, not its font. OnTip gives tips over its characters (also at the caret, on F1 or
// Ctrl+I; such a tip follows the caret until typing, scrolling or leaving the pane hides it), and
// OnCopyItems entries for its context menu. Its tab stops are an edit control's own: every 8
// average character widths.
class TMemo : public TControl
{
public:
    explicit TMemo(TForm *owner);

    UnicodeString Text() const;
    // Held to the pane's capacity as a file is: EInvalidOperation "Text exceeds memo capacity",
    // or std::bad_alloc, before any of it goes in. Lines->Add likewise.
    void SetText(UnicodeString text);
    TStrings *Lines() { return &m_lines; }

    TMemoTipEvent OnTip;
    TMemoCopyItemsEvent OnCopyItems;
    TMemoReplaceEvent OnReplaceItems;
    // Where given, OnReplaceItems is asked on a thread (it must read nothing but its text), and
    // its place in the menu says this until the answer comes.
    UnicodeString ReplaceItemsAsking;
    TMemoWholeEvent OnWholeItems;
    // What screen readers say of a character the pane shows as ▯ (a control character): its
    // abbreviation and meaning, say.
    std::function<UnicodeString(char16_t unit)> OnSpeakSymbol;

    void ReadProperty(const FormProperty &property, TReader &reader) override;

protected:
    TFont DisplayFont() const override;
    void ApplyFont() override;

private:
    friend class TStrings;
    void Append(const UnicodeString &text);
    // A text that holds no U+0000 in place of the pane's, its longest line known; `progress`
    // told how much of it is in as it goes (MemoDocument.h).
    void SetMeasuredText(const UnicodeString &text, size_t longestLine,
                         const MemoProgress &progress = {});
    // A file's text in place of the pane's, its longest line known.
    void SetFileText(const MemoShownText &text, size_t longestLine, const MemoProgress &progress);
    // The pane's text emptied and `put` in its place, a text whose longest line is known.
    void Replace(size_t longestLine, const std::function<void()> &put);
    void InsertWithoutUndo(QTextCursor cursor, const UnicodeString &text,
                           const MemoProgress &progress = {});
    void HoldPaint();
    void TellNews();
    MemoAdmission Admits(const UnicodeString &text, int at, int removeFrom, int removeTo);
    void Edited(int position, int added);
    void FitWrapMode(size_t longestLine, bool newText);
    MemoTipTexts TipAt(int position, TMemoTipCause cause, int &from, int &to) const;
    void AddCopyItems(int position, QMenu *menu) const;
    void AddReplaceItems(QMenu *menu);
    // The entries of `replace` in a submenu, each putting its text in place of [from, to) as an
    // edit of the user's, undone by one Ctrl+Z.
    // Into the place of `asking` where it is given, else at the menu's end.
    void AddReplaceMenu(QMenu *menu, TMemoReplaceMenu replace, int from, int to,
                        QAction *asking = nullptr);
    void Zoom(int steps);

    MemoWidget *m_widget;
    TStrings m_lines;
    bool m_updating = false; // the program, not the user, changes the text
    QTimer *m_news; // tells screen readers of a new text once the program's handler is over
    int m_zoomSteps = 0;
};
