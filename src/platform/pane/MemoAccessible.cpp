/*
 * Puts a memo pane's text, caret and selection before Qt's accessibility layer and takes edits
 * back from it. Two hooks, both set by Install, carry this: a factory that makes the interface for
 * a pane or its tip, and an update handler that holds back or shortens a pane's events before they
 * go on. While the pane reports a change as held, text, length and caret are answered from the
 * stored earlier text and not from the document. Edits from outside come together in replaceText,
 * which hands them to the pane.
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

QAccessibleInterface *MemoAccessibleFor(const QString &, QObject *object)
{
    // The object's type decides, not the class name handed in. Qt takes over the interface
    // returned here and deletes it itself.
    if (auto *pane = qobject_cast<MemoWidget *>(object))
        return new MemoAccessible(pane);
    // A tooltip named by what it says, which screen readers speak when it shows.
    if (auto *tip = qobject_cast<MemoTip *>(object))
        return new QAccessibleWidget(tip, QAccessible::ToolTip);
    // Null leaves the object to the other factories, Qt's own among them.
    return nullptr;
}

// The handler that was in place before Told; null where there was none.
QAccessible::UpdateHandler g_next = nullptr;
void Told(QAccessibleEvent *event);

void Pass(QAccessibleEvent *event)
{
    // An earlier handler stays in the chain, so whoever installed it goes on hearing events.
    if (g_next) {
        g_next(event);
        return;
    }
    // Qt's own way to the platform's bridge, which it takes where no handler is installed.
    QAccessible::installUpdateHandler(nullptr);
    // Told is out of the way for this call; were it still installed, the call would come back
    // through Told and Pass without end.
    QAccessible::updateAccessibility(event);
    QAccessible::installUpdateHandler(&Told);
}

QString Cut(const QString &text)
{
    // The first kToldUnits units, or one fewer where the cut would part a surrogate pair: if unit
    // 4095 of a longer text is a high surrogate, 4095 units are kept and not 4096.
    qsizetype length = std::min<qsizetype>(text.size(), MemoAccessible::kToldUnits);
    if (length < text.size() && length > 0 && text.at(length - 1).isHighSurrogate())
        --length;
    return text.left(length);
}

// A pane's text changes as screen readers hear them: none while a long change is under way
// (MemoWidget::TellHeardChange tells it whole), and of any other no more than kToldUnits of
// text (Qt's editor sends all it put in, a million characters at a time for a large file).
void Told(QAccessibleEvent *event)
{
    auto *pane = qobject_cast<MemoWidget *>(event->object());
    if (!pane) {
        Pass(event);
        return;
    }
    const QAccessible::Event type = event->type();
    const bool text = type == QAccessible::TextInserted || type == QAccessible::TextRemoved
                      || type == QAccessible::TextUpdated;
    // The document is changing under the reader here, so positions in it would not match the held
    // text that the interface answers with. Other events, such as focus, still go through.
    if (pane->Heard().held
        && (text || type == QAccessible::TextCaretMoved
            || type == QAccessible::TextSelectionChanged))
        return;
    if (!text) {
        Pass(event);
        return;
    }
    int at = 0;
    QString removed, inserted;
    if (type == QAccessible::TextInserted) {
        const auto *insert = static_cast<QAccessibleTextInsertEvent *>(event);
        at = insert->changePosition();
        inserted = insert->textInserted();
    } else if (type == QAccessible::TextRemoved) {
        const auto *remove = static_cast<QAccessibleTextRemoveEvent *>(event);
        at = remove->changePosition();
        removed = remove->textRemoved();
    } else {
        const auto *update = static_cast<QAccessibleTextUpdateEvent *>(event);
        at = update->changePosition();
        removed = update->textRemoved();
        inserted = update->textInserted();
    }
    // Short changes pass on as the very event Qt made; an update must be short on both sides.
    if (removed.size() <= MemoAccessible::kToldUnits
        && inserted.size() <= MemoAccessible::kToldUnits) {
        Pass(event);
        return;
    }
    // The shortened event keeps the position of the change: a million units put in at 10 are told
    // as the first 4096 at 10. It lives on the stack, so it is good only until Pass returns.
    if (type == QAccessible::TextInserted) {
        QAccessibleTextInsertEvent cut(pane, at, Cut(inserted));
        Pass(&cut);
    } else if (type == QAccessible::TextRemoved) {
        QAccessibleTextRemoveEvent cut(pane, at, Cut(removed));
        Pass(&cut);
    } else {
        QAccessibleTextUpdateEvent cut(pane, at, Cut(removed), Cut(inserted));
        Pass(&cut);
    }
}

} // namespace

MemoAccessible::MemoAccessible(MemoWidget *pane)
    : QAccessibleWidget(pane, QAccessible::EditableText)
{}

void MemoAccessible::Install()
{
    // The static makes this run once however often Install is called. A second run would get Told
    // back as the previous handler, and Pass would then call Told endlessly.
    static const bool installed = (QAccessible::installFactory(&MemoAccessibleFor),
                                   g_next = QAccessible::installUpdateHandler(&Told), true);
    (void)installed;
}

MemoWidget *MemoAccessible::Pane() const
{
    return static_cast<MemoWidget *>(widget());
}

// Methods that ask this answer from the held text when it is not null, so that length, text and
// caret agree with one another.
const MemoHeard *MemoAccessible::Held() const
{
    const MemoHeard &heard = Pane()->Heard();
    return heard.held ? &heard : nullptr;
}

int MemoAccessible::Clamped(int offset) const
{
    // The document counts a closing separator after its last block, so the last valid position is
    // one below its count. With "ab" the count is 3 and an offset of 9 becomes 2; an empty
    // document gives 0.
    return std::clamp(offset, 0, Pane()->document()->characterCount() - 1);
}

void *MemoAccessible::interface_cast(QAccessible::InterfaceType type)
{
    // The casts matter: with several bases, each interface lies at its own address within the
    // object, and a bare this turned into void* would point at the wrong one.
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
    // A selection belongs to the document, not to the held text, so during a held change none is
    // reported and both offsets stay 0.
    if (selectionIndex == 0 && cursor.hasSelection() && !Held()) {
        *startOffset = cursor.selectionStart();
        *endOffset = cursor.selectionEnd();
    }
}

int MemoAccessible::selectionCount() const
{
    return Pane()->textCursor().hasSelection() && !Held() ? 1 : 0;
}

void MemoAccessible::addSelection(int startOffset, int endOffset)
{
    setSelection(0, startOffset, endOffset);
}

void MemoAccessible::removeSelection(int selectionIndex)
{
    if (selectionIndex != 0)
        return;
    QTextCursor cursor = Pane()->textCursor();
    cursor.clearSelection();
    Pane()->setTextCursor(cursor);
}

void MemoAccessible::setSelection(int selectionIndex, int startOffset, int endOffset)
{
    if (selectionIndex != 0)
        return;
    QTextCursor cursor = Pane()->textCursor();
    // The anchor goes to the start offset and the caret to the end offset, so an end before the
    // start selects backwards.
    cursor.setPosition(Clamped(startOffset));
    cursor.setPosition(Clamped(endOffset), QTextCursor::KeepAnchor);
    Pane()->setTextCursor(cursor);
}

int MemoAccessible::cursorPosition() const
{
    if (const MemoHeard *held = Held())
        return held->caret;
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
    if (const MemoHeard *held = Held()) {
        // The end is clamped to no less than the start, so a reversed range gives an empty text.
        // Of 10 held units, 4 to 20 gives the last 6.
        const int from = std::clamp(startOffset, 0, int(held->text.size()));
        return held->text.mid(from, std::clamp(endOffset, from, int(held->text.size())) - from);
    }
    return Pane()->SpokenRange(Clamped(startOffset), Clamped(endOffset));
}

QString MemoAccessible::textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                     int *startOffset, int *endOffset) const
{
    // Names are looked up by document position, which means nothing in the held text.
    if (boundaryType == QAccessible::CharBoundary && offset >= 0 && offset < characterCount()
        && !Held()) {
        if (QString name = Pane()->SpokenSymbolAt(offset); !name.isEmpty()) {
            *startOffset = offset;
            *endOffset = offset + 1;
            return name;
        }
    }
    // Qt's version finds the boundaries from text and characterCount, and so follows the held text
    // too.
    return QAccessibleTextInterface::textAtOffset(offset, boundaryType, startOffset, endOffset);
}

int MemoAccessible::characterCount() const
{
    if (const MemoHeard *held = Held())
        return int(held->text.size());
    return Pane()->document()->characterCount() - 1;
}

QRect MemoAccessible::characterRect(int offset) const
{
    MemoWidget *pane = Pane();
    QTextCursor cursor(pane->document());
    cursor.setPosition(Clamped(offset));
    // A caret's rectangle is only as wide as the caret, so the width comes from where the next
    // character begins.
    QRect rect = pane->cursorRect(cursor);
    if (offset < characterCount() && !cursor.atBlockEnd()) {
        cursor.movePosition(QTextCursor::NextCharacter);
        const QRect next = pane->cursorRect(cursor);
        // At a wrap the next position lies on another row; the caret's own width is kept then.
        if (next.top() == rect.top())
            rect.setRight(next.left());
    }
    return QRect(pane->viewport()->mapToGlobal(rect.topLeft()), rect.size());
}

int MemoAccessible::offsetAtPoint(const QPoint &point) const
{
    MemoWidget *pane = Pane();
    const QPoint local = pane->viewport()->mapFromGlobal(point);
    // cursorForPosition gives the nearest position even for a point outside, hence the check
    // first.
    return pane->viewport()->rect().contains(local) ? pane->cursorForPosition(local).position()
                                                    : -1;
}

void MemoAccessible::scrollToSubstring(int startIndex, int)
{
    // The pane scrolls by lines; its first shown line is the one the text begins in.
    const QTextBlock block = Pane()->document()->findBlock(Clamped(startIndex));
    // Counts wrapped rows within the block: a block whose first row is 40, with the text in its
    // third, scrolls to 42. A block not laid out yet counts as its first row.
    const QTextLayout *layout = block.layout();
    const int line =
        layout && layout->lineCount() > 0
            ? layout->lineForTextPosition(Clamped(startIndex) - block.position()).lineNumber()
            : 0;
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
    // Offsets may come in either order: 9 and 4 replace the range from 4 to 9. Equal offsets only
    // insert.
    const int from = Clamped(std::min(startOffset, endOffset));
    const int to = Clamped(std::max(startOffset, endOffset));
    Pane()->InsertText(from, to, FromQString(text));
}
