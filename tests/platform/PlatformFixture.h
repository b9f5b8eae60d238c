#pragma once

// What the windowing layer's suites share: a form whose descriptions the tests write
// themselves, with a button, a timer and handlers, and a form with a pane.

#include "Application.h"
#include "Button.h"
#include "ErrorBoxAnswerer.h"
#include "Exceptions.h"
#include "Form.h"
#include "FormLoading.h"
#include "FormReader.h"
#include "Memo.h"
#include "MemoDocument.h"
#include "MemoForm.h"
#include "MemoText.h"
#include "ProgramStart.h"
#include "QtBridge.h"
#include "TestText.h"
#include "TextFile.h"
#include "Timer.h"

#include <QBuffer>
#include <QIcon>
#include <QImageWriter>
#include <QPlainTextEdit>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QToolTip>
#include <QtTest>
#include <cstring>
#include <iconv.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

class TTestForm : public TForm
{
public:
    using TForm::TForm;
    std::string ClassName() const override { return "TTestForm"; }
    PUBLISHED(TButton, Button);
    PUBLISHED(TTimer, Timer);
    PUBLISHED_HANDLER(Tick);
    PUBLISHED_HANDLER(Fail);
    PUBLISHED_HANDLER(FailAlloc);
    int ticks = 0;
};

inline void TTestForm::Tick(TObject *)
{
    ++ticks;
}

inline void TTestForm::Fail(TObject *)
{
    throw Exception(u"Click fails");
}

inline void TTestForm::FailAlloc(TObject *)
{
    throw std::bad_alloc();
}

// The components TTestForm needs, after the given lines.
inline std::string TestForm(const std::string &lines)
{
    return "object F: TTestForm\n" + lines
           + "  object Button: TButton\n  end\n  object Timer: TTimer\n  end\nend\n";
}

inline const std::string kMemoForm = MemoFormDescription(300, 200, 200, 100);
