#include "Application.h"
#include "Random.h"
#include "TableReference.h"
#include "Unit1.h"

int main(int argc, char *argv[])
{
    return RunProgram(argc, argv, [] {
        Randomize();
        Application->Initialize();
        Application->SetMainFormOnTaskBar(true);
        Application->CreateForm(Form1);
        AttachTableReference(Form1->Memo1);
        AttachCharacterReference(Form1->Memo2);
        Application->Run();
    });
}
