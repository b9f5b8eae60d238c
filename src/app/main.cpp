#include "Application.h"
#include "Random.h"
#include "Unit1.h"

int main(int argc, char *argv[])
{
    return RunProgram(argc, argv, [] {
        Randomize();
        Application->Initialize();
        Application->SetMainFormOnTaskBar(true);
        Application->CreateForm(Form1);
        Application->Run();
    });
}
