#pragma once

// The pane suites' fixture: for each test, the application, an answerer of error boxes and a
// shown form of one pane, its editor given the focus.

#include "Application.h"
#include "ErrorBoxAnswerer.h"
#include "MemoForm.h"

#include <QPlainTextEdit>
#include <QtTest>
#include <memory>

class PaneFixture : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_app = std::make_unique<TApplication>();
        m_answerer = std::make_unique<ErrorBoxAnswerer>();
        m_form = ShownMemoForm(MemoFormDescription(420, 300, 400, 280));
        QVERIFY(m_form);
        m_edit = m_form->Window()->findChild<QPlainTextEdit *>("Memo");
    }

    void cleanup()
    {
        m_form.reset();
        m_answerer.reset();
        m_app.reset();
    }

protected:
    std::unique_ptr<TApplication> m_app;
    std::unique_ptr<ErrorBoxAnswerer> m_answerer;
    std::unique_ptr<TMemoForm> m_form;
    QPlainTextEdit *m_edit = nullptr;
};
