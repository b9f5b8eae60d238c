#pragma once

// What the tests of panes share: selecting, copying and dragging as the user does, and what a
// pane must never show.

#include "Graphemes.h"
#include "MemoDocument.h"
#include "MemoText.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QtTest>

inline void Select(QPlainTextEdit *edit, int from, int to)
{
    QTextCursor cursor(edit->document());
    cursor.setPosition(from);
    cursor.setPosition(to, QTextCursor::KeepAnchor);
    edit->setTextCursor(cursor);
}

// What the clipboard holds under the memo's own type.
inline QString OwnClipboard()
{
    const QByteArray bytes =
        QGuiApplication::clipboard()->mimeData()->data(QString::fromLatin1(MemoMimeType));
    return QString::fromUtf16(reinterpret_cast<const char16_t *>(bytes.constData()),
                              bytes.size() / 2);
}

// Copies the whole pane and gives what the clipboard holds under the memo's own type; its
// text/plain must be the same with each line break as LF.
inline QString CopyOfPane(QPlainTextEdit *edit)
{
    // An empty pane copies nothing: what the clipboard held before must not answer for it.
    QGuiApplication::clipboard()->setMimeData(new QMimeData);
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_C, Qt::ControlModifier);
    const QString own = OwnClipboard();
    if (QGuiApplication::clipboard()->text() != QString(own).replace("\r\n", "\n"))
        return QStringLiteral("<text/plain differs: %1>").arg(QGuiApplication::clipboard()->text());
    return own;
}

// Drops the data at the display position, as a drag that ends there does.
inline void DropAt(QPlainTextEdit *edit, int position, const QMimeData *data,
                   Qt::DropAction action = Qt::CopyAction)
{
    QTextCursor target(edit->document());
    target.setPosition(position);
    const QPoint point = edit->cursorRect(target).center();
    QDragEnterEvent enter(point, action, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(edit->viewport(), &enter);
    QDragMoveEvent move(point, action, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(edit->viewport(), &move);
    QDropEvent drop(point, action, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(edit->viewport(), &drop);
}

// Moves the selection to the position as a drag does: its copy is dropped there, then the
// selection is removed. Gives where the copy landed.
inline int DragSelection(QPlainTextEdit *edit, int to)
{
    const QTextCursor selection = edit->textCursor();
    const int from = selection.selectionStart();
    const int length = selection.selectionEnd() - from;
    QTest::keyClick(edit, Qt::Key_C, Qt::ControlModifier);
    DropAt(edit, to, QGuiApplication::clipboard()->mimeData(), Qt::MoveAction);
    const int landed = edit->textCursor().position() - length;
    const int shift = landed <= from ? length : 0;
    Select(edit, from + shift, from + shift + length);
    QTest::keyClick(edit, Qt::Key_Delete);
    return landed;
}

// Where a pane's display position lies in its text: each line break before it is two units.
inline int TextOffset(const QString &text, int position)
{
    int offset = 0;
    for (; position > 0; --position)
        offset += text.mid(offset, 2) == QStringLiteral("\r\n") ? 2 : 1;
    return offset;
}

// What breaks the rules of what a pane shows, or an empty string: no character that it shows
// as the symbol stands there as itself, and no grapheme cluster is longer than
// MemoLongestCluster (and the symbol that may end one after a prepended character).
inline QString ShownFault(const QTextDocument &document)
{
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QString text = block.text();
        GraphemeWalk walk;
        for (int i = 0; i < text.size(); ++i) {
            char32_t codePoint = text[i].unicode();
            if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
                codePoint = QChar::surrogateToUcs4(text[i], text[i + 1]);
                ++i;
            } else if (MemoHides(text[i].unicode())) {
                return QStringLiteral("U+%1 shown as itself in line %2")
                    .arg(int(codePoint), 4, 16, QLatin1Char('0'))
                    .arg(block.blockNumber());
            }
            walk.Take(GraphemeClassOf(codePoint));
            if (walk.ClusterLength() > MemoLongestCluster + 1)
                return QStringLiteral("a cluster of %1 in line %2")
                    .arg(walk.ClusterLength())
                    .arg(block.blockNumber());
        }
    }
    return {};
}
