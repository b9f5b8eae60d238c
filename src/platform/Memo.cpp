#include "Memo.h"

#include "CodeInspector.h"
#include "Exceptions.h"
#include "Form.h"
#include "FormReader.h"
#include "MemoText.h"
#include "MemoWidget.h"
#include "QtBridge.h"
#include "TableRow.h"
#include "TextDecode.h"
#include "TextFile.h"

#include <QFontInfo>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QToolTip>
#include <QWheelEvent>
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

// The inspector's tip: the figures, the character large (four times the pane's text) or its
// abbreviation, and its names.
QString InspectorHtml(const CodeInspection &inspection, const QFont &paneFont)
{
    const int pixels = std::min(4 * QFontInfo(paneFont).pixelSize(), 160);
    const auto paragraph = [](const UnicodeString &text) {
        return text.empty() ? QString()
                            : QStringLiteral("<p style='white-space:pre'>%1</p>")
                                  .arg(ToQString(text).toHtmlEscaped());
    };
    QString glyph = ToQString(inspection.glyph).toHtmlEscaped();
    if (!inspection.meaning.empty())
        glyph += QStringLiteral("<br><span style='font-size:small; font-weight:normal'>%1</span>")
                     .arg(ToQString(inspection.meaning).toHtmlEscaped());
    return QStringLiteral("<p style='white-space:pre'><b>%1</b></p>"
                          "<p align='center' style=\"font-family:'%2'; font-size:%3px;%4\">%5</p>")
               .arg(
                   ToQString(inspection.figures).toHtmlEscaped(), paneFont.family().toHtmlEscaped(),
                   QString::number(inspection.abbreviated ? pixels / 2 : pixels),
                   inspection.abbreviated ? QStringLiteral(" font-weight:bold;") : QString(), glyph)
           + paragraph(inspection.unicode) + paragraph(inspection.windows1250)
           + paragraph(inspection.tableNote);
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

bool MemoWidget::event(QEvent *event)
{
    const bool handled = QPlainTextEdit::event(event);
    // The frame is painted on the widget itself, around the viewport that covers the rest.
    if (event->type() == QEvent::Paint && hasFocus()) {
        QPainter painter(this);
        const int width = std::max(frameWidth(), 1);
        QPainterPath ring;
        ring.addRect(rect());
        ring.addRect(rect().adjusted(width, width, -width, -width));
        painter.fillPath(ring, palette().color(QPalette::Active, QPalette::Highlight));
    }
    return handled;
}

void MemoWidget::paintEvent(QPaintEvent *event)
{
    QPlainTextEdit::paintEvent(event);
    // One more line inside the frame, on the viewport's margin, where no text stands.
    if (hasFocus()) {
        QPainter painter(viewport());
        painter.setPen(palette().color(QPalette::Active, QPalette::Highlight));
        painter.drawRect(viewport()->rect().adjusted(0, 0, -1, -1));
    }
}

void MemoWidget::focusInEvent(QFocusEvent *event)
{
    QPlainTextEdit::focusInEvent(event);
    update(); // the frame
    viewport()->update();
}

void MemoWidget::focusOutEvent(QFocusEvent *event)
{
    QPlainTextEdit::focusOutEvent(event);
    update();
    viewport()->update();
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
    const bool control = event->modifiers() & Qt::ControlModifier;
    if ((event->key() == Qt::Key_F1 && !control)
        || (event->key() == Qt::Key_I && control && !(event->modifiers() & Qt::ShiftModifier))) {
        if (!ShowTipAtCaret())
            event->ignore();
        return;
    }
    if (control && Zoom) {
        switch (event->key()) {
        case Qt::Key_Plus:
        case Qt::Key_Equal: // the plus sign's key without Shift
            Zoom(1);
            return;
        case Qt::Key_Minus:
            Zoom(-1);
            return;
        case Qt::Key_0:
            Zoom(0);
            return;
        default:
            break;
        }
    }
    QPlainTextEdit::keyPressEvent(event);
}

void MemoWidget::wheelEvent(QWheelEvent *event)
{
    if (!(event->modifiers() & Qt::ControlModifier) || !Zoom) {
        QPlainTextEdit::wheelEvent(event);
        return;
    }
    // A step for every notch; touchpads send smaller deltas, which add up.
    m_wheelDelta += event->angleDelta().y();
    const int steps = m_wheelDelta / QWheelEvent::DefaultDeltasPerStep;
    m_wheelDelta -= steps * QWheelEvent::DefaultDeltasPerStep;
    if (steps != 0)
        Zoom(steps);
    event->accept();
}

QPointF MemoWidget::BlockOrigin(const QTextBlock &block) const
{
    return blockBoundingGeometry(block).translated(contentOffset()).topLeft();
}

int MemoWidget::CharacterAt(const QPoint &point) const
{
    const QTextBlock block = cursorForPosition(point).block();
    const QTextLayout *layout = block.layout();
    const QPointF local = QPointF(point) - BlockOrigin(block);
    for (int i = 0; layout && i < layout->lineCount(); ++i) {
        const QTextLine line = layout->lineAt(i);
        if (!line.rect().contains(local) || local.x() >= line.x() + line.naturalTextWidth())
            continue;
        const int inBlock = line.xToCursor(local.x(), QTextLine::CursorOnCharacter);
        return inBlock < block.length() - 1 ? block.position() + inBlock : -1;
    }
    return -1;
}

QRect MemoWidget::SpanRect(int from, int to) const
{
    const QTextBlock block = document()->findBlock(from);
    const QPointF offset = BlockOrigin(block);
    const QTextLine line = block.layout()->lineForTextPosition(from - block.position());
    if (!line.isValid())
        return {};
    const qreal left = line.cursorToX(from - block.position());
    qreal right = line.cursorToX(to - block.position());
    if (to - block.position() > line.textStart() + line.textLength())
        right = line.x() + line.naturalTextWidth(); // the cell wraps onto the next line
    return QRectF(offset.x() + left, offset.y() + line.y(), right - left, line.height())
        .toAlignedRect();
}

bool MemoWidget::viewportEvent(QEvent *event)
{
    if (event->type() != QEvent::ToolTip || !TipAt)
        return QPlainTextEdit::viewportEvent(event);
    auto *help = static_cast<QHelpEvent *>(event);
    const int position = CharacterAt(help->pos());
    int from = 0, to = 0;
    const QString tip = position < 0 ? QString() : TipAt(position, from, to);
    if (tip.isEmpty()) {
        QToolTip::hideText();
        event->ignore();
    } else {
        // Shown until the pointer leaves the cell; the next cell shows its own.
        QToolTip::showText(help->globalPos(), tip, viewport(), SpanRect(from, to));
    }
    return true;
}

bool MemoWidget::ShowTipAtCaret()
{
    if (!TipAt)
        return false;
    const int position = textCursor().position();
    int from = 0, to = 0;
    const QString tip = TipAt(position, from, to);
    if (tip.isEmpty())
        return false;
    const QRect caret = cursorRect();
    QToolTip::showText(viewport()->mapToGlobal(caret.bottomRight()), tip, viewport(),
                       SpanRect(from, to));
    return true;
}

QMimeData *MemoWidget::createMimeDataFromSelection() const
{
    const QTextCursor cursor = textCursor();
    if (!CopyText || !cursor.hasSelection())
        return QPlainTextEdit::createMimeDataFromSelection();
    auto *data = new QMimeData;
    data->setText(CopyText(cursor.selectionStart(), cursor.selectionEnd()));
    return data;
}

bool MemoWidget::canInsertFromMimeData(const QMimeData *source) const
{
    return source->hasText();
}

void MemoWidget::insertFromMimeData(const QMimeData *source)
{
    if (!Paste || !source->hasText()) {
        QPlainTextEdit::insertFromMimeData(source);
        return;
    }
    Paste(source->text());
    ensureCursorVisible();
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
    m_widget->CopyText = [this](int from, int to) { return CopyText(from, to); };
    m_widget->Paste = [this](const QString &text) { Paste(text); };
    m_widget->TipAt = [this](int position, int &from, int &to) {
        return TipAt(position, from, to);
    };
    m_widget->Zoom = [this](int steps) { Zoom(steps); };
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
    const size_t start = TextOffset(position);
    m_text.replace(start, MemoTextSpan(m_text, start, static_cast<size_t>(removed)),
                   m_pasted && added > 0 ? *m_pasted
                                         : MemoTypedText(FromQString(cursor.selectedText())));
}

void TMemo::ReadProperty(const FormProperty &property, TReader &reader)
{
    if (property.name == "Lines.Strings")
        SetText(reader.Lines(property));
    else if (property.name == "CodeTips")
        m_codeTips = reader.Boolean(property);
    else
        TControl::ReadProperty(property, reader);
}

TFont TMemo::DisplayFont() const
{
    TFont font = TControl::DisplayFont();
    font.OnChange = nullptr; // a copy: changing it changes nothing else
    if (m_zoomSteps != 0)
        font.SetSize(ZoomedPoints(font.Size(), m_zoomSteps));
    return font;
}

void TMemo::ApplyFont()
{
    TControl::ApplyFont();
    // The columns widen with the text, so that a zoomed table keeps them.
    const int own = std::max(1, Font()->Size());
    m_widget->setTabStopDistance(kTabStop * Form()->ScaleFactor() * DisplayFont().Size() / own);
}

void TMemo::Zoom(int steps)
{
    const int own = Font()->Size();
    const int next = steps == 0 ? 0 : m_zoomSteps + steps;
    // Steps beyond the smallest or largest size are not counted, so one step always comes back.
    if (steps != 0 && ZoomedPoints(own, next) == ZoomedPoints(own, m_zoomSteps))
        return;
    m_zoomSteps = next;
    ApplyFont();
}

// The offset in the text of a display position: each line break before it is two code units.
size_t TMemo::TextOffset(int position) const
{
    const int line = m_widget->document()->findBlock(position).blockNumber();
    return std::min(static_cast<size_t>(position) + static_cast<size_t>(std::max(line, 0)),
                    m_text.size());
}

QString TMemo::CopyText(int from, int to) const
{
    const size_t start = TextOffset(from);
    return ToQString(MemoClipboardText(m_text.substr(start, TextOffset(to) - start)));
}

void TMemo::Paste(const QString &text)
{
    const UnicodeString pasted = MemoPastedText(FromQString(text));
    const QScopedValueRollback pending(m_pasted, &pasted);
    m_widget->insertPlainText(ToQString(MemoDisplayText(pasted)));
}

QString TMemo::TipAt(int position, int &from, int &to) const
{
    if (!m_codeTips)
        return {};
    const QTextBlock block = m_widget->document()->findBlock(position);
    const int row = block.blockNumber();
    if (row < 0 || row >= TableRows)
        return {};
    const TableCell cell = TableCellAt(MemoLine(m_text, static_cast<size_t>(row)), row,
                                       static_cast<size_t>(position - block.position()));
    if (cell.code < 0)
        return {};
    from = block.position() + static_cast<int>(cell.start);
    to = block.position() + static_cast<int>(cell.end);
    return InspectorHtml(InspectCode(cell.code), m_widget->font());
}
