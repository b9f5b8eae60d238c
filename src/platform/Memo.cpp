#include "Memo.h"

#include "Exceptions.h"
#include "Form.h"
#include "FormReader.h"
#include "MemoText.h"
#include "MemoWidget.h"
#include "QtBridge.h"
#include "TextDecode.h"
#include "TextFile.h"

#include <QKeyEvent>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <optional>

namespace {

// Eight columns of number and character fit the stored pane at 8 points.
constexpr double kTabStop = 47;

// A pane takes a text up to its first U+0000.
UnicodeString UpToNul(UnicodeString text)
{
    if (const size_t nul = text.find(u'\0'); nul != UnicodeString::npos)
        text.resize(nul);
    return text;
}

} // namespace

MemoWidget::MemoWidget(QWidget *parent) : QPlainTextEdit(parent)
{
    setTabChangesFocus(true);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    // A narrow margin, as edit panes have: the table's 32 rows and the empty line after them
    // then fit the upper pane at 8 points, and the caret at the end needs no scrolling.
    document()->setDocumentMargin(2);
    QPalette hidden = palette();
    hidden.setBrush(QPalette::Inactive, QPalette::Highlight,
                    hidden.brush(QPalette::Inactive, QPalette::Base));
    hidden.setBrush(QPalette::Inactive, QPalette::HighlightedText,
                    hidden.brush(QPalette::Inactive, QPalette::Text));
    setPalette(hidden);
}

void MemoWidget::keyPressEvent(QKeyEvent *event)
{
    // Shift+Enter would insert a soft line break inside the paragraph; make it a line break.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        && (event->modifiers() & Qt::ShiftModifier)) {
        QKeyEvent plain(event->type(), event->key(), event->modifiers() & ~Qt::ShiftModifier,
                        event->text());
        QPlainTextEdit::keyPressEvent(&plain);
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

int TStrings::Add(const UnicodeString &line)
{
    m_memo.Append((m_memo.m_text.empty() || MemoEndsWithBreak(m_memo.m_text) ? u"" : u"\r\n")
                  + UpToNul(line) + u"\r\n");
    return Count() - 1;
}

void TStrings::LoadFromFile(const UnicodeString &fileName)
{
    // Refused from the bytes, before decoding: a file too large costs no more than itself.
    std::optional<std::string> bytes = ReadTextFile(fileName, MemoMaxFileBytes);
    if (!bytes || !FitsMemo(MeasureEncodedText(*bytes)))
        throw EInvalidOperation("Text exceeds memo capacity");
    UnicodeString text = UpToNul(DecodeText(*bytes, SystemAnsiCodePage()));
    bytes.reset();
    // No painting until the whole text is in, also when putting it in fails.
    QWidget *widget = m_memo.Widget();
    const bool updates = widget->updatesEnabled();
    widget->setUpdatesEnabled(false);
    const auto restore = qScopeGuard([widget, updates] { widget->setUpdatesEnabled(updates); });
    m_memo.SetText(std::move(text));
}

int TStrings::Count() const
{
    return static_cast<int>(MemoLineCount(m_memo.m_text));
}

UnicodeString TStrings::Strings(int index) const
{
    return index < 0 ? UnicodeString() : MemoLine(m_memo.m_text, static_cast<size_t>(index));
}

TMemo::TMemo(TForm *owner)
    : TControl(owner, new MemoWidget(owner->Window()))
    , m_widget(static_cast<MemoWidget *>(Widget()))
    , m_lines(*this)
{
    QObject::connect(
        m_widget->document(), &QTextDocument::contentsChange, m_widget,
        [this](int position, int removed, int added) { UserEdited(position, removed, added); });
}

void TMemo::SetText(UnicodeString text)
{
    text = UpToNul(std::move(text));
    if (text == m_text)
        return;
    m_text = std::move(text);
    FitWrapMode(MeasureMemoText(m_text).longestLine, true);
    const QScopedValueRollback updating(m_updating, true);
    m_widget->setPlainText(ToQString(MemoDisplayText(m_text)));
}

void TMemo::Append(const UnicodeString &text)
{
    FitWrapMode(MeasureMemoText(text).longestLine, false);
    QTextCursor cursor(m_widget->document());
    cursor.movePosition(QTextCursor::End);
    {
        const QScopedValueRollback updating(m_updating, true);
        cursor.insertText(ToQString(MemoDisplayText(text)));
    }
    m_text += text;
    m_widget->document()->clearUndoRedoStacks();
    m_widget->setTextCursor(cursor);
    m_widget->ensureCursorVisible();
}

// Wrapping at word boundaries until the pane holds a line too long for it. Only a new text
// goes back to word boundaries: telling an edit's longest line would take a scan of the text.
void TMemo::FitWrapMode(size_t longestLine, bool newText)
{
    const QTextOption::WrapMode mode = longestLine > MemoWordWrapLimit
                                           ? QTextOption::WrapAnywhere
                                           : QTextOption::WrapAtWordBoundaryOrAnywhere;
    if ((newText || mode == QTextOption::WrapAnywhere) && m_widget->wordWrapMode() != mode)
        m_widget->setWordWrapMode(mode);
}

// Keeps the text in step with what the user typed, pasted or deleted.
void TMemo::UserEdited(int position, int removed, int added)
{
    if (m_updating)
        return;
    QTextDocument *document = m_widget->document();
    // Laid out after this, so a long line typed or pasted is wrapped anywhere from the start.
    int longest = 0;
    for (QTextBlock block = document->findBlock(position);
         block.isValid() && block.position() <= position + added; block = block.next())
        longest = std::max(longest, block.length());
    FitWrapMode(static_cast<size_t>(longest), false);
    // A change that reaches the document's end may count its closing paragraph too.
    added = std::min(added, document->characterCount() - 1 - position);
    QTextCursor cursor(document);
    cursor.setPosition(position);
    cursor.setPosition(position + added, QTextCursor::KeepAnchor);
    const size_t start = static_cast<size_t>(position)
                         + static_cast<size_t>(document->findBlock(position).blockNumber());
    m_text.replace(std::min(start, m_text.size()),
                   MemoTextSpan(m_text, start, static_cast<size_t>(removed)),
                   MemoTypedText(FromQString(cursor.selectedText())));
}

void TMemo::ReadProperty(const FormProperty &property, TReader &reader)
{
    if (property.name == "Lines.Strings")
        SetText(reader.Lines(property));
    else
        TControl::ReadProperty(property, reader);
}

void TMemo::ApplyScale()
{
    TControl::ApplyScale();
    m_widget->setTabStopDistance(kTabStop * Form()->ScaleFactor());
}
