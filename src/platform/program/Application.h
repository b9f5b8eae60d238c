#pragma once

#include "UnicodeString.h"

#include <exception>
#include <memory>
#include <vector>

class QTranslator;
class TForm;
class TObject;

// The program's application object: creates its forms, runs the event loop, and shows every
// exception that leaves an event handler in the error box.
class TApplication
{
public:
    TApplication();
    ~TApplication();
    TApplication(const TApplication &) = delete;
    TApplication &operator=(const TApplication &) = delete;

    void Initialize() {}
    // There is one window on the task bar, the main form's, whatever the value.
    void SetMainFormOnTaskBar(bool) {}

    // Creates a form: sets the reference, loads the stored description, runs OnCreate.
    // The first form created becomes the main form.
    template <class Form>
    void CreateForm(Form *&reference)
    {
        auto owned = std::make_unique<Form>(nullptr);
        Form *form = owned.get();
        Adopt(std::move(owned));
        reference = form;
        LoadForm(form);
    }

    // Shows the main form and dispatches events until it is closed.
    void Run();
    void ShowMainForm();
    void Terminate();

    // Shows the exception being handled in the error box.
    void HandleException(TObject *sender);
    void ShowException(const std::exception &e);

    TForm *MainForm() const { return m_mainForm; }
    // The title rule: the file name after the last '/', cut before its first '.', every
    // character after the first in lower case.
    static UnicodeString TitleFromPath(const UnicodeString &executablePath);

private:
    void Adopt(std::unique_ptr<TForm> form);
    void LoadForm(TForm *form);

    std::unique_ptr<QTranslator> m_translator;
    std::vector<std::unique_ptr<TForm>> m_forms;
    TForm *m_mainForm = nullptr;
    UnicodeString m_title; // the caption of error boxes, from the executable's file name
};

extern TApplication *Application;

// Shows the box of an exception that escaped the program's entry routine: "Application Error",
// in the words of ApplicationErrorText.
void ShowApplicationError(const std::exception &e);
