// The layout's mending puts what passed by the door in again through it (InsertMemoText),
// walking the lines as the door does (ShowAsText).
#include "MemoLayout.h"

#include "MemoText.h"

#include <QScopedValueRollback>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>
#include <utility>

MemoLayout::MemoLayout(QTextDocument *document) : QPlainTextDocumentLayout(document)
{
    // The range of a change that did not come through the door, as Qt reports it to the
    // document's users. What Qt then asks the layout to lay out may be wider: a change of the
    // pane's wrapping made while the change is reported lays the whole document out with it.
    connect(document, &QTextDocument::contentsChange, this,
            [this](int from, int removed, int added) {
                if (m_busy || replaying)
                    return;
                if (!m_raw) {
                    m_raw = RawChange{from, removed, added, true};
                    return;
                }
                // Two before one layout: their exact ranges are lost, the whole is looked at.
                m_raw = RawChange{0, 0, this->document()->characterCount(), false};
            });
}

void MemoLayout::documentChanged(int from, int charsRemoved, int charsAdded)
{
    QTextDocument *doc = document();
    const bool edited = doc->revision() != m_revision;
    const std::optional<RawChange> raw = std::exchange(m_raw, std::nullopt);
    m_revision = doc->revision();
    if (m_restylingHeld && !edited && !raw) {
        m_restyled = true;
        return;
    }
    if (m_busy || replaying || !raw) {
        QPlainTextDocumentLayout::documentChanged(from, charsRemoved, charsAdded);
        return;
    }
    const int end = std::min(raw->from + raw->added, doc->characterCount() - 1);
    // The change's lines walked by the pane's rules, mended by `editor` where one is given:
    // whether any needed it.
    const auto walk = [doc, &raw, end](QTextCursor *editor) {
        bool needed = false;
        const QTextBlock last = doc->findBlock(end);
        for (QTextBlock block = doc->findBlock(raw->from); block.isValid(); block = block.next()) {
            needed = ShowAsText(block, block.position(), MemoLineWalk(), editor) || needed;
            if (block == last || (needed && !editor))
                break;
        }
        return needed;
    };
    if (!walk(nullptr)) {
        QPlainTextDocumentLayout::documentChanged(from, charsRemoved, charsAdded);
        return;
    }
    const QScopedValueRollback busy(m_busy, true);
    bool mended = false;
    if (raw->exact && doc->isUndoAvailable()) {
        // A change that is a step of undo of its own is taken back and put in again through
        // the door, as the same step; what it put in is read as the pane's text. The step
        // taken back must be the change and nothing more (a change joined to the typing before
        // it takes the typing back with it): otherwise it is redone, and mended below.
        const int count = doc->characterCount();
        const UnicodeString added = MemoTextBetween(*doc, raw->from, raw->from + raw->added);
        doc->undo();
        if (doc->characterCount() == count - raw->added + raw->removed) {
            QTextCursor cursor(doc);
            cursor.setPosition(raw->from);
            cursor.setPosition(raw->from + raw->removed, QTextCursor::KeepAnchor);
            InsertMemoText(cursor, added);
            mended = true;
        } else {
            doc->redo();
        }
    }
    if (!mended) {
        // Joined to Qt's typing before it, or not to be undone: mended where it stands.
        QTextCursor editor(doc);
        editor.joinPreviousEditBlock();
        walk(&editor); // the blocks of before, redone
        editor.endEditBlock();
    }
    // The edits made here have laid the change out with them; what Qt asked beyond the change
    // (the whole document, for a new wrapping) is laid out now.
    if (from != raw->from || charsRemoved != raw->removed || charsAdded != raw->added)
        QPlainTextDocumentLayout::documentChanged(0, doc->characterCount(), doc->characterCount());
    m_revision = doc->revision();
}

void MemoLayout::HoldRestyling()
{
    m_restylingHeld = true;
}

void MemoLayout::LetGoRestyling()
{
    m_restylingHeld = false;
    if (std::exchange(m_restyled, false))
        QPlainTextDocumentLayout::documentChanged(0, 0, document()->characterCount());
}
