// One class, the pane's QPlainTextEdit, longer than the others: every way in that Qt offers
// (keys, input methods, pastes, drops, undo and redo, the context menu, tips) is a handler of
// it, and they share its state; split apart, each part would reach into the others'.
#include "MemoWidget.h"

#include "BusyWork.h"
#include "MemoAccessible.h"
#include "MemoDocument.h"
#include "MemoLayout.h"
#include "MemoText.h"
#include "QtBridge.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextLayout>
#include <QTimer>
#include <QToolTip>
#include <QWheelEvent>

#include <algorithm>
#include <memory>
#include <new>
#include <optional>
#include <utility>
#include <vector>

namespace {

// A long text going into the pane: the work shows its progress from before the text is measured,
// and the pane is not painted until the text is in (Qt may be in the middle of an edit of its
// own, a drop's): it shows what it showed before.
class LongInsertion
{
public:
    LongInsertion(MemoWidget *pane, BusyWork &work)
        : m_pane(pane)
        , m_work(work)
        , m_updates(pane->updatesEnabled())
    {
        pane->setUpdatesEnabled(false);
        pane->HoldHeardText();
        work.ShowProgress(pane, QStringLiteral("Vkládání textu"));
    }
    ~LongInsertion()
    {
        m_pane->setUpdatesEnabled(m_updates);
        const bool changed = m_pane->Heard().changed;
        m_pane->TellHeardChange();
        if (changed && m_pane->News)
            m_pane->News();
    }
    LongInsertion(const LongInsertion &) = delete;
    LongInsertion &operator=(const LongInsertion &) = delete;

    MemoProgress Progress()
    {
        return [this](double done) { m_work.Advance(done); };
    }

private:
    MemoWidget *m_pane;
    BusyWork &m_work;
    bool m_updates;
};

// A key that types text, as Qt's own editors take one: a formatting character (a joiner, a
// direction mark), or a printable character, or one for private use, without Ctrl (but with
// AltGr, which is Ctrl and Alt). A tab moves the focus on.
bool TypesText(const QKeyEvent *event)
{
    const QString text = event->text();
    if (text.isEmpty())
        return false;
    const QChar c = text.front();
    if (c.category() == QChar::Other_Format)
        return true;
    if (event->modifiers() == Qt::ControlModifier
        || event->modifiers() == (Qt::ShiftModifier | Qt::ControlModifier))
        return false;
    return c.isPrint() || c.category() == QChar::Other_PrivateUse
           || (c.isHighSurrogate() && text.size() > 1 && text.at(1).isLowSurrogate());
}

// A character the pane shows as it is (a mark that would make its cluster too long is then
// shown as the symbol by the layout's check): what Qt's own editing may put in or take out. A
// symbol is not, for the format that holds its code, which Qt would give the text after it.
bool ShownAsItIs(QChar c)
{
    return !MemoHides(c.unicode()) && c != QChar(MemoHiddenSymbol);
}

// What a zoom key asks for: Ctrl with plus (or its key's equals sign) or minus, on the main
// keyboard or the keypad, a step in or out; Ctrl+0 back to the pane's own size.
std::optional<int> ZoomSteps(const QKeyEvent *event)
{
    if ((event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier)) != Qt::ControlModifier)
        return std::nullopt;
    switch (event->key()) {
    case Qt::Key_Plus:
    case Qt::Key_Equal:
        return 1;
    case Qt::Key_Minus:
        return -1;
    case Qt::Key_0:
        return 0;
    default:
        return std::nullopt;
    }
}

} // namespace

MemoWidget::MemoWidget(QWidget *parent) : QPlainTextEdit(parent)
{
    MemoAccessible::Install();
    m_tip = new MemoTip(this);
    auto *pane = new QTextDocument(this);
    m_layout = new MemoLayout(pane);
    pane->setDocumentLayout(m_layout);
    setDocument(pane);
    for (QTimer *timer : {&m_showCaret, &m_refuse, &m_followCaret}) {
        timer->setSingleShot(true);
        timer->setInterval(0);
    }
    connect(&m_showCaret, &QTimer::timeout, this, &MemoWidget::ensureCursorVisible);
    connect(&m_refuse, &QTimer::timeout, this, [this] {
        if (Refused)
            Refused(m_refused);
    });
    connect(&m_followCaret, &QTimer::timeout, this, &MemoWidget::FollowCaret);
    connect(this, &QPlainTextEdit::cursorPositionChanged, this, [this] {
        if (m_caretTip)
            m_followCaret.start();
    });
    // Typing, and any other change of the text, hides it; so does scrolling that the caret did
    // not cause.
    connect(document(), &QTextDocument::contentsChange, this, &MemoWidget::HideCaretTip);
    // What a held change has changed so far: where, and what after it stayed as it was.
    connect(document(), &QTextDocument::contentsChange, this, [this](int at, int, int added) {
        if (!m_heard.held)
            return;
        m_heard.changed = true;
        m_heard.from = std::min(m_heard.from, at);
        m_heard.tail =
            std::max(0, std::min(m_heard.tail, document()->characterCount() - 1 - at - added));
    });
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
        if (!m_followCaret.isActive())
            HideCaretTip();
    });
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

void MemoWidget::HoldHeardText()
{
    if (m_heard.held)
        return;
    m_heard = {};
    m_heard.held = true;
    // Where no screen reader listens, nothing is kept.
    if (!QAccessible::isActive())
        return;
    const int length = document()->characterCount() - 1;
    m_heard.text = SpokenRange(0, std::min(length, MemoAccessible::kHeldUnits));
    m_heard.length = length;
    m_heard.caret = std::min(textCursor().position(), int(m_heard.text.size()));
}

QString MemoWidget::SpokenRange(int from, int to) const
{
    QTextCursor cursor(document());
    cursor.setPosition(from);
    cursor.setPosition(to, QTextCursor::KeepAnchor);
    return cursor.selectedText().replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
}

// Qt's editor would tell screen readers that the text is gone with as many spaces as it held
// (128 MB of them for 64 Mi units, with a screen reader the most of what the table button costs
// over a large text): its one listener of the document's changes, which does nothing else, is
// let go for the emptying, and its setPlainText connects it again. Held or not, screen readers
// hear of it as of any change: a screenful.
void MemoWidget::ClearText()
{
    const int length = document()->characterCount() - 1;
    bool quiet = false;
    if (QAccessible::isActive() && length > MemoAccessible::kToldUnits)
        for (QObject *control : children())
            if (control->inherits("QWidgetTextControl"))
                quiet = disconnect(document(), &QTextDocument::contentsChange, control, nullptr);
    setPlainText(QString());
    if (quiet && !m_heard.held) {
        QAccessibleTextRemoveEvent removed(this, 0,
                                           QString(MemoAccessible::kToldUnits, QLatin1Char(' ')));
        QAccessible::updateAccessibility(&removed);
    }
}

// The pieces told as one change: what was taken out and what was put in between the parts that
// stayed, each cut to what a screen reader would speak of it.
void MemoWidget::TellHeardChange()
{
    const MemoHeard heard = std::exchange(m_heard, {});
    if (!heard.changed || !QAccessible::isActive())
        return;
    const int length = document()->characterCount() - 1;
    const int from = std::min({heard.from, heard.length, length});
    const int tail = std::min({heard.tail, heard.length - from, length - from});
    if (const int removed = heard.length - from - tail; removed > 0) {
        QString text = heard.text.mid(from, std::min(removed, MemoAccessible::kToldUnits));
        if (text.isEmpty())
            text = QString(std::min(removed, MemoAccessible::kToldUnits), QLatin1Char(' '));
        QAccessibleTextRemoveEvent event(this, from, text);
        QAccessible::updateAccessibility(&event);
    }
    if (const int inserted = length - from - tail; inserted > 0) {
        QAccessibleTextInsertEvent event(
            this, from, SpokenRange(from, from + std::min(inserted, MemoAccessible::kToldUnits)));
        QAccessible::updateAccessibility(&event);
    }
    QAccessibleTextCursorEvent caret(this, textCursor().position());
    QAccessible::updateAccessibility(&caret);
}

void MemoWidget::focusInEvent(QFocusEvent *event)
{
    QPlainTextEdit::focusInEvent(event);
    update(); // the frame
    viewport()->update();
}

void MemoWidget::focusOutEvent(QFocusEvent *event)
{
    HideCaretTip();
    QPlainTextEdit::focusOutEvent(event);
    update();
    viewport()->update();
}

void MemoWidget::keyPressEvent(QKeyEvent *event)
{
    if (event->matches(QKeySequence::Undo) || event->matches(QKeySequence::Redo)) {
        Replay(event->matches(QKeySequence::Redo));
        return;
    }
    // The zoom keys come before typing: Ctrl with the keypad's plus carries the plus sign as its
    // text, and Qt's rule for typed text lets it through when the keypad is named.
    if (const std::optional<int> steps = ZoomSteps(event); steps && Zoom) {
        Zoom(*steps);
        return;
    }
    if (TypesText(event) && !isReadOnly()) {
        const QTextCursor cursor = textCursor();
        const int from = cursor.selectionStart(), to = cursor.selectionEnd();
        KeyEdit(event, from, to, FromQString(event->text()), Step::Typing,
                QtMayEdit(from, to, event->text()));
        return;
    }
    if (event->matches(QKeySequence::Cut)) {
        CutSelection();
        return;
    }
    int from = 0, to = 0;
    if (DeletesAt(event, from, to) && !isReadOnly()) {
        if (from < to)
            KeyEdit(event, from, to, {}, Step::Deleting, QtMayEdit(from, to, {}));
        return;
    }
    // Enter, and Shift+Enter (which would break the line inside its paragraph), put in a line
    // break as pasted text does. Qt's own, on a selection that ends on an empty line, first
    // resets the selection's formats, which hold the control characters the pane shows.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        && !(event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier))) {
        const QTextCursor cursor = textCursor();
        const int from = cursor.selectionStart(), to = cursor.selectionEnd();
        KeyEdit(event, from, to, UnicodeString(MemoLineBreak), Step::Own,
                !(event->modifiers() & Qt::ShiftModifier) && QtMayEdit(from, to, {}));
        return;
    }
    const bool control = event->modifiers() & Qt::ControlModifier;
    if ((event->key() == Qt::Key_F1 && !control)
        || (event->key() == Qt::Key_I && control && !(event->modifiers() & Qt::ShiftModifier))) {
        if (!ShowTipAtCaret())
            event->ignore();
        return;
    }
    // Shift+F10 opens the context menu at the caret, as the Menu key does (GNOME, KDE and
    // Windows users press it); Qt knows only the Menu key.
    if (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier) {
        const QPoint caret = inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
        QContextMenuEvent menu(QContextMenuEvent::Keyboard, caret, mapToGlobal(caret),
                               event->modifiers());
        QApplication::sendEvent(this, &menu);
        return;
    }
    if (event->key() == Qt::Key_Escape && m_caretTip && m_tip->isVisible()) {
        HideCaretTip();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

// An input method's text goes in as typed text does; what it is still composing stays Qt's.
void MemoWidget::inputMethodEvent(QInputMethodEvent *event)
{
    if (event->commitString().isEmpty() && event->replacementLength() == 0) {
        QPlainTextEdit::inputMethodEvent(event);
        return;
    }
    const QTextCursor cursor = textCursor();
    int from = cursor.selectionStart();
    int to = cursor.selectionEnd();
    if (!cursor.hasSelection()) {
        const QTextBlock block = cursor.block();
        const int end = block.position() + block.length() - 1;
        from = std::clamp(cursor.position() + event->replacementStart(), block.position(), end);
        to = std::clamp(from + event->replacementLength(), from, end);
    }
    if (InsertText(from, to, FromQString(event->commitString()), Step::Typing))
        ensureCursorVisible();
    QInputMethodEvent composing(event->preeditString(), event->attributes());
    QPlainTextEdit::inputMethodEvent(&composing);
    event->accept();
}

bool MemoWidget::DeletesAt(const QKeyEvent *event, int &from, int &to) const
{
    QTextCursor cursor = textCursor();
    from = cursor.selectionStart();
    to = cursor.selectionEnd();
    const bool back = event->key() == Qt::Key_Backspace
                      && !(event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier));
    if (!back && !event->matches(QKeySequence::Delete)
        && !event->matches(QKeySequence::DeleteStartOfWord)
        && !event->matches(QKeySequence::DeleteEndOfWord))
        return false;
    if (cursor.hasSelection())
        return true;
    if (back) {
        // A code unit, or a surrogate pair whole; at the start of a line, its break.
        from = std::max(0, to - 1);
        const QString before = document()->findBlock(from).text();
        const int inBlock = from - document()->findBlock(from).position();
        if (inBlock > 0 && inBlock < before.size() && before[inBlock].isLowSurrogate()
            && before[inBlock - 1].isHighSurrogate())
            --from;
        return true;
    }
    // A cluster, or a word, as Qt's own keys take them.
    cursor.movePosition(event->matches(QKeySequence::Delete)            ? QTextCursor::NextCharacter
                        : event->matches(QKeySequence::DeleteEndOfWord) ? QTextCursor::NextWord
                                                                        : QTextCursor::PreviousWord,
                        QTextCursor::KeepAnchor);
    from = cursor.selectionStart();
    to = cursor.selectionEnd();
    return true;
}

// Keys cannot reach the pane under a modal window (long work's, or a box), but a screen reader's
// calls are served by its event loop: refused quietly, so that a refusal's box is the only one
// and nothing changes under it.
bool MemoWidget::Refusing()
{
    return BusyWork::Active() || QApplication::activeModalWidget();
}

bool MemoWidget::InsertText(int from, int to, const UnicodeString &text, Step step)
{
    if (Refusing())
        return false;
    const UnicodeString kept = text.substr(0, text.find(u'\0'));
    // A keystroke's text takes no time; a long text shows the work.
    std::optional<BusyWork> work;
    std::optional<LongInsertion> longInsertion;
    if (kept.size() >= BusyWork::ProgressFrom())
        longInsertion.emplace(this, work.emplace());
    if (!Admit(kept, from, from, to))
        return false;
    QTextCursor cursor(document());
    cursor.setPosition(from);
    cursor.setPosition(to, QTextCursor::KeepAnchor);
    InsertMemoText(cursor, kept, GoesOn(from, to, step),
                   longInsertion ? longInsertion->Progress() : MemoProgress());
    m_lastStep = step;
    m_lastAt = cursor.position();
    m_lastRevision = document()->revision();
    return true;
}

// Qt's cut, held to the line limit as Delete is: a cut that would join lines beyond it is
// refused, and then nothing goes to the clipboard either.
void MemoWidget::CutSelection()
{
    const QTextCursor cursor = textCursor();
    if (isReadOnly() || !cursor.hasSelection())
        return;
    const int from = cursor.selectionStart(), to = cursor.selectionEnd();
    if (QtMayEdit(from, to, {})) {
        if (!Refusing() && Admit({}, from, from, to))
            cut();
        return;
    }
    std::unique_ptr<QMimeData> copy(createMimeDataFromSelection());
    if (InsertText(from, to, {}))
        QGuiApplication::clipboard()->setMimeData(copy.release());
}

// Text the pane shows as it is, put in or taken out where it shows the text as it is (after
// no symbol, whose format Qt would give it, and in a cluster kept well short of the longest the
// pane shows): Qt's own editing makes the change, with its own steps of undo, as in any Qt
// editor.
bool MemoWidget::QtMayEdit(int from, int to, const QString &text) const
{
    const QTextDocument *pane = document();
    const auto plain = [pane](int at) {
        const QChar c = pane->characterAt(at);
        return c == QChar::ParagraphSeparator || ShownAsItIs(c);
    };
    // What joins the character before it in a cluster.
    const auto extends = [](QChar c) {
        return c.isMark() || c.category() == QChar::Other_Format || c.isLowSurrogate();
    };
    // Beyond a few lines taken out, the door: looking at each character costs more than it saves.
    constexpr int kLookedAt = 4096;
    if (to - from > kLookedAt || !std::all_of(text.begin(), text.end(), ShownAsItIs))
        return false;
    for (int at = from; at < to; ++at)
        if (!plain(at))
            return false;
    // The cluster the change lands in, as long as it will be: what extends it before, in the
    // text and after, and its first character; none of them a symbol.
    int length = 1 + int(std::count_if(text.begin(), text.end(), extends));
    int before = from - 1;
    for (; before >= 0 && extends(pane->characterAt(before)); --before)
        ++length;
    if (before >= 0 && !plain(before))
        return false;
    int after = to;
    for (; extends(pane->characterAt(after)); ++after)
        ++length;
    if (pane->characterAt(after) == QChar(MemoHiddenSymbol)) // a mark the cluster hid, maybe
        return false;
    constexpr int kWellShort = int(MemoLongestCluster) - 7;
    return length <= kWellShort && (from == 0 || plain(from - 1));
}

// Whether the door's change goes on from its last, as one step of undo: typing on at the caret,
// or deleting on from where the last deletion was, as Qt joins them.
bool MemoWidget::GoesOn(int from, int to, Step step) const
{
    const bool follows =
        step == Step::Typing ? from == to && from == m_lastAt : to == m_lastAt || from == m_lastAt;
    return step != Step::Own && step == m_lastStep && follows
           && document()->revision() == m_lastRevision && document()->isModified();
}

// A key's change of [from, to) into `text`: made by Qt's own editing where it may make it,
// after the door's checks, else through the door. A step the door began goes on through the
// door, so that it stays one.
void MemoWidget::KeyEdit(QKeyEvent *event, int from, int to, const UnicodeString &text, Step step,
                         bool qtMayEdit)
{
    if (qtMayEdit && !GoesOn(from, to, step)) {
        if (!Refusing() && Admit(text, from, from, to))
            QPlainTextEdit::keyPressEvent(event);
    } else if (InsertText(from, to, text, step)) {
        ensureCursorVisible();
    }
}

void MemoWidget::Replay(bool redo)
{
    if (BusyWork::Active())
        return;
    // Qt's undo takes as long as the step took: a paste of a large text takes seconds. It cannot
    // be taken in pieces, so only the pointer shows it.
    const BusyWork work;
    const QScopedValueRollback replaying(m_layout->replaying, true);
    if (redo)
        QPlainTextEdit::redo();
    else
        QPlainTextEdit::undo();
}

void MemoWidget::wheelEvent(QWheelEvent *event)
{
    HideCaretTip(); // Qt hides the tip on a wheel turn; it is not shown again at the caret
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
    // A tip asked for at the caret stays while the pointer rests anywhere.
    if (m_caretTip && m_tip->isVisible()) {
        event->ignore();
        return true;
    }
    auto *help = static_cast<QHelpEvent *>(event);
    const int position = CharacterAt(help->pos());
    int from = 0, to = 0;
    const MemoTipTexts tip = position < 0 ? MemoTipTexts() : TipAt(position, false, from, to);
    if (tip.html.isEmpty()) {
        QToolTip::hideText();
        event->ignore();
    } else {
        // Shown until the pointer leaves the cell; the next cell shows its own.
        HideCaretTip();
        const bool shown = QToolTip::isVisible();
        QToolTip::showText(help->globalPos(), tip.html, viewport(), SpanRect(from, to));
        AdoptQtTip(tip.spoken, shown);
    }
    return true;
}

QString MemoWidget::SpokenSymbolAt(int position) const
{
    bool hidden = false;
    const char16_t unit = MemoUnitAt(*document(), position, hidden);
    return hidden && SpokenName ? SpokenName(unit) : QString();
}

bool MemoWidget::ShowTipAtCaret(bool asked)
{
    if (!TipAt)
        return false;
    const int position = textCursor().position();
    int from = 0, to = 0;
    const MemoTipTexts tip = TipAt(position, true, from, to);
    if (tip.html.isEmpty())
        return false;
    QToolTip::hideText();
    // Beside the character, or the caret where it has none; wherever the pointer rests.
    QRect around = SpanRect(from, to);
    if (around.isNull())
        around = cursorRect();
    m_tip->ShowAt(tip.html, tip.spoken,
                  QRect(viewport()->mapToGlobal(around.topLeft()), around.size()), QCursor::pos(),
                  asked);
    m_caretTip = true;
    return true;
}

void MemoWidget::FollowCaret()
{
    if (!m_caretTip || !m_tip->isVisible() || !ShowTipAtCaret(false))
        HideCaretTip();
}

void MemoWidget::HideCaretTip()
{
    m_followCaret.stop();
    m_tip->hide();
    m_caretTip = false;
}

// Qt's own tooltips (QToolTip, which the table's reference shows) are windows of its private
// class QTipLabel, which no public call hands out: the pane finds them by that name. A Qt that
// names it otherwise fails tst_platform_panes' qtTooltipIsAQTipLabel, not the pane in silence.
constexpr char kQtTipClass[] = "QTipLabel";

void MemoWidget::AdoptQtTip(const QString &spoken, bool wasShown)
{
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (!window->inherits(kQtTipClass) || !window->isVisible())
            continue;
        window->installEventFilter(this);
        if (wasShown && window->accessibleName() == spoken)
            continue;
        window->setAccessibleName(spoken);
        // Qt tells screen readers of no tooltip showing; they speak one as it shows, where the
        // user asked for tooltips to be spoken.
        QAccessibleEvent shows(window, QAccessible::ObjectShow);
        QAccessible::updateAccessibility(&shows);
    }
}

bool MemoWidget::eventFilter(QObject *watched, QEvent *event)
{
    if (!watched->inherits(kQtTipClass))
        return QPlainTextEdit::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick: {
        // Qt has closed the tip by now; the click goes to the text it covered.
        const auto *mouse = static_cast<QMouseEvent *>(event);
        const QPointF local = viewport()->mapFromGlobal(mouse->globalPosition());
        if (!viewport()->rect().contains(local.toPoint()))
            break;
        m_caretTip = false;
        QMouseEvent forwarded(mouse->type(), local, mouse->globalPosition(), mouse->button(),
                              mouse->buttons(), mouse->modifiers());
        QCoreApplication::sendEvent(viewport(), &forwarded);
        return true;
    }
    default:
        break;
    }
    return QPlainTextEdit::eventFilter(watched, event);
}

void MemoWidget::contextMenuEvent(QContextMenuEvent *event)
{
    // Qt's own entries, then the program's for the character under the pointer or, opened from
    // the keyboard, at the caret.
    QMenu *menu = createStandardContextMenu(event->pos());
    // The menu stays until the next one opens (or the pane goes), not deleted as it closes: a
    // screen reader is passed each key before Qt delivers it, and Qt drops (and leaks) a key
    // whose window has gone when the answer comes — the release of the Escape that closed it.
    delete m_menu;
    m_menu = menu;
    for (QAction *action : menu->actions()) {
        const bool redo = action->objectName() == QLatin1String("edit-redo");
        if (redo || action->objectName() == QLatin1String("edit-undo")) {
            disconnect(action, &QAction::triggered, nullptr, nullptr);
            connect(action, &QAction::triggered, this, [this, redo] { Replay(redo); });
        }
        // Qt's cut and delete take the selection out around the door.
        if (action->objectName() == QLatin1String("edit-cut")) {
            disconnect(action, &QAction::triggered, nullptr, nullptr);
            connect(action, &QAction::triggered, this, &MemoWidget::CutSelection);
        }
        if (action->objectName() == QLatin1String("edit-delete")) {
            disconnect(action, &QAction::triggered, nullptr, nullptr);
            connect(action, &QAction::triggered, this, [this] {
                const QTextCursor cursor = textCursor();
                InsertText(cursor.selectionStart(), cursor.selectionEnd(), {});
            });
        }
    }
    if (ExtendMenu)
        ExtendMenu(event->reason() == QContextMenuEvent::Mouse
                       ? CharacterAt(viewport()->mapFrom(this, event->pos()))
                       : textCursor().position(),
                   menu);
    menu->popup(event->globalPos());
    // Opened from the keyboard, the menu has its first entry chosen, as GTK's menus do, so that
    // screen readers say the menu and the entry as it opens.
    if (event->reason() == QContextMenuEvent::Keyboard) {
        const QList<QAction *> actions = menu->actions();
        const auto first = std::find_if(actions.begin(), actions.end(), [](const QAction *action) {
            return !action->isSeparator() && action->isEnabled() && action->isVisible();
        });
        if (first != actions.end())
            menu->setActiveAction(*first);
    }
}

QMimeData *MemoWidget::createMimeDataFromSelection() const
{
    const QTextCursor cursor = textCursor();
    const UnicodeString text =
        MemoTextBetween(*document(), cursor.selectionStart(), cursor.selectionEnd());
    auto *data = new QMimeData;
    data->setText(ToQString(MemoClipboardText(text)));
    const std::string exact = MemoTextToUtf16LE(text);
    data->setData(QString::fromLatin1(MemoMimeType),
                  QByteArray(exact.data(), static_cast<qsizetype>(exact.size())));
    return data;
}

bool MemoWidget::canInsertFromMimeData(const QMimeData *source) const
{
    return source->hasText() || source->hasFormat(QString::fromLatin1(MemoMimeType));
}

// A memo's own copy goes in exactly as it was; text from elsewhere has its line breaks made the
// pane's. Either way, up to a U+0000. Qt fetches a clipboard's text whole before anyone can
// know its size: where that takes more memory than there is, the paste is refused as one too
// large for the pane is, and the program goes on.
std::optional<UnicodeString> MemoWidget::TextOf(const QMimeData *source)
{
    try {
        if (source->hasFormat(QString::fromLatin1(MemoMimeType))) {
            const QByteArray bytes = source->data(QString::fromLatin1(MemoMimeType));
            return MemoTextFromUtf16LE(std::string_view(bytes.constData(), size_t(bytes.size())));
        }
        return MemoPastedText(FromQString(source->text()));
    } catch (const std::bad_alloc &) {
        Refuse(MemoAdmission::OutOfMemory);
        return std::nullopt;
    }
}

// A drop the pane cannot take is refused before Qt takes anything out of a pane for it. It
// lands where it is dropped; Qt takes the selection out for it only where it moves text within
// the pane.
void MemoWidget::dropEvent(QDropEvent *event)
{
    if (BusyWork::Active()) {
        event->ignore();
        return;
    }
    const BusyWork work;
    if (canInsertFromMimeData(event->mimeData())) {
        const int at = cursorForPosition(event->position().toPoint()).position();
        const QTextCursor selection = textCursor();
        const bool moves = event->dropAction() == Qt::MoveAction && event->source() == viewport();
        const std::optional<UnicodeString> text = TextOf(event->mimeData());
        if (!text
            || !Admit(*text, at, moves ? selection.selectionStart() : at,
                      moves ? selection.selectionEnd() : at)) {
            event->ignore();
            return;
        }
    }
    // Admitted once: the insertion Qt makes for the drop needs no second scan of the pane.
    const QScopedValueRollback admitted(m_dropAdmitted, true);
    QPlainTextEdit::dropEvent(event);
}

void MemoWidget::insertFromMimeData(const QMimeData *source)
{
    if (!canInsertFromMimeData(source) || BusyWork::Active())
        return;
    BusyWork work;
    const std::optional<UnicodeString> fetched = TextOf(source);
    if (!fetched)
        return;
    const UnicodeString &text = *fetched;
    std::optional<LongInsertion> longInsertion;
    if (text.size() >= BusyWork::ProgressFrom())
        longInsertion.emplace(this, work);
    QTextCursor cursor = textCursor();
    if (!m_dropAdmitted
        && !Admit(text, cursor.selectionStart(), cursor.selectionStart(), cursor.selectionEnd()))
        return;
    // Lines of text the pane shows as it is, as Qt pastes them (its own steps of undo, and the
    // caret where an undo leaves it). Not a drop's: Qt's paste shows the caret, which in the
    // middle of the drop's edit has no layout yet.
    if (!longInsertion && !m_dropAdmitted && source->hasText()) {
        const QString lines = source->text();
        QString asPasted = lines;
        asPasted.replace(u'\n', QStringLiteral("\r\n"));
        const bool plain = std::all_of(lines.begin(), lines.end(),
                                       [](QChar c) { return c == u'\n' || ShownAsItIs(c); });
        if (plain && FromQString(asPasted) == text
            && QtMayEdit(cursor.selectionStart(), cursor.selectionEnd(), {})) {
            QPlainTextEdit::insertFromMimeData(source);
            return;
        }
    }
    // The caret moves along with the text put in at it. A drop calls this in the middle of an
    // edit, before the document is laid out anew: the caret is shown once the edit is over.
    InsertMemoText(cursor, text, false, longInsertion ? longInsertion->Progress() : MemoProgress());
    m_showCaret.start();
}

bool MemoWidget::Admit(const UnicodeString &text, int at, int removeFrom, int removeTo)
{
    const MemoAdmission admission =
        Admits ? Admits(text, at, removeFrom, removeTo) : MemoAdmission::Admitted;
    if (admission == MemoAdmission::Admitted)
        return true;
    Refuse(admission);
    return false;
}

void MemoWidget::Refuse(MemoAdmission why)
{
    m_refused = why;
    m_refuse.start();
}
