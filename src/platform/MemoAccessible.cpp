/*
 * Presents a memo pane to screen readers and on-screen keyboards as editable text. Qt's
 * accessibility gets the interface from the factory that Install registers, and the methods then
 * answer from the pane's current cursor and document. Offsets are document positions, where a line
 * break counts as one and a control character as its one symbol; those handed to a cursor pass
 * through Clamped first. Selection and caret calls change a copy of the pane's cursor and set it
 * back, while edits end in replaceText.
 */
#include "MemoAccessible.h"

#include "MemoTip.h"
#include "MemoWidget.h"
#include "QtBridge.h"

#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace {

// Null leaves the object to Qt's other factories. The class name is ignored because the casts look
// at the object itself.
QAccessibleInterface *MemoAccessibleFor(const QString &, QObject *object)
{
    if (auto *pane = qobject_cast<MemoWidget *>(object))
        return new MemoAccessible(pane);
    // A tooltip named by what it says, which screen readers speak when it shows.
    if (auto *tip = qobject_cast<MemoTip *>(object))
        return new QAccessibleWidget(tip, QAccessible::ToolTip);
    return nullptr;
}

} // namespace

MemoAccessible::MemoAccessible(MemoWidget *pane)
    : QAccessibleWidget(pane, QAccessible::EditableText)
{}

void MemoAccessible::Install()
{
    static const bool installed = (QAccessible::installFactory(&MemoAccessibleFor), true);
    (void)installed;
}

MemoWidget *MemoAccessible::Pane() const
{
    return static_cast<MemoWidget *>(widget());
}

int MemoAccessible::Clamped(int offset) const
{
    // Both ends are valid: in a text of 5 characters, -1 becomes 0 and 9 becomes 5, the position
    // after the last one. QTextCursor refuses a position out of range and would stay where it was.
    return std::clamp(offset, 0, characterCount());
}

void *MemoAccessible::interface_cast(QAccessible::InterfaceType type)
{
    if (type == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface *>(this);
    if (type == QAccessible::EditableTextInterface)
        return static_cast<QAccessibleEditableTextInterface *>(this);
    return QAccessibleWidget::interface_cast(type);
}

QAccessible::State MemoAccessible::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    state.editable = !Pane()->isReadOnly();
    state.readOnly = Pane()->isReadOnly();
    state.multiLine = true;
    state.selectableText = true;
    return state;
}

QString MemoAccessible::text(QAccessible::Text kind) const
{
    if (kind == QAccessible::Value)
        return text(0, characterCount());
    return QAccessibleWidget::text(kind);
}

void MemoAccessible::setText(QAccessible::Text kind, const QString &text)
{
    if (kind == QAccessible::Value)
        replaceText(0, characterCount(), text);
    else
        QAccessibleWidget::setText(kind, text);
}

void MemoAccessible::selection(int selectionIndex, int *startOffset, int *endOffset) const
{
    const QTextCursor cursor = Pane()->textCursor();
    *startOffset = *endOffset = 0;
    if (selectionIndex == 0 && cursor.hasSelection()) {
        *startOffset = cursor.selectionStart();
        *endOffset = cursor.selectionEnd();
    }
}

int MemoAccessible::selectionCount() const
{
    return Pane()->textCursor().hasSelection() ? 1 : 0;
}

void MemoAccessible::addSelection(int startOffset, int endOffset)
{
    setSelection(0, startOffset, endOffset);
}

void MemoAccessible::removeSelection(int selectionIndex)
{
    if (selectionIndex != 0)
        return;
    // This is a copy, so the pane changes only at setTextCursor. Clearing leaves the caret where
    // it was.
    QTextCursor cursor = Pane()->textCursor();
    cursor.clearSelection();
    Pane()->setTextCursor(cursor);
}

void MemoAccessible::setSelection(int selectionIndex, int startOffset, int endOffset)
{
    if (selectionIndex != 0)
        return;
    QTextCursor cursor = Pane()->textCursor();
    // The first call drops the anchor and the second drags the caret away from it, so an end
    // before the start selects backwards.
    cursor.setPosition(Clamped(startOffset));
    cursor.setPosition(Clamped(endOffset), QTextCursor::KeepAnchor);
    Pane()->setTextCursor(cursor);
}

int MemoAccessible::cursorPosition() const
{
    return Pane()->textCursor().position();
}

void MemoAccessible::setCursorPosition(int position)
{
    QTextCursor cursor = Pane()->textCursor();
    cursor.setPosition(Clamped(position));
    Pane()->setTextCursor(cursor);
}

QString MemoAccessible::text(int startOffset, int endOffset) const
{
    // A separate cursor leaves the user's caret and selection alone. Qt's paragraph separator
    // becomes a newline, one character for one, so offsets still match: with "ab" and "cd" on two
    // lines, 1 to 4 gives b, newline, c.
    QTextCursor cursor(Pane()->document());
    cursor.setPosition(Clamped(startOffset));
    cursor.setPosition(Clamped(endOffset), QTextCursor::KeepAnchor);
    return cursor.selectedText().replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
}

QString MemoAccessible::textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                     int *startOffset, int *endOffset) const
{
    if (boundaryType == QAccessible::CharBoundary && offset >= 0 && offset < characterCount()) {
        // The spoken name may be longer than the symbol, yet the range stays one character, as the
        // symbol is in the document.
        if (QString name = Pane()->SpokenSymbolAt(offset); !name.isEmpty()) {
            *startOffset = offset;
            *endOffset = offset + 1;
            return name;
        }
    }
    return QAccessibleTextInterface::textAtOffset(offset, boundaryType, startOffset, endOffset);
}

int MemoAccessible::characterCount() const
{
    // Qt counts a closing paragraph separator even in an empty document, which gives 1 - 1 = 0
    // there.
    return Pane()->document()->characterCount() - 1;
}

QRect MemoAccessible::characterRect(int offset) const
{
    MemoWidget *pane = Pane();
    QTextCursor cursor(pane->document());
    cursor.setPosition(Clamped(offset));
    // This is just the caret's thin box, so the width comes from the caret before the next
    // character. Where that one has wrapped to another line, or the block ends here, the caret's
    // box stands.
    QRect rect = pane->cursorRect(cursor);
    if (offset < characterCount() && !cursor.atBlockEnd()) {
        cursor.movePosition(QTextCursor::NextCharacter);
        const QRect next = pane->cursorRect(cursor);
        if (next.top() == rect.top())
            rect.setRight(next.left());
    }
    return QRect(pane->viewport()->mapToGlobal(rect.topLeft()), rect.size());
}

int MemoAccessible::offsetAtPoint(const QPoint &point) const
{
    MemoWidget *pane = Pane();
    const QPoint local = pane->viewport()->mapFromGlobal(point);
    // cursorForPosition picks the nearest character even for a point outside, so the bounds are
    // tested first.
    return pane->viewport()->rect().contains(local) ? pane->cursorForPosition(local).position()
                                                    : -1;
}

void MemoAccessible::scrollToSubstring(int startIndex, int)
{
    // The pane scrolls by lines; its first shown line is the one the text begins in.
    const QTextBlock block = Pane()->document()->findBlock(Clamped(startIndex));
    const QTextLayout *layout = block.layout();
    const int line =
        layout && layout->lineCount() > 0
            ? layout->lineForTextPosition(Clamped(startIndex) - block.position()).lineNumber()
            : 0;
    // Wrapped lines count too: a block whose first line is 7, with the text on its third line
    // (number 2), scrolls to 9.
    Pane()->verticalScrollBar()->setValue(block.firstLineNumber() + std::max(line, 0));
}

QString MemoAccessible::attributes(int offset, int *startOffset, int *endOffset) const
{
    // One font and colour for the whole text.
    (void)offset;
    *startOffset = 0;
    *endOffset = characterCount();
    return {};
}

// What a screen reader or on-screen keyboard edits goes through the pane's door (InsertText,
// which holds it to the capacity and puts it in with InsertMemoText), as typing does.
void MemoAccessible::deleteText(int startOffset, int endOffset)
{
    replaceText(startOffset, endOffset, QString());
}

void MemoAccessible::insertText(int offset, const QString &text)
{
    replaceText(offset, offset, text);
}

void MemoAccessible::replaceText(int startOffset, int endOffset, const QString &text)
{
    // The offsets may come in either order or too large: 7 and 3 in a text of 5 characters become
    // 3 and 5. Equal ends make a plain insertion, an empty text a deletion.
    const int from = Clamped(std::min(startOffset, endOffset));
    const int to = Clamped(std::max(startOffset, endOffset));
    Pane()->InsertText(from, to, FromQString(text));
}
