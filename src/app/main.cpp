/*
 * Answers a command-line request and exits, or else starts the window program; the references and
 * the search are attached after CreateForm, because they need Form1 and its memos, and before Run.
 */
#include "Application.h"
#include "CommandLine.h"
#include "ProgramStart.h"
#include "Random.h"
#include "TableReference.h"
#include "Unit1.h"

int main(int argc, char *argv[])
{
    UseMessageCatalogue();
    if (const std::optional<int> answered = AnswerCommandLine(argc, argv))
        return *answered;
    SetDesktopEntry(u"" ASCII_APP_ID);
    return RunProgram(argc, argv, [] {
        Randomize();
        Application->Initialize();
        Application->SetMainFormOnTaskBar(true);
        Application->CreateForm(Form1);
        AttachTableReference(Form1->Memo1);
        AttachCharacterReference(Form1->Memo2);
        AttachCharacterSearch(Form1);
        Application->Run();
    });
}
