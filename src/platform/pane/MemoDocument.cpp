// The door into a memo's document, and the one walk of a line (ShowAsText) that it and the
// layout's mending (MemoLayout.cpp) follow.
#include "MemoDocument.h"
#include "MemoLayout.h"

#include "MemoText.h"
#include "MemoryRoom.h"
#include "QtBridge.h"
#include "TextCodec.h"

#include <QAccessible>
#include <QScopedValueRollback>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <string_view>
#include <utility>
#include <vector>

namespace {

// The code unit a symbol stands for is its format's object type. Qt's own typing takes the
// format of the character before the caret, but never its object type, so a character the user
// types beside a symbol never passes for a hidden one.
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
    // Most fragments hold no symbol: taken whole, not asked of their format unit by unit.
    if (!IsHidden(format)) {
        out.append(reinterpret_cast<const char16_t *>(text.utf16()) + from,
                   static_cast<size_t>(to - from));
        return;
    }
    for (int i = from; i < to; ++i)
        out.push_back(RealUnit(text[i], format));
}

// A unit of a block as the document holds it: the unit of the text, and whether it is shown
// as the symbol.
struct HeldUnit
{
    char16_t unit;
    bool hidden;
};

// The units of a block from its position `from` on.
std::vector<HeldUnit> HeldUnits(const QTextBlock &block, int from)
{
    std::vector<HeldUnit> units;
    units.reserve(static_cast<size_t>(std::max(0, block.position() + block.length() - 1 - from)));
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        const int end = fragment.position() + fragment.length();
        if (end <= from)
            continue;
        const QString text = fragment.text();
        const QTextCharFormat format = fragment.charFormat();
        const bool hidden = IsHidden(format);
        for (int i = std::max(0, from - fragment.position()); i < fragment.length(); ++i)
            units.push_back({RealUnit(text[i], format), hidden && text[i] == MemoHiddenSymbol});
    }
    return units;
}

// Takes units into the walk of their line; gives for each whether the pane shows it as the
// symbol.
std::vector<bool> WalkUnits(const std::vector<HeldUnit> &units, MemoLineWalk &walk)
{
    std::vector<bool> hides(units.size());
    for (size_t i = 0; i < units.size();) {
        const char16_t unit = units[i].unit;
        size_t count = 1;
        char32_t codePoint = unit;
        if (unit >= 0xD800 && unit < 0xDC00 && i + 1 < units.size() && units[i + 1].unit >= 0xDC00
            && units[i + 1].unit < 0xE000) {
            count = 2;
            codePoint = 0x10000 + (char32_t(unit - 0xD800) << 10) + (units[i + 1].unit - 0xDC00);
        }
        const bool hidden = walk.Hides(codePoint, count);
        for (size_t k = 0; k < count; ++k)
            hides[i + k] = hidden;
        i += count;
    }
    return hides;
}

// Where the line of a position stands just before it.
MemoLineWalk WalkTo(const QTextBlock &block, int position)
{
    std::vector<HeldUnit> units = HeldUnits(block, block.position());
    units.resize(static_cast<size_t>(position - block.position()));
    MemoLineWalk walk;
    WalkUnits(units, walk);
    return walk;
}

// A long text goes into a document by pieces of about 2^20 units (some 50 ms each), the event
// loop turning between them. While a screen reader listens, by pieces of 2^18: it asks the
// program dozens of questions for each thing it says (a step of the progress bar), each
// answered only as the loop turns.
size_t PieceUnits()
{
    return QAccessible::isActive() ? size_t(1) << 18 : size_t(1) << 20;
}

// Where the piece of a text that starts at `from` ends: just after the first line break a
// piece's length on, or at the end.
size_t PieceEnd(std::u16string_view text, size_t from, char16_t lineBreak)
{
    const size_t piece = PieceUnits();
    if (text.size() - from <= piece)
        return text.size();
    const size_t at = text.find(lineBreak, from + piece - 1);
    return at == std::u16string_view::npos ? text.size() : at + 1;
}

} // namespace

bool ShowAsText(const QTextBlock &block, int from, MemoLineWalk walk, QTextCursor *editor)
{
    const std::vector<HeldUnit> units = HeldUnits(block, from);
    const std::vector<bool> hides = WalkUnits(units, walk);
    bool differs = false;
    for (size_t i = 0; i < units.size();) {
        if (hides[i] == units[i].hidden) {
            ++i;
            continue;
        }
        differs = true;
        size_t end = i;
        while (end < units.size() && hides[end] != units[end].hidden)
            ++end;
        if (!editor)
            return true;
        const int start = from + static_cast<int>(i);
        editor->setPosition(from + static_cast<int>(end));
        for (size_t k = i; k < end; ++k) {
            if (hides[k])
                editor->insertText(QString(QChar(MemoHiddenSymbol)), HiddenFormat(units[k].unit));
            else
                editor->insertText(QString(QChar(units[k].unit)), QTextCharFormat());
        }
        editor->setPosition(start);
        editor->setPosition(start + static_cast<int>(end - i), QTextCursor::KeepAnchor);
        editor->removeSelectedText();
        i = end;
    }
    return differs;
}

void InsertMemoText(QTextCursor &cursor, const UnicodeString &text, bool joinPrevious,
                    const MemoProgress &progress)
{
    bool unused = false;
    auto *layout = qobject_cast<MemoLayout *>(cursor.document()->documentLayout());
    const QScopedValueRollback busy(layout ? layout->m_busy : unused, true);
    const QTextCharFormat plain;
    if (joinPrevious)
        cursor.joinPreviousEditBlock();
    else
        cursor.beginEditBlock();
    cursor.removeSelectedText();
    MemoLineWalk walk = WalkTo(cursor.block(), cursor.position());
    const auto put = [&](const UnicodeString &piece) {
        walk = ForEachMemoRun(
            piece,
            [&](size_t from, size_t to) {
                // Every CR here begins a line break; its LF is the display's.
                QString shown;
                shown.reserve(static_cast<qsizetype>(to - from));
                for (size_t i = from; i < to; ++i) {
                    if (piece[i] != u'\r')
                        shown.append(QChar(piece[i]));
                }
                cursor.insertText(shown, plain);
            },
            [&](char16_t unit, size_t count) {
                cursor.insertText(QString(static_cast<qsizetype>(count), QChar(MemoHiddenSymbol)),
                                  HiddenFormat(unit));
            },
            walk);
    };
    if (!progress || text.size() <= PieceUnits()) {
        put(text);
    } else {
        // A piece ends just after a LF: no surrogate pair or CR LF is split, and the walk of
        // its line goes on into the next.
        for (size_t from = 0; from < text.size();) {
            const size_t to = PieceEnd(std::u16string_view(text), from, u'\n');
            put(text.substr(from, to - from));
            from = to;
            progress(static_cast<double>(from) / static_cast<double>(text.size()));
        }
    }
    // The rest of the line, where the text begins or ends a cluster of it.
    QTextCursor rest(cursor.document());
    ShowAsText(cursor.block(), cursor.position(), walk, &rest);
    cursor.endEditBlock();
}

MemoAdmission AdmitWholeText(const MemoCost &cost)
{
    if (!FitsMemo(cost))
        return MemoAdmission::BeyondCapacity;
    if (MemoBytes(cost) > MemoryRoom())
        return MemoAdmission::OutOfMemory;
    return MemoAdmission::Admitted;
}

std::optional<MemoShownText> DecodeShownFile(const MeasuredFile &file)
{
    const MemoCost &cost = file.Cost();
    if (cost.hiddenRuns != 0 || AdmitWholeText(cost) != MemoAdmission::Admitted)
        return std::nullopt;
    // Room for sixteen units more lets the decoder write sixteen at a time up to the end.
    constexpr qsizetype kSlack = 16;
    const auto size = static_cast<qsizetype>(ShownUnits(cost));
    QString text(size + kSlack, Qt::Uninitialized);
    auto *out = reinterpret_cast<char16_t *>(text.data());
    PreferLargePages(out, static_cast<size_t>(text.size()) * sizeof(char16_t));
    const char16_t *end = DecodeShownText(file.Bytes(), file.Ansi(), out, out + text.size());
    if (end != out + size)
        return std::nullopt;
    text.truncate(size);
    return MemoShownText(std::move(text));
}

void SetShownText(QTextDocument &document, const MemoShownText &text, const MemoProgress &progress)
{
    bool unused = false;
    auto *layout = qobject_cast<MemoLayout *>(document.documentLayout());
    const QScopedValueRollback busy(layout ? layout->m_busy : unused, true);
    // The document's own, which starts from an empty buffer and so takes the text's at first,
    // and clears what could be undone.
    if (!progress) {
        document.setPlainText(text.Text());
        return;
    }
    // Piece by piece, the event loop turning between them; nothing of it can be undone.
    document.clear();
    const bool undo = document.isUndoRedoEnabled();
    document.setUndoRedoEnabled(false);
    const QString &all = text.Text();
    const std::u16string_view units(reinterpret_cast<const char16_t *>(all.constData()),
                                    static_cast<size_t>(all.size()));
    QTextCursor cursor(&document);
    for (size_t from = 0; from < units.size();) {
        const size_t to = PieceEnd(units, from, u'\n');
        cursor.insertText(
            QString::fromRawData(all.constData() + from, static_cast<qsizetype>(to - from)));
        from = to;
        progress(static_cast<double>(from) / static_cast<double>(units.size()));
    }
    document.setUndoRedoEnabled(undo);
    // Told of the text piece by piece, Qt's layout keeps some of it in a state that makes the
    // next layout of the whole (a zoom step) take half again as long; told of the whole text
    // once more, it stands as setPlainText leaves it (with 64 MiB, the pass takes some 0.15 s;
    // a zoom step after it, 17 ms rather than 28).
    if (layout)
        layout->QPlainTextDocumentLayout::documentChanged(0, 0, document.characterCount());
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

char16_t MemoUnitAt(const QTextDocument &document, int position, bool &hidden)
{
    const QTextBlock block = document.findBlock(position);
    const std::vector<HeldUnit> units = HeldUnits(block, position);
    hidden = !units.empty() && units.front().hidden;
    return units.empty() ? u'\n' : units.front().unit;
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

MemoCost MeasureMemoDocument(const QTextDocument &document, bool counted)
{
    MemoCost cost;
    // Each break between blocks is a CR LF of two code units, shown as one.
    cost.units = static_cast<size_t>(document.characterCount() - 1 + document.blockCount() - 1);
    cost.lines = static_cast<size_t>(document.blockCount());
    for (QTextBlock block = counted ? document.begin() : QTextBlock(); block.isValid();
         block = block.next()) {
        cost.longestLine = std::max(cost.longestLine, static_cast<size_t>(block.length() - 1));
        for (auto it = block.begin(); !it.atEnd(); ++it)
            cost.hiddenRuns += IsHidden(it.fragment().charFormat()) ? 1 : 0;
    }
    return cost;
}
