#include "Application.h"

#include "ErrorText.h"
#include "Exceptions.h"
#include "Form.h"
#include "FormReader.h"
#include "QtBridge.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QMessageBox>
#include <optional>

TApplication *Application = nullptr;

namespace {

void ShowErrorBox(const QString &caption, const UnicodeString &text, QWidget *parent)
{
    QMessageBox box(QMessageBox::Critical, caption, ToQString(text), QMessageBox::Ok, parent);
    box.setTextFormat(Qt::PlainText); // a file name is never markup
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
}

} // namespace

TApplication::TApplication()
    : m_title(TitleFromPath(FromQString(QCoreApplication::applicationFilePath())))
{
    Application = this;
    // The program's own icon, which a window without one of its own shows.
    QIcon icon;
    for (const QFileInfo &image : QDir(QStringLiteral(":/MAINICON")).entryInfoList(QDir::Files))
        icon.addFile(image.filePath());
    if (!icon.isNull())
        QApplication::setWindowIcon(icon);
}

TApplication::~TApplication()
{
    while (!m_forms.empty())
        m_forms.pop_back();
    if (Application == this)
        Application = nullptr;
}

UnicodeString TApplication::TitleFromPath(const UnicodeString &executablePath)
{
    const size_t slash = executablePath.rfind(u'/');
    UnicodeString name = slash == UnicodeString::npos ? executablePath : executablePath.substr(slash + 1);
    if (const size_t dot = name.find(u'.'); dot != UnicodeString::npos)
        name.resize(dot);
    if (name.empty())
        return name;
    const size_t first = QChar::isHighSurrogate(name[0]) && name.size() > 1 ? 2 : 1;
    return name.substr(0, first) + FromQString(ToQString(name.substr(first)).toLower());
}

void TApplication::Adopt(TForm *form)
{
    m_forms.emplace_back(form);
    if (!m_mainForm)
        m_mainForm = form;
}

void TApplication::LoadForm(TForm *form)
{
    ReadFormResource(form);
    form->DoCreate();
}

void TApplication::ShowMainForm()
{
    if (m_mainForm)
        m_mainForm->Show();
}

void TApplication::Run()
{
    ShowMainForm();
    QApplication::exec();
}

void TApplication::Terminate()
{
    QCoreApplication::quit();
}

void TApplication::HandleException(TObject *)
{
    try {
        throw;
    } catch (const std::exception &e) {
        ShowException(e);
    } catch (...) {
        ShowException(Exception("Unknown exception"));
    }
}

void TApplication::ShowException(const std::exception &e)
{
    QWidget *parent = m_mainForm && m_mainForm->Visible() ? m_mainForm->Window() : nullptr;
    ShowErrorBox(ToQString(m_title), ErrorBoxText(e), parent);
}

int RunProgram(int argc, char **argv, const std::function<void()> &entry)
{
    // Qt reads its own options from the command line; this program takes none.
    int qtArgc = argc > 0 ? 1 : 0;
    std::optional<QApplication> toolkit;
    if (!QCoreApplication::instance())
        toolkit.emplace(qtArgc, argv);
    QApplication::setQuitOnLastWindowClosed(false); // only closing the main form ends the program

    TApplication application;
    try {
        entry();
        return 0;
    } catch (const std::exception &e) {
        const auto *own = dynamic_cast<const Exception *>(&e);
        ShowErrorBox(QStringLiteral("Application Error"),
                     ApplicationErrorText(ExceptionClassName(e),
                                          FromQString(QFileInfo(QCoreApplication::applicationFilePath()).fileName()),
                                          own ? own->ExceptAddr() : nullptr, ExceptionMessage(e)),
                     nullptr);
    } catch (...) {
    }
    return 1;
}
