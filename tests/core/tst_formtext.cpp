/*
 * Checks that form text parses into a tree of objects with typed property values, and that
 * malformed text is refused with an EReadError naming the line at fault. The first test inspects
 * one sample by index, so adding or moving a line in it shifts the expected indexes, counts or
 * line number. The second takes broken texts from its _data slot, one fault per row.
 */
#include "Exceptions.h"
#include "FormText.h"

#include <QtTest>

class TestFormText : public QObject
{
    Q_OBJECT

private slots:
    void parsesEveryKindOfValue()
    {
        const FormObject root = ParseFormText(R"(object Form1: TForm1
  // a comment
  Caption = 'It''s kód'
  Font.Height = -11
  Color = clBtnFace
  Font.Style = [fsBold, fsItalic]
  Empty = []
  Lines.Strings = (
    'one'
    'two')
  Icon.Data = {
    00ff1A
    7f}
  object Memo1: TMemo
    Left = 8
  end
end
)");
        QCOMPARE(root.name, std::string("Form1"));
        QCOMPARE(root.className, std::string("TForm1"));
        QCOMPARE(root.properties.size(), size_t(7));
        QVERIFY(root.properties[0].value.string == u"It's kód");
        QCOMPARE(root.properties[1].name, std::string("Font.Height"));
        QCOMPARE(root.properties[1].value.integer, -11LL);
        QCOMPARE(root.properties[2].value.identifier, std::string("clBtnFace"));
        QCOMPARE(root.properties[3].value.set, (std::vector<std::string>{"fsBold", "fsItalic"}));
        QVERIFY(root.properties[4].value.set.empty());
        // An empty set vector alone proves little, as a value of another kind could have one too;
        // the kind settles it.
        QCOMPARE(root.properties[4].value.kind, FormValue::Kind::Set);
        QVERIFY(root.properties[5].value.strings == (std::vector<UnicodeString>{u"one", u"two"}));
        QCOMPARE(root.properties[6].value.kind, FormValue::Kind::Binary);
        // The explicit length is needed because the first byte is zero and would end a C string.
        // The digits 00ff1A and 7f, split over two lines, give four bytes.
        QCOMPARE(root.properties[6].value.bytes, std::string("\x00\xff\x1a\x7f", 4));
        QCOMPARE(root.children.size(), size_t(1));
        QCOMPARE(root.children[0].name, std::string("Memo1"));
        QCOMPARE(root.children[0].properties[0].line, 15);
    }

    void faultsNameTheirLine_data()
    {
        // A QByteArray carries the lone 0xC3 byte of the "bad utf-8" row to the parser unchanged.
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("message");
        QTest::newRow("no object") << QByteArray("thing") << "line 1: 'object' was expected";
        QTest::newRow("no end") << QByteArray("object A: TA\n  X = 1\n")
                                << "line 3: 'end' is missing for A";
        QTest::newRow("no equals")
            << QByteArray("object A: TA\n  X 1\nend") << "line 2: '=' was expected";
        QTest::newRow("open string")
            << QByteArray("object A: TA\n  X = 'abc\nend") << "line 2: unterminated string";
        QTest::newRow("bad utf-8") << QByteArray("object A: TA\n  X = '\xC3'\nend")
                                   << "line 2: a string is not valid UTF-8";
        QTest::newRow("trailing text")
            << QByteArray("object A: TA\nend\nmore") << "line 3: text after the last 'end'";
        QTest::newRow("odd hex digits")
            << QByteArray("object A: TA\n  X = {\n  0a1\n  }\nend")
            << "line 3: binary data must be pairs of hexadecimal digits";
        QTest::newRow("open binary")
            << QByteArray("object A: TA\n  X = {0a") << "line 2: '}' is missing";
        QTest::newRow("lone minus")
            << QByteArray("object A: TA\n  X = -\nend") << "line 2: bad integer -";
    }

    void faultsNameTheirLine()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, message);
        try {
            ParseFormText(text.toStdString());
            QFAIL("no error");
        } catch (const EReadError &e) {
            // Comparing just the ending leaves open what the message puts before the line number.
            QVERIFY2(QString::fromUtf8(e.what()).endsWith(message), e.what());
        }
    }
};

QTEST_APPLESS_MAIN(TestFormText)
#include "tst_formtext.moc"
