// The pane against plain Qt, the oracle for every key nobody listed: the same seeded random keys
// go to the pane and to a plain QPlainTextEdit holding the same text, and after each the two
// must hold the same text, caret, selection and undo. ASCII_KEYS_SEED repeats a run;
// ASCII_KEYS_STEPS makes it longer (./bench runs one with a new seed).

#include "Memo.h"
#include "PaneFixture.h"
#include "TestText.h"

#include <QInputMethodEvent>
#include <QPlainTextEdit>
#include <QRandomGenerator>
#include <QtTest>

namespace {

// A key as a keyboard sends it: its code, modifiers and the text it types.
struct Key
{
    const char *name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    QString text;
};

const Qt::KeyboardModifiers kNone = Qt::NoModifier;
const Qt::KeyboardModifiers kShift = Qt::ShiftModifier;
const Qt::KeyboardModifiers kCtrl = Qt::ControlModifier;
const Qt::KeyboardModifiers kCtrlShift = Qt::ControlModifier | Qt::ShiftModifier;
const Qt::KeyboardModifiers kKeypad = Qt::KeypadModifier;

// Everything but the program's own shortcuts (zoom, F1, Ctrl+I), which the pane takes first,
// and Shift+Enter, which breaks a line in Qt's editor with a U+2028 inside its paragraph and in
// the pane's as Enter does (the pane shows a U+2028 as the symbol it is).
const QList<Key> &Keys()
{
    static const QList<Key> keys{
        {"a", Qt::Key_A, kNone, "a"},
        {"Shift+a", Qt::Key_A, kShift, "A"},
        {"space", Qt::Key_Space, kNone, " "},
        {"é", Qt::Key_Eacute, kNone, QString::fromUtf16(u"é")},
        {"AltGr ř", Qt::Key_unknown, Qt::GroupSwitchModifier, QString::fromUtf16(u"ř")},
        {"AltGr+Shift Ž", Qt::Key_unknown, Qt::GroupSwitchModifier | kShift,
         QString::fromUtf16(u"Ž")},
        {"€", Qt::Key_unknown, kNone, QString::fromUtf16(u"€")},
        {"keypad 1", Qt::Key_1, kKeypad, "1"},
        {"keypad .", Qt::Key_Period, kKeypad, "."},
        {"Ctrl+keypad 1", Qt::Key_1, kCtrl | kKeypad, "1"},
        {"Ctrl+Shift+keypad 7", Qt::Key_7, kCtrlShift | kKeypad, "7"},
        {"Ctrl+b", Qt::Key_B, kCtrl, QString(QChar(2))},
        {"Ctrl+Shift+U", Qt::Key_U, kCtrlShift, QString(QChar(21))},
        {"Ctrl+a", Qt::Key_A, kCtrl, QString(QChar(1))},
        {"Backspace", Qt::Key_Backspace, kNone, QString(QChar(8))},
        {"Shift+Backspace", Qt::Key_Backspace, kShift, QString(QChar(8))},
        {"Ctrl+Backspace", Qt::Key_Backspace, kCtrl, QString(QChar(8))},
        {"Delete", Qt::Key_Delete, kNone, QString(QChar(127))},
        {"Ctrl+Delete", Qt::Key_Delete, kCtrl, QString(QChar(127))},
        {"Shift+Delete", Qt::Key_Delete, kShift, QString(QChar(127))},
        {"Home", Qt::Key_Home, kNone, {}},
        {"End", Qt::Key_End, kNone, {}},
        {"Shift+Home", Qt::Key_Home, kShift, {}},
        {"Shift+End", Qt::Key_End, kShift, {}},
        {"Ctrl+Home", Qt::Key_Home, kCtrl, {}},
        {"Ctrl+Shift+End", Qt::Key_End, kCtrlShift, {}},
        {"Left", Qt::Key_Left, kNone, {}},
        {"Right", Qt::Key_Right, kNone, {}},
        {"Up", Qt::Key_Up, kNone, {}},
        {"Down", Qt::Key_Down, kNone, {}},
        {"Shift+Left", Qt::Key_Left, kShift, {}},
        {"Shift+Right", Qt::Key_Right, kShift, {}},
        {"Ctrl+Left", Qt::Key_Left, kCtrl, {}},
        {"Ctrl+Shift+Right", Qt::Key_Right, kCtrlShift, {}},
        {"Ctrl+x", Qt::Key_X, kCtrl, QString(QChar(24))},
        {"Ctrl+c", Qt::Key_C, kCtrl, QString(QChar(3))},
        {"Ctrl+v", Qt::Key_V, kCtrl, QString(QChar(22))},
        {"Shift+Insert", Qt::Key_Insert, kShift, {}},
        {"Ctrl+Insert", Qt::Key_Insert, kCtrl, {}},
        {"Ctrl+z", Qt::Key_Z, kCtrl, QString(QChar(26))},
        {"Ctrl+Shift+Z", Qt::Key_Z, kCtrlShift, QString(QChar(26))},
        {"Ctrl+y", Qt::Key_Y, kCtrl, QString(QChar(25))},
        {"Enter", Qt::Key_Return, kNone, "\r"},
        {"keypad Enter", Qt::Key_Enter, kKeypad, "\r"},
        {"Tab", Qt::Key_Tab, kNone, "\t"},
    };
    return keys;
}

// What a dead key or compose makes: the input method commits the letter.
void Commit(QWidget *widget, const QString &text)
{
    QInputMethodEvent input;
    input.setCommitString(text);
    QApplication::sendEvent(widget, &input);
}

void Press(QWidget *widget, const Key &key)
{
    if (key.key == Qt::Key_Dead_Acute) {
        Commit(widget, key.text);
        return;
    }
    QTest::sendKeyEvent(QTest::Press, widget, key.key, key.text, key.modifiers);
    QTest::sendKeyEvent(QTest::Release, widget, key.key, key.text, key.modifiers);
}

// What the two must agree on.
QString State(const QPlainTextEdit *edit)
{
    const QTextCursor cursor = edit->textCursor();
    return QStringLiteral("text \"%1\", caret %2, anchor %3, undo %4, redo %5")
        .arg(edit->document()->toRawText())
        .arg(cursor.position())
        .arg(cursor.anchor())
        .arg(edit->document()->isUndoAvailable())
        .arg(edit->document()->isRedoAvailable());
}

} // namespace

class TestMemoKeys : public PaneFixture
{
    Q_OBJECT

    // A plain QPlainTextEdit set as the pane is: Tab moves the focus on, and lines and tab stops
    // are as long, so that Up and Down land alike.
    std::unique_ptr<QPlainTextEdit> PlainLikeThePane()
    {
        auto plain = std::make_unique<QPlainTextEdit>();
        plain->setTabChangesFocus(true);
        plain->setFont(m_edit->font());
        plain->setWordWrapMode(m_edit->wordWrapMode());
        plain->setTabStopDistance(m_edit->tabStopDistance());
        plain->setVerticalScrollBarPolicy(m_edit->verticalScrollBarPolicy());
        plain->setHorizontalScrollBarPolicy(m_edit->horizontalScrollBarPolicy());
        plain->document()->setDocumentMargin(m_edit->document()->documentMargin());
        plain->resize(m_edit->size());
        plain->show();
        if (QTest::qWaitForWindowExposed(plain.get()))
            plain->resize(plain->size() + m_edit->viewport()->size() - plain->viewport()->size());
        return plain;
    }

private slots:
    void keysDoWhatQtsDo()
    {
        const quint32 seed = qEnvironmentVariableIsSet("ASCII_KEYS_SEED")
                                 ? quint32(qEnvironmentVariableIntValue("ASCII_KEYS_SEED"))
                                 : 20261217u;
        const int steps = qEnvironmentVariableIsSet("ASCII_KEYS_STEPS")
                              ? qEnvironmentVariableIntValue("ASCII_KEYS_STEPS")
                              : 3000;
        qInfo("ASCII_KEYS_SEED=%u", seed);
        QRandomGenerator random(seed);
        const std::unique_ptr<QPlainTextEdit> oracle = PlainLikeThePane();
        QTRY_COMPARE(oracle->viewport()->size(), m_edit->viewport()->size());
        const QString start =
            QString::fromUtf16(u"Příliš žluťoučký kůň\núpěl ďábelské ódy.\nabc  def, ghi.");
        m_form->Memo->SetText(U(QString(start).replace("\n", "\r\n")));
        oracle->setPlainText(start);
        QCOMPARE(State(m_edit), State(oracle.get()));
        QList<Key> keys = Keys();
        keys.append({"dead acute, e", Qt::Key_Dead_Acute, kNone, QString::fromUtf16(u"é")});
        QStringList pressed;
        for (int step = 0; step < steps; ++step) {
            // Now and then the caret somewhere else, as a click puts it.
            if (random.bounded(8) == 0) {
                const int at = int(random.bounded(oracle->document()->characterCount()));
                for (QPlainTextEdit *edit : {m_edit, oracle.get()}) {
                    QTextCursor cursor = edit->textCursor();
                    cursor.setPosition(at);
                    edit->setTextCursor(cursor);
                }
                pressed << QStringLiteral("caret to %1").arg(at);
            }
            const Key &key = keys[int(random.bounded(keys.size()))];
            pressed << QString::fromUtf8(key.name);
            const QString before = State(oracle.get());
            Press(m_edit, key);
            Press(oracle.get(), key);
            const QString pane = State(m_edit), plain = State(oracle.get());
            if (pane != plain)
                QFAIL(qPrintable(QStringLiteral("step %1 (ASCII_KEYS_SEED=%2), keys: %3\n"
                                                "before: %4\npane:   %5\nplain:  %6")
                                     .arg(step)
                                     .arg(seed)
                                     .arg(pressed.mid(std::max(0, int(pressed.size()) - 12))
                                              .join(QStringLiteral(", ")))
                                     .arg(before, pane, plain)));
        }
        QVERIFY(m_answerer->texts.isEmpty());
    }
};

QTEST_MAIN(TestMemoKeys)
#include "tst_memokeys.moc"
