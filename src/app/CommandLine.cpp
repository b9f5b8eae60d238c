#include "CommandLine.h"

#include "EncodingDoctor.h"
#include "PlatformText.h"
#include "TextCodec.h"

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <iterator>
#include <libintl.h>
#include <optional>
#include <system_error>

namespace {

constexpr const char *kDomain = "ascii-tabulka";

// Where the catalogues are: beside the program in the build tree, under share/ of the prefix it
// is installed in, or, for a copy of the program on its own, where the package puts them. A
// folder counts where it holds the program's Czech catalogue, not just any.
std::filesystem::path CatalogueFolder()
{
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    const std::filesystem::path beside = error ? std::filesystem::path() : program.parent_path();
    for (const std::filesystem::path &folder :
         {beside / "locale", beside.parent_path() / "share/locale",
          std::filesystem::path("/usr/share/locale")})
        if (!beside.empty()
            && std::filesystem::is_regular_file(
                folder / "cs/LC_MESSAGES" / (std::string(kDomain) + ".mo"), error))
            return folder;
    return {};
}

const char *HelpText()
{
    return gettext(
        "Usage: ascii-tabulka [--help | --version | --detect FILE... | --repair]\n"
        "Opens the window \"ASCII tabulka\": a table of the character codes 0 to 255, with a\n"
        "Czech interface. F1 or Ctrl+I tells what the character at the caret is.\n"
        "\n"
        "Files, read from the working directory (their names matched without regard to case):\n"
        "  t11_uvod.txt     the introduction, shown in the lower pane at start\n"
        "  t11_Butt2.txt    the source fragments, shown in the upper pane on request\n"
        "\n"
        "Environment:\n"
        "  QT_SCALE_FACTOR  scales the whole window by this factor\n"
        "  WAYLAND_DISPLAY  the Wayland display on which the window opens, where there is\n"
        "                   no X display or the session is Wayland's\n"
        "  DISPLAY          the X display on which the window opens otherwise\n"
        "  QT_QPA_PLATFORM  wayland or xcb: opens the window on that one\n"
        "\n"
        "Options:\n"
        "  --help           print this help and exit\n"
        "  --version        print the version and exit\n"
        "  --detect FILE... print for each file the code page its text was written in\n"
        "                   (UTF-8, CP1250, ISO-8859-2, CP852, KEYBCS2, MAC-CENTRALEUROPE),\n"
        "                   or ? where it cannot be told, and exit\n"
        "  --repair         read UTF-8 text from standard input, write it repaired where it\n"
        "                   was read in a wrong code page, tell on standard error what was\n"
        "                   undone, and exit\n");
}

// The bytes of a file, or the reason they cannot be read.
std::optional<std::string> ReadFile(const char *name, std::string &reason)
{
    std::FILE *file = std::fopen(name, "rb");
    std::string bytes;
    if (file) {
        char buffer[65536];
        size_t got = 0;
        while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0)
            bytes.append(buffer, got);
        const bool failed = std::ferror(file) != 0;
        const int error = errno;
        (void)std::fclose(file);
        if (!failed)
            return bytes;
        errno = error;
    }
    reason = std::strerror(errno);
    return std::nullopt;
}

// "FILE: CP1250" for each file, or "FILE: ?"; a file that cannot be read is told on standard
// error.
int Detect(int count, char *files[])
{
    int status = 0;
    for (int i = 0; i < count; ++i) {
        std::string reason;
        const std::optional<std::string> bytes = ReadFile(files[i], reason);
        if (!bytes) {
            (void)std::fprintf(stderr, "ascii-tabulka: %s: %s\n", files[i], reason.c_str());
            status = 1;
            continue;
        }
        const CharsetGuess guess = GuessCharset(*bytes);
        (void)std::printf("%s: %s\n", files[i],
                          guess.answer == CharsetGuess::Answer::Found ? IconvName(guess.charset)
                                                                      : "?");
    }
    return status;
}

// "UTF-8 read as Windows-1250, then ..." in the user's language.
std::string ChainForPeople(const std::vector<Misreading> &chain)
{
    std::string words;
    for (const Misreading &step : chain) {
        if (!words.empty())
            words += gettext(", then ");
        const std::string written = Utf16ToUtf8(CharsetLabel(step.written));
        const std::string read = Utf16ToUtf8(CharsetLabel(step.read));
        std::string phrase = gettext("WRITTEN read as READ");
        phrase.replace(phrase.find("WRITTEN"), 7, written);
        phrase.replace(phrase.find("READ"), 4, read);
        words += phrase;
    }
    return words;
}

// The text from standard input, repaired, to standard output; what was undone to standard
// error.
int Repair()
{
    const std::string bytes((std::istreambuf_iterator<char>(std::cin)),
                            std::istreambuf_iterator<char>());
    UnicodeString seen = Utf8ToUtf16Lenient(bytes);
    const std::vector<EncodingRepair> repairs = RepairEncoding(seen, 1);
    const std::optional<UnicodeString> text =
        repairs.empty() ? std::nullopt : UndoMisreadings(std::move(seen), repairs.front().chain);
    if (!text) {
        (void)std::fwrite(bytes.data(), 1, bytes.size(), stdout);
        (void)std::fprintf(stderr, "%s\n", gettext("The text looks right."));
        return 0;
    }
    const std::string repaired = Utf16ToUtf8(*text);
    (void)std::fwrite(repaired.data(), 1, repaired.size(), stdout);
    (void)std::fprintf(stderr, gettext("Repaired: %s\n"),
                       ChainForPeople(repairs.front().chain).c_str());
    return 0;
}

} // namespace

void UseMessageCatalogue()
{
    (void)std::setlocale(LC_ALL, "");
    // The windowing layer's catalogue is installed beside the program's.
    const std::filesystem::path folder = CatalogueFolder();
    if (!folder.empty())
        bindtextdomain(kDomain, folder.c_str());
    bind_textdomain_codeset(kDomain, "UTF-8");
    BindPlatformText(folder.empty() ? "/usr/share/locale" : folder.c_str());
    textdomain(kDomain);
}

std::optional<int> AnswerCommandLine(int argc, char *argv[])
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0) {
            (void)std::fputs(HelpText(), stdout);
            return 0;
        }
        if (std::strcmp(argv[i], "--detect") == 0)
            return Detect(argc - i - 1, argv + i + 1);
        if (std::strcmp(argv[i], "--repair") == 0)
            return Repair();
        if (std::strcmp(argv[i], "--version") == 0) {
            (void)std::printf("ascii-tabulka %s\n", ASCII_VERSION);
            return 0;
        }
    }
    return std::nullopt;
}
