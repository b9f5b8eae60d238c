// Every way text gets into a pane keeps it exact and within what the pane shows: typing, input
// methods, screen readers, pastes, drops, undo and redo, and ways of Qt's that nobody listed.

#include "ErrorBoxAnswerer.h"
#include "Form.h"
#include "FormReader.h"
#include "Memo.h"
#include "MemoDocument.h"
#include "MemoForm.h"
#include "MemoText.h"
#include "PaneFixture.h"
#include "PaneTesting.h"
#include "TestText.h"

#include <QAccessible>
#include <QInputMethodEvent>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTextDocumentFragment>
#include <QtTest>
#include <functional>
#include <memory>

namespace {

// The ways text is put into a pane.
enum class Way { OwnPaste, ForeignPaste, Drop, Typing, InputMethod, ScreenReader };

// The pane's text once text from another program is pasted: up to its first U+0000, each line
// break (CR LF, a lone CR or a lone LF) as CR LF.
QString PastedFromElsewhere(const QString &text)
{
    QString out = text.left(text.indexOf(QChar(0)) < 0 ? text.size() : text.indexOf(QChar(0)));
    out.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    return out.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
}

QMimeData *OwnCopy(const QString &text)
{
    auto *data = new QMimeData;
    data->setText(text);
    QByteArray bytes;
    for (QChar c : text) {
        bytes.append(char(c.unicode() & 0xFF));
        bytes.append(char(c.unicode() >> 8));
    }
    data->setData(QString::fromLatin1(MemoMimeType), bytes);
    return data;
}

void Commit(QWidget *widget, const QString &text)
{
    QInputMethodEvent input;
    input.setCommitString(text);
    QApplication::sendEvent(widget, &input);
}

QAccessibleEditableTextInterface *Editable(QWidget *widget)
{
    QAccessibleInterface *pane = QAccessible::queryAccessibleInterface(widget);
    return pane ? pane->editableTextInterface() : nullptr;
}

// Types each code point as a key of its own.
void TypeEach(QWidget *widget, const QString &text)
{
    for (int i = 0; i < text.size(); ++i) {
        const int length = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, text.mid(i, length),
                            Qt::NoModifier);
        i += length - 1;
    }
}

using Edit = std::function<void(QPlainTextEdit *)>;

// Text on the clipboard larger than the memory there is: Qt's fetching of it fails.
class TooLargeToFetch : public QMimeData
{
public:
    QStringList formats() const override { return {QStringLiteral("text/plain")}; }
    bool hasFormat(const QString &type) const override { return type == "text/plain"; }

protected:
    QVariant retrieveData(const QString &, QMetaType) const override { throw std::bad_alloc(); }
};

} // namespace

Q_DECLARE_METATYPE(Way)
Q_DECLARE_METATYPE(Edit)

class TestMemoDoor : public PaneFixture
{
    Q_OBJECT

private slots:
    // Characters Qt takes for the end of a block or frame, read from a file, stay characters of
    // their line.
    void blockAndFrameEndsFromAFile()
    {
        QTemporaryDir dir;
        QVERIFY(QDir::setCurrent(dir.path()));
        QFile file(QStringLiteral("doc.txt"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("\xEF\xBB\xBF" + QString::fromUtf16(u"a\uFDD0b\uFDD1c\u2029d").toUtf8());
        file.close();
        m_form->Memo->Lines()->LoadFromFile(u"doc.txt");
        QCOMPARE(Q(m_form->Memo->Text()), QString::fromUtf16(u"a\uFDD0b\uFDD1c\u2029d"));
        QCOMPARE(m_form->Memo->Lines()->Count(), 1);
        QCOMPARE(m_edit->document()->blockCount(), 1);
    }

    // Put in between "ab" and "cd" every way there is, each text comes out as it went in (from
    // another program, with its line breaks made the pane's) and the pane shows it by its rules.
    void everyWayKeepsTheText_data()
    {
        QTest::addColumn<Way>("way");
        QTest::addColumn<QString>("text");
        const QString acute(QChar(0x0301));
        const QList<std::pair<const char *, QString>> texts{
            {"a control character", QString::fromUtf16(u"x\u0001y\u0085")},
            {"a lone CR", QStringLiteral("x\ry")},
            {"a lone LF and CR LF", QStringLiteral("x\ny\r\nz")},
            {"Qt's block and frame ends", QString::fromUtf16(u"a\uFDD0b\uFDD1c\u2029d\u2028e")},
            {"accents and joiners", "a" + (acute + QChar(0x200D)).repeated(40)},
            {"Zalgo",
             QString::fromUtf16(u"Z\u0351\u0359\u0316\u0324a\u0308\u0346\u033Dl").repeated(2)
                 + QString::fromUtf16(u"\u0300\u0301\u0302\u0303\u0336").repeated(20)},
            {"families joined without end",
             QString::fromUtf16(u"\U0001F468\u200D\U0001F469\u200D").repeated(20)},
            {"up to U+0000", QString::fromUtf16(u"x\u0000y")},
        };
        const QList<std::pair<const char *, Way>> ways{
            {"own paste", Way::OwnPaste},
            {"foreign paste", Way::ForeignPaste},
            {"drop", Way::Drop},
            {"typing", Way::Typing},
            {"input method", Way::InputMethod},
            {"screen reader", Way::ScreenReader},
        };
        for (const auto &[wayName, way] : ways) {
            for (const auto &[textName, text] : texts) {
                // Keys type only what is printable, joiners and marks among it.
                if (way == Way::Typing && std::any_of(text.begin(), text.end(), [](QChar c) {
                        return MemoHides(c.unicode()) || c == QChar(0);
                    }))
                    continue;
                QTest::addRow("%s, %s", wayName, textName) << way << text;
            }
        }
    }

    void everyWayKeepsTheText()
    {
        QFETCH(Way, way);
        QFETCH(QString, text);
        m_form->Memo->SetText(u"ab\r\ncd");
        Select(m_edit, 2, 2);
        QString in = text.left(text.indexOf(QChar(0)) < 0 ? text.size() : text.indexOf(QChar(0)));
        switch (way) {
        case Way::OwnPaste:
            QGuiApplication::clipboard()->setMimeData(OwnCopy(text));
            QTest::keyClick(m_edit, Qt::Key_V, Qt::ControlModifier);
            break;
        case Way::ForeignPaste:
            QGuiApplication::clipboard()->setText(text);
            QTest::keyClick(m_edit, Qt::Key_V, Qt::ControlModifier);
            in = PastedFromElsewhere(text);
            break;
        case Way::Drop: {
            const std::unique_ptr<QMimeData> data(OwnCopy(text));
            DropAt(m_edit, 2, data.get());
            break;
        }
        case Way::Typing:
            TypeEach(m_edit, text);
            break;
        case Way::InputMethod:
            Commit(m_edit, text);
            break;
        case Way::ScreenReader:
            QVERIFY(Editable(m_edit));
            Editable(m_edit)->insertText(2, text);
            break;
        }
        QCOMPARE(Q(m_form->Memo->Text()), "ab" + in + "\r\ncd");
        QCOMPARE(ShownFault(*m_edit->document()), QString());
        QCOMPARE(CopyOfPane(m_edit), "ab" + in + "\r\ncd");
        QVERIFY(m_answerer->texts.isEmpty());
    }

    // Ways of Qt's own that go around the door: what they put in raw is shown as the pane shows
    // it before it is laid out, and one undo takes it out again.
    void unlistedWaysAreMended_data()
    {
        QTest::addColumn<Edit>("edit");
        const QString zalgo =
            "Z" + QString::fromUtf16(u"\u0300\u0301\u0302\u0303\u0336\u0351").repeated(20);
        QTest::newRow("a cursor's insertText") << Edit([=](QPlainTextEdit *edit) {
            QTextCursor cursor = edit->textCursor();
            cursor.insertText(QString::fromUtf16(u"x\u0001y") + zalgo);
        });
        QTest::newRow("insertPlainText") << Edit([=](QPlainTextEdit *edit) {
            edit->insertPlainText(zalgo + QString::fromUtf16(u"\u0007"));
        });
        QTest::newRow("a fragment") << Edit([=](QPlainTextEdit *edit) {
            edit->textCursor().insertFragment(QTextDocumentFragment::fromPlainText(zalgo));
        });
    }

    void unlistedWaysAreMended()
    {
        QFETCH(Edit, edit);
        m_form->Memo->SetText(u"ab");
        m_edit->moveCursor(QTextCursor::End);
        edit(m_edit);
        QCOMPARE(ShownFault(*m_edit->document()), QString());
        QTest::keyClick(m_edit, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(Q(m_form->Memo->Text()), QStringLiteral("ab"));
        QTest::keyClick(m_edit, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(ShownFault(*m_edit->document()), QString());
        QVERIFY(m_form->Memo->Text().size() > 2);
    }

    // Changes made around the door take the pane's text exactly where they were made, and
    // nothing else: one undo gives back what was there.
    void changesAroundTheDoorStayExact_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<Edit>("edit");
        QTest::addColumn<QString>("after");
        QTest::addColumn<QString>("undone");
        const QString marks = QString(QChar(0x0301)).repeated(20);
        const QString first = QString(10'000, QLatin1Char('a')) + marks;
        const QString second = marks + QString(7'000, QLatin1Char('b'));
        // Joined, the line is too long to wrap at words: the pane wraps it anywhere, which
        // Qt lays out as a change of the whole document.
        QTest::newRow("cut of the break between long lines of marks")
            << first + "\r\n" + second << Edit([=](QPlainTextEdit *edit) {
                   Select(edit, int(first.size()), int(first.size()) + 1);
                   QTest::keyClick(edit, Qt::Key_X, Qt::ControlModifier);
               })
            << first + second << first + "\r\n" + second;
        // As editors add an indent to a line break: joined to the typing before it, which
        // Qt's undo leaves as plain Qt's does.
        QTest::newRow("a raw insertion joined to typing")
            << "abc" << Edit([](QPlainTextEdit *edit) {
                   edit->moveCursor(QTextCursor::End);
                   QTest::keyClicks(edit, "XYZ");
                   QTextCursor cursor(edit->document());
                   cursor.joinPreviousEditBlock();
                   cursor.insertText(QString(QChar(0x0001)));
                   cursor.endEditBlock();
               })
            << QString::fromUtf16(u"\u0001abcXYZ") << "abcXYZ";
    }

    void changesAroundTheDoorStayExact()
    {
        QFETCH(QString, before);
        QFETCH(Edit, edit);
        m_form->Memo->SetText(U(before));
        m_edit->document()->clearUndoRedoStacks();
        edit(m_edit);
        QTEST(Q(m_form->Memo->Text()), "after");
        QCOMPARE(ShownFault(*m_edit->document()), QString());
        QTest::keyClick(m_edit, Qt::Key_Z, Qt::ControlModifier);
        QTEST(Q(m_form->Memo->Text()), "undone");
        QCOMPARE(ShownFault(*m_edit->document()), QString());
        QVERIFY(m_answerer->texts.isEmpty());
    }

    // The document's own setPlainText lays the text out twice within one revision: what it
    // puts in is shown by the pane's rules all the same.
    void documentsOwnSetPlainTextIsShown()
    {
        m_form->Memo->SetText(u"x");
        m_edit->document()->setPlainText(QString::fromUtf16(u"p\u0002q"));
        QCOMPARE(Q(m_form->Memo->Text()), QString::fromUtf16(u"p\u0002q"));
        QCOMPARE(ShownFault(*m_edit->document()), QString());
    }

    // Keys that delete, pressed one after another as people do, are one step of undo, as Qt
    // makes them, also where they change how the marks after them are shown.
    void deletingKeysAreOneStep_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("backspace") << int(Qt::Key_Backspace);
        QTest::newRow("delete") << int(Qt::Key_Delete);
    }

    void deletingKeysAreOneStep()
    {
        QFETCH(int, key);
        const QString text =
            "o" + QString(QChar(0x0301)).repeated(40) + "x" + QString(QChar(0x0301)).repeated(40);
        m_form->Memo->SetText(U(text));
        Select(m_edit, 42, 42); // after the x
        QTest::keyClick(m_edit, Qt::Key_A);
        m_edit->document()->setModified(false);
        Select(m_edit, 43, 43);
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(m_edit, Qt::Key(key));
        QCOMPARE(ShownFault(*m_edit->document()), QString());
        QTest::keyClick(m_edit, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(Q(m_form->Memo->Text()), text.left(42) + "a" + text.mid(42));
        QCOMPARE(ShownFault(*m_edit->document()), QString());
    }

    // Qt gives a fragment of plain text the format of the character before it, a hidden one's
    // too: a ▯ put in that way after a ▯ of U+0001 reads back as U+0001. Nothing of the pane
    // puts text in so; should a Qt update change it, this says so.
    void fragmentAfterASymbolTakesItsUnit()
    {
        m_form->Memo->SetText(u"a\u0001");
        m_edit->moveCursor(QTextCursor::End);
        m_edit->textCursor().insertFragment(
            QTextDocumentFragment::fromPlainText(QString(QChar(MemoHiddenSymbol))));
        QCOMPARE(Q(m_form->Memo->Text()), QString::fromUtf16(u"a\u0001\u0001"));
    }

    // A text read whole or a piece at a time (as the doctor's menu entry reads it) is the text
    // as it went in, with its symbols, real white rectangles, Qt's line separator and line
    // breaks, from anywhere to anywhere.
    void longTextComesOutAsItWentIn()
    {
        const QString piece = QString::fromUtf16(u"Příliš ▯ x\r\n"
                                                 u"yz▯\r\n\r\n");
        const QString text = piece.repeated(80000 / piece.size());
        m_form->Memo->SetText(text.toStdU16String());
        QCOMPARE(Q(m_form->Memo->Text()), text);
        const QTextDocument &document = *m_edit->document();
        const int end = document.characterCount() - 1;
        for (const int from : {0, 1, 7, 8, 13}) {
            QString pieceByPiece;
            for (int at = from; at < end; at += 997)
                pieceByPiece += Q(MemoTextBetween(document, at, std::min(end, at + 997)));
            QCOMPARE(Q(MemoTextBetween(document, from, end)), pieceByPiece);
        }
    }

    // A text that would make the line it lands in too long is refused whole, with the box, the
    // pane as it was; measured where it lands, not at the caret.
    void heldToTheLineItLandsIn_data()
    {
        QTest::addColumn<bool>("drop");
        QTest::addColumn<int>("line");
        QTest::addColumn<bool>("refused");
        QTest::newRow("dropped on the long line") << true << 1 << true;
        QTest::newRow("dropped on the short line") << true << 0 << false;
        QTest::newRow("committed on the long line") << false << 1 << true;
        QTest::newRow("committed on the short line") << false << 0 << false;
    }

    void heldToTheLineItLandsIn()
    {
        QFETCH(bool, drop);
        QFETCH(int, line);
        QFETCH(bool, refused);
        const UnicodeString before =
            U(QStringLiteral("short\r\n") + QString(60'000, QLatin1Char('x')));
        m_form->Memo->SetText(before);
        const QString text(10'000, QLatin1Char('y'));
        const int at = m_edit->document()->findBlockByNumber(line).position() + 2;
        if (drop) {
            Select(m_edit, 0, 0); // the caret on the short line
            const std::unique_ptr<QMimeData> data(OwnCopy(text));
            DropAt(m_edit, at, data.get());
        } else {
            Select(m_edit, at, at);
            Commit(m_edit, text);
        }
        if (!refused) {
            QCOMPARE(m_form->Memo->Text().size(), before.size() + text.size());
            return;
        }
        QTRY_COMPARE(m_answerer->texts, QStringList{"Text exceeds memo capacity."});
        QVERIFY(m_form->Memo->Text() == before);
    }

    // A screen reader that goes on inserting while the refusal's box is up is refused
    // quietly: one box, and nothing changes under it.
    void refusalsUnderTheBoxAreQuiet()
    {
        const UnicodeString before =
            U(QStringLiteral("short\r\n") + QString(60'000, QLatin1Char('x')));
        m_form->Memo->SetText(before);
        const QString text(10'000, QLatin1Char('y'));
        const int longLine = m_edit->document()->findBlockByNumber(1).position();
        const auto servedUnderTheBox = std::make_shared<int>(0);
        m_answerer->holdMs = 50;
        m_answerer->onShown = [this, longLine, text, servedUnderTheBox] {
            for (int i = 0; i < 50; ++i) {
                Editable(m_edit)->insertText(longLine, text);
                Editable(m_edit)->insertText(0, QStringLiteral("z")); // would fit
                ++*servedUnderTheBox;
            }
        };
        Editable(m_edit)->insertText(longLine, text);
        QTRY_COMPARE(m_answerer->texts, QStringList{"Text exceeds memo capacity."});
        QTRY_VERIFY(!QApplication::activeModalWidget());
        QCOMPARE(*servedUnderTheBox, 50);
        QCoreApplication::processEvents();
        QCOMPARE(m_answerer->texts.size(), 1);
        QVERIFY(m_form->Memo->Text() == before);
    }

    // A paste or drop whose text there is no memory to fetch is refused as too large for the
    // memory is, and the program goes on.
    void textTooLargeToFetchIsRefused_data()
    {
        QTest::addColumn<bool>("drop");
        QTest::newRow("paste") << false;
        QTest::newRow("drop") << true;
    }

    void textTooLargeToFetchIsRefused()
    {
        QFETCH(bool, drop);
        m_form->Memo->SetText(u"ab");
        if (drop) {
            const TooLargeToFetch data;
            DropAt(m_edit, 1, &data);
        } else {
            QGuiApplication::clipboard()->setMimeData(new TooLargeToFetch);
            QTest::keyClick(m_edit, Qt::Key_V, Qt::ControlModifier);
        }
        QTRY_COMPARE(m_answerer->texts, QStringList{"Out of memory."});
        QVERIFY(m_form->Memo->Text() == u"ab");
        QTest::keyClicks(m_edit, "c");
        QCOMPARE(m_form->Memo->Text().size(), size_t(3));
    }

    // Taking out a line break joins two lines: held to the line limit as putting text in is,
    // by every key that does it.
    void joinsHeldToTheLineLimit_data()
    {
        QTest::addColumn<int>("at");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        const int end = 40'000;
        QTest::newRow("Delete at the end of a line") << end << int(Qt::Key_Delete) << 0;
        QTest::newRow("Backspace at the start of a line") << end + 1 << int(Qt::Key_Backspace) << 0;
        QTest::newRow("Ctrl+X of the break") << -end << int(Qt::Key_X) << int(Qt::ControlModifier);
        QTest::newRow("Shift+Delete of the break")
            << -end << int(Qt::Key_Delete) << int(Qt::ShiftModifier);
        QTest::newRow("a letter over the break") << -end << int(Qt::Key_A) << 0;
    }

    void joinsHeldToTheLineLimit()
    {
        QFETCH(int, at);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        const QString line(40'000, QLatin1Char('x'));
        const UnicodeString before = U(line + "\r\n" + line);
        m_form->Memo->SetText(before);
        if (at < 0)
            Select(m_edit, -at, -at + 1); // the break selected
        else
            Select(m_edit, at, at);
        QTest::keyClick(m_edit, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QTRY_COMPARE(m_answerer->texts, QStringList{"Text exceeds memo capacity."});
        QVERIFY(m_form->Memo->Text() == before);
    }

    // Stacked marks, joiners and Zalgo text as large as people paste: taken, and shown in
    // clusters no longer than the pane's.
    void heavyClustersAreShownBounded_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("an accent and a non-joiner, 11,000 times")
            << "a" + QString::fromUtf16(u"\u0301\u200C").repeated(11'000);
        QTest::newRow("Zalgo, 46 KiB")
            << QString::fromUtf16(u"h\u0351\u0359\u0316\u0324\u0300\u0336\u0489").repeated(2'900);
    }

    void heavyClustersAreShownBounded()
    {
        QFETCH(QString, text);
        m_form->Memo->SetText(u"");
        QGuiApplication::clipboard()->setMimeData(OwnCopy(text));
        QTest::keyClick(m_edit, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(m_form->Memo->Text().size(), size_t(text.size()));
        QVERIFY(Q(m_form->Memo->Text()) == text);
        QCOMPARE(ShownFault(*m_edit->document()), QString());
        QVERIFY(m_answerer->texts.isEmpty());
    }

    // A seeded random run of edits against a model of its own: the text with the same edits
    // applied, and undo and redo as stacks of whole texts. Each step is one step of Qt's undo,
    // as it is of the model's; a word typed key by key is one, as Qt joins typing. After every
    // step the pane holds the model's text and shows it by its rules. ASCII_EDIT_SEED repeats a
    // run; ASCII_EDIT_STEPS makes it longer.
    void randomEditsMatchAModel()
    {
        const quint32 seed = qEnvironmentVariableIsSet("ASCII_EDIT_SEED")
                                 ? quint32(qEnvironmentVariableIntValue("ASCII_EDIT_SEED"))
                                 : 20261215u;
        const int steps = qEnvironmentVariableIsSet("ASCII_EDIT_STEPS")
                              ? qEnvironmentVariableIntValue("ASCII_EDIT_STEPS")
                              : 300;
        qInfo("ASCII_EDIT_SEED=%u", seed); // also where a run crashes
        QRandomGenerator random(seed);
        // Every code from 0 to 255 (NUL as a space), eight to a line, as in the program's table.
        QString model;
        for (int code = 0; code < 256; ++code)
            model += QString::number(code) + u'\t' + QChar(code ? code : u' ')
                     + (code % 8 == 7 ? "\r\n" : "\t");
        m_form->Memo->SetText(U(model));
        QStringList undone, redone;
        const auto length = [&] { return int(model.size() - model.count(QStringLiteral("\r\n"))); };
        const auto change = [&](int from, int to, const QString &inserted) {
            if (from == to && inserted.isEmpty())
                return;
            undone << model;
            redone.clear();
            const int start = TextOffset(model, from);
            model.replace(start, TextOffset(model, to) - start, inserted);
        };
        const auto slice = [&](int from, int to) {
            const int start = TextOffset(model, from);
            return model.mid(start, TextOffset(model, to) - start);
        };
        // A range of the pane, empty about half the time and short otherwise, so that the text
        // keeps most of the table.
        const auto range = [&](int &from, int &to, int longest = 60) {
            from = int(random.bounded(length() + 1));
            to = random.bounded(2)
                     ? from
                     : from + int(random.bounded(std::min(longest, length() - from) + 1));
            Select(m_edit, from, to);
        };
        const QString acute(QChar(0x0301));
        const QStringList parts{"a",
                                "\n",
                                "\r",
                                "\r\n",
                                QString::fromUtf16(u"\u0001"),
                                QString::fromUtf16(u"\u0085"),
                                QString::fromUtf16(u"\u25AF"),
                                QString::fromUtf16(u"\u2028"),
                                QString::fromUtf16(u"\u2029"),
                                QString::fromUtf16(u"\uFDD0"),
                                QString::fromUtf16(u"\uFDD1"),
                                QString::fromUtf16(u"é"),
                                acute.repeated(12),
                                (acute + QChar(0x200C)).repeated(9),
                                QString::fromUtf16(u"\U0001F468\u200D"),
                                QString(QChar(0))};
        const auto piece = [&] {
            QString text;
            for (int i = 0, n = 1 + int(random.bounded(6)); i < n; ++i)
                text += parts[int(random.bounded(parts.size()))];
            return text;
        };
        const auto exact = [](const QString &text) {
            return text.left(text.indexOf(QChar(0)) < 0 ? text.size() : text.indexOf(QChar(0)));
        };
        QString last;
        QStringList history; // the steps so far, for the message of a failure
        for (int step = 0; step < steps; ++step) {
            if (!last.isEmpty())
                history << last;
            m_edit->document()->setModified(false); // Qt joins typing only into modified text
            int from = 0, to = 0;
            switch (random.bounded(12)) {
            case 0: { // type a key
                range(from, to);
                const QStringList typed{"a",   QString::fromUtf16(u"\u25AF"), " ", "\r\n",
                                        acute, QString::fromUtf16(u"\u200D")};
                const QString text = typed[int(random.bounded(typed.size()))];
                if (text == "\r\n")
                    QTest::keyClick(m_edit, Qt::Key_Return);
                else
                    TypeEach(m_edit, text);
                change(from, to, text);
                last = "type " + text;
                break;
            }
            case 1: { // a word typed with Qt's joining of typing on: one step
                range(from, to);
                QString word;
                for (int i = 0, n = 2 + int(random.bounded(5)); i < n; ++i)
                    word += random.bounded(3) ? QString(QChar(u'a' + random.bounded(26))) : acute;
                TypeEach(m_edit, word);
                change(from, to, word);
                last = "type the word " + word;
                break;
            }
            case 2: { // an input method's text
                range(from, to);
                const QString text = piece();
                Commit(m_edit, text);
                change(from, to, exact(text));
                last = "input method";
                break;
            }
            case 3: { // a screen reader's or on-screen keyboard's text
                range(from, to);
                const QString text = piece();
                Editable(m_edit)->replaceText(from, to, text);
                change(from, to, exact(text));
                last = "screen reader";
                break;
            }
            case 4: // delete
                range(from, to);
                if (from == to && from > 0) {
                    QTest::keyClick(m_edit, Qt::Key_Backspace);
                    // Backspace takes a surrogate pair whole.
                    const int start = TextOffset(model, from - 1);
                    const bool pair = start > 0 && model[start].isLowSurrogate()
                                      && model[start - 1].isHighSurrogate();
                    change(from - (pair ? 2 : 1), from, {});
                    last = "backspace";
                } else {
                    QTest::keyClick(m_edit, Qt::Key_Delete);
                    const int end = from == to ? m_edit->textCursor().position() : to;
                    // Delete takes a cluster whole: what went is what the pane no longer has.
                    const int gone =
                        length()
                        - int(m_form->Memo->Text().size() - Q(m_form->Memo->Text()).count("\r\n"));
                    change(from, from == to ? from + gone : end, {});
                    last = "delete";
                }
                break;
            case 5: // cut
                range(from, to);
                QTest::keyClick(m_edit, Qt::Key_X, Qt::ControlModifier);
                change(from, to, {});
                last = "cut";
                break;
            case 6: { // paste text from another program
                const QString foreign = piece();
                QGuiApplication::clipboard()->setText(foreign);
                range(from, to);
                QTest::keyClick(m_edit, Qt::Key_V, Qt::ControlModifier);
                change(from, to, PastedFromElsewhere(foreign));
                last = "paste from elsewhere";
                break;
            }
            case 7: { // copy, then paste the copy
                range(from, to, 400);
                const QString copied = slice(from, to);
                if (copied.isEmpty())
                    continue;
                QTest::keyClick(m_edit, Qt::Key_C, Qt::ControlModifier);
                range(from, to);
                QTest::keyClick(m_edit, Qt::Key_V, Qt::ControlModifier);
                change(from, to, copied);
                last = "copy and paste";
                break;
            }
            case 8: // undo
                QTest::keyClick(m_edit, Qt::Key_Z, Qt::ControlModifier);
                if (!undone.isEmpty()) {
                    redone << model;
                    model = undone.takeLast();
                }
                last = "undo";
                break;
            case 9: // redo
                QTest::keyClick(m_edit, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
                if (!redone.isEmpty()) {
                    undone << model;
                    model = redone.takeLast();
                }
                last = "redo";
                break;
            case 10: { // drag a range elsewhere: it lands there, then leaves where it was
                range(from, to, 400);
                const QString moved = slice(from, to);
                const int target = int(random.bounded(length() + 1));
                if (moved.isEmpty() || (target >= from && target <= to))
                    continue;
                const int landed = DragSelection(m_edit, target);
                change(landed, landed, moved);
                m_edit->document()->setModified(false);
                const int shift = landed <= from ? to - from : 0;
                change(from + shift, to + shift, {});
                last = "drag";
                break;
            }
            case 11: { // a long chain of marks pasted
                range(from, to);
                const QString chain =
                    "o"
                    + (acute + (random.bounded(2) ? QString(QChar(0x200C)) : QString()))
                          .repeated(20 + int(random.bounded(50)));
                QGuiApplication::clipboard()->setMimeData(OwnCopy(chain));
                QTest::keyClick(m_edit, Qt::Key_V, Qt::ControlModifier);
                change(from, to, chain);
                last = "a chain of marks";
                break;
            }
            }
            const QString fault = ShownFault(*m_edit->document());
            const QString text = Q(m_form->Memo->Text());
            if (text != model || !fault.isEmpty()) {
                int at = 0;
                while (at < text.size() && at < model.size() && text[at] == model[at])
                    ++at;
                const QString differs =
                    QStringLiteral("the pane has %1 where the model has %2 (unit %3)")
                        .arg(QString(QDebug::toString(text.mid(at, 12))),
                             QString(QDebug::toString(model.mid(at, 12))))
                        .arg(at);
                QFAIL(qPrintable(QStringLiteral("seed %1 (ASCII_EDIT_SEED), step %2: %3: %4; "
                                                "before it: %5")
                                     .arg(seed)
                                     .arg(step)
                                     .arg(last, fault.isEmpty() ? differs : fault,
                                          history.mid(std::max(0, int(history.size()) - 4))
                                              .join(QStringLiteral(", ")))));
            }
        }
        QCOMPARE(CopyOfPane(m_edit), model);
    }
};

QTEST_MAIN(TestMemoDoor)
#include "tst_memodoor.moc"
