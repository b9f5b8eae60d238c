#pragma once

// What the suites of the program's window share: a folder of its own for each test with the two
// documents, the program's window started in it, and helpers that read its panes.

#include "Announcer.h"
#include "Application.h"
#include "CreditTicker.h"
#include "ErrorBoxAnswerer.h"
#include "Exceptions.h"
#include "FormLoading.h"
#include "FormReader.h"
#include "MemoDocument.h"
#include "MemoText.h"
#include "PaneTesting.h"
#include "Random.h"
#include "TableReference.h"
#include "TableRow.h"
#include "TestText.h"
#include "Unit1.h"

#include <QAccessible>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextLayout>
#include <QToolTip>
#include <QWheelEvent>
#include <QtTest>
#include <functional>

// Keeps the rectangle of every paint event a widget gets.
class PaintSpy : public QObject
{
public:
    PaintSpy(QWidget *widget, QList<QRect> &rects) : QObject(widget), m_rects(rects)
    {
        widget->installEventFilter(this);
    }
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            m_rects << static_cast<QPaintEvent *>(event)->rect();
        return false;
    }

private:
    QList<QRect> &m_rects;
};

// The table as the upper pane holds it.
inline QString TableText()
{
    QString table;
    for (int row = 0; row < TableRows; ++row)
        table += Q(BuildTableRow(row)) + QStringLiteral("\r\n");
    return table;
}

// A pane's text, and its lines, are what is expected.
inline void ExpectText(TMemo *memo, const QString &expected)
{
    QCOMPARE(Q(memo->Text()), expected);
    QStringList lines = expected.split(QStringLiteral("\r\n"));
    if (lines.last().isEmpty())
        lines.removeLast();
    QCOMPARE(memo->Lines()->Count(), lines.size());
    for (int i = 0; i < lines.size(); ++i)
        QCOMPARE(Q(memo->Lines()->Strings(i)), lines[i]);
}

using PaneEdit = std::function<void(QPlainTextEdit *upper, QPlainTextEdit *lower)>;

// The tip a pane shows at its caret, where one is shown.
inline QLabel *CaretTip()
{
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (widget->objectName() == QLatin1String("MemoTip") && widget->isVisible())
            return qobject_cast<QLabel *>(widget);
    return nullptr;
}

inline QString CaretTipText()
{
    return CaretTip() ? CaretTip()->text() : QString();
}

Q_DECLARE_METATYPE(PaneEdit)

// QtTest runs a suite's inherited init() and cleanup() around each of its test functions.
class MainWindowFixture : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // Each test runs in a folder of its own with the two documents.
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(QDir::setCurrent(m_dir->path()));
        Write("t11_uvod.txt", "\xEF\xBB\xBF\xC3\x9Avod\n");
        Write("t11_Butt2.txt", "frag\x9Ament\n");
        m_answerer = std::make_unique<ErrorBoxAnswerer>();
        Start();
    }

    void cleanup()
    {
        m_app.reset();
        Form1 = nullptr;
        m_answerer.reset();
    }

protected:
    void Start()
    {
        m_app = std::make_unique<TApplication>();
        Application->SetMainFormOnTaskBar(true);
        Application->CreateForm(Form1);
        AttachTableReference(Form1->Memo1);
        AttachCharacterReference(Form1->Memo2);
        AttachCharacterSearch(Form1);
        Application->ShowMainForm();
        m_window = Form1->Window();
        QVERIFY(QTest::qWaitForWindowExposed(m_window));
        QApplication::setActiveWindow(m_window);
    }

    static void Write(const char *name, const QByteArray &bytes)
    {
        QFile file(name);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<ErrorBoxAnswerer> m_answerer;
    std::unique_ptr<TApplication> m_app;
    QWidget *m_window = nullptr;
    // What tests learn while an error box is open.
    bool m_windowShownWithBox = false;
    int m_creditPosAtBox = 0;
};
