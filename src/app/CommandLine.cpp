#include "CommandLine.h"

#include <clocale>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <libintl.h>
#include <system_error>

namespace {

constexpr const char *kDomain = "ascii-tabulka";

// Where the catalogues are: beside the program in the build tree, or under share/ of the prefix
// it is installed in.
std::filesystem::path CatalogueFolder()
{
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        return {};
    for (const std::filesystem::path &folder :
         {program.parent_path() / "locale", program.parent_path().parent_path() / "share/locale"})
        if (std::filesystem::is_directory(folder, error))
            return folder;
    return {};
}

const char *HelpText()
{
    return gettext(
        "Usage: ascii-tabulka [--help | --version]\n"
        "Opens the window \"ASCII tabulka\": a table of the character codes 0 to 255, with a\n"
        "Czech interface. F1 or Ctrl+I tells what the character at the caret is.\n"
        "\n"
        "Files, read from the working directory (their names matched without regard to case):\n"
        "  t11_uvod.txt     the introduction, shown in the lower pane at start\n"
        "  t11_Butt2.txt    the source fragments, shown in the upper pane on request\n"
        "\n"
        "Environment:\n"
        "  QT_SCALE_FACTOR  scales the whole window by this factor\n"
        "  DISPLAY          the X display on which the window opens\n"
        "\n"
        "Options:\n"
        "  --help           print this help and exit\n"
        "  --version        print the version and exit\n");
}

} // namespace

void UseMessageCatalogue()
{
    (void)std::setlocale(LC_ALL, "");
    if (const std::filesystem::path folder = CatalogueFolder(); !folder.empty())
        bindtextdomain(kDomain, folder.c_str());
    bind_textdomain_codeset(kDomain, "UTF-8");
    textdomain(kDomain);
}

std::optional<int> AnswerCommandLine(int argc, char *argv[])
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0) {
            (void)std::fputs(HelpText(), stdout);
            return 0;
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            (void)std::printf("ascii-tabulka %s\n", ASCII_VERSION);
            return 0;
        }
    }
    return std::nullopt;
}
