#pragma once

// The safety net of a memo's document: whatever reaches it by a path of Qt's that nobody listed
// is mended before Qt lays it out, so that the pane shows it as the door would have.

#include "MemoDocument.h"

#include <QPlainTextDocumentLayout>
#include <optional>

// The layout of a memo's document. Before it lays out a change that did not come through
// InsertMemoText and shows a line otherwise than its text shows, it puts the change in again
// through InsertMemoText as the same step of undo (or, where Qt joined the change to the step
// before it, mends the lines where they stand, as part of that step).
class MemoLayout : public QPlainTextDocumentLayout
{
    Q_OBJECT

public:
    explicit MemoLayout(QTextDocument *document);

    // Set while Qt undoes or redoes a step: that goes back to what the pane showed before.
    bool replaying = false;

    void documentChanged(int from, int charsRemoved, int charsAdded) override;

    // Changes of the whole document's look (its font, its tab stops) each lay all of it out
    // anew: while held, they are laid out once, when let go.
    void HoldRestyling();
    void LetGoRestyling();

private:
    friend void InsertMemoText(QTextCursor &cursor, const UnicodeString &text, bool joinPrevious,
                               const MemoProgress &progress);
    friend void SetShownText(QTextDocument &document, const MemoShownText &text,
                             const MemoProgress &progress);
    struct RawChange
    {
        int from, removed, added;
        bool exact; // false where two came before one layout: the whole is looked at
    };
    std::optional<RawChange> m_raw; // reported and not yet laid out
    bool m_busy = false;            // the change is the door's, or the layout's own mending
    int m_revision = 0; // of the document when last laid out: a change of font changes none
    bool m_restylingHeld = false;
    bool m_restyled = false; // while held
};
