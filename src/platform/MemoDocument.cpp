#include "MemoDocument.h"

#include "MemoText.h"
#include "QtBridge.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace {

// The code unit a symbol stands for is its format's object type. Qt's own typing takes the
// format of the character before the caret, but never its object type, so a character the user
// types beside a symbol never passes for a control character.
QTextCharFormat HiddenFormat(char16_t unit)
{
    QTextCharFormat format;
    format.setObjectType(QTextFormat::UserObject + unit);
    return format;
}

bool IsHidden(const QTextCharFormat &format)
{
    const int unit = format.objectType() - QTextFormat::UserObject;
    return unit >= 0 && unit <= 0xFFFF;
}

// The code unit a character of a fragment with this format stands for.
char16_t RealUnit(QChar shown, const QTextCharFormat &format)
{
    return shown == QChar(MemoHiddenSymbol) && IsHidden(format)
               ? static_cast<char16_t>(format.objectType() - QTextFormat::UserObject)
               : shown.unicode();
}

void AppendFragment(UnicodeString &out, const QTextFragment &fragment, int from, int to)
{
    const QString text = fragment.text();
    const QTextCharFormat format = fragment.charFormat();
    for (int i = from; i < to; ++i)
        out.push_back(RealUnit(text[i], format));
}

} // namespace

void InsertMemoText(QTextCursor &cursor, const UnicodeString &text)
{
    const QTextCharFormat plain;
    cursor.beginEditBlock();
    cursor.removeSelectedText();
    ForEachMemoRun(
        text,
        [&](size_t from, size_t to) {
            // Every CR here begins a line break; its LF is the display's.
            QString shown;
            shown.reserve(static_cast<qsizetype>(to - from));
            for (size_t i = from; i < to; ++i) {
                if (text[i] != u'\r')
                    shown.append(QChar(text[i]));
            }
            cursor.insertText(shown, plain);
        },
        [&](char16_t unit, size_t count) {
            cursor.insertText(QString(static_cast<qsizetype>(count), QChar(MemoHiddenSymbol)),
                              HiddenFormat(unit));
        });
    cursor.endEditBlock();
}

UnicodeString MemoTextBetween(const QTextDocument &document, int from, int to)
{
    UnicodeString out;
    for (QTextBlock block = document.findBlock(from); block.isValid() && block.position() <= to;
         block = block.next()) {
        if (block.position() > from)
            out += MemoLineBreak; // the break before this block
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const int start = std::max(from, fragment.position());
            const int end = std::min(to, fragment.position() + fragment.length());
            if (start < end)
                AppendFragment(out, fragment, start - fragment.position(),
                               end - fragment.position());
        }
    }
    return out;
}

UnicodeString MemoDocumentText(const QTextDocument &document)
{
    return MemoTextBetween(document, 0, document.characterCount() - 1);
}

UnicodeString MemoBlockText(const QTextBlock &block)
{
    UnicodeString out;
    for (auto it = block.begin(); !it.atEnd(); ++it)
        AppendFragment(out, it.fragment(), 0, it.fragment().length());
    return out;
}

MemoCost MeasureMemoDocument(const QTextDocument &document)
{
    MemoCost cost;
    // Each break between blocks is a CR LF of two code units, shown as one.
    cost.units = static_cast<size_t>(document.characterCount() - 1 + document.blockCount() - 1);
    cost.lines = static_cast<size_t>(document.blockCount());
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        cost.longestLine = std::max(cost.longestLine, static_cast<size_t>(block.length() - 1));
        for (auto it = block.begin(); !it.atEnd(); ++it)
            cost.hiddenRuns += IsHidden(it.fragment().charFormat()) ? 1 : 0;
    }
    return cost;
}
