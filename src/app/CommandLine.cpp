#include "CommandLine.h"

#include "CharacterSearch.h"
#include "CodeInspector.h"
#include "CodeNames.h"
#include "CodePages.h"
#include "EncodingDoctor.h"
#include "PlatformText.h"
#include "TableRow.h"
#include "TextCodec.h"
#include "TextDecode.h"
#include "TextStream.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <initializer_list>
#include <libintl.h>
#include <optional>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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
        "Usage: ascii-tabulka [--help | --version | --detect [FILE...]\n"
        "                      | --repair [--from PAGE] [FILE]\n"
        "                      | --find QUERY | --table PAGE]\n"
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
        "  -h, --help       print this help and exit\n"
        "  --version        print the version and exit\n"
        "  --detect [FILE...]\n"
        "                   print for each file the encoding its text is written in: ASCII,\n"
        "                   UTF-8, UTF-16LE or UTF-16BE, or a code page by the name iconv\n"
        "                   knows (CP1250, ISO-8859-2, CP852, MAC-CENTRALEUROPE, CP1252)\n"
        "                   or, for Kamenický, which iconv lacks, the name recode knows\n"
        "                   (KEYBCS2); \"UTF-8, misread from CP1250\" for UTF-8 that holds\n"
        "                   a text misread in that code page; ? where it cannot be told\n"
        "  --repair [FILE]  read the text, in UTF-8, UTF-16 with a byte-order mark or one of\n"
        "                   those code pages, write it in UTF-8, repaired where it was read\n"
        "                   in a wrong code page, and tell on standard error what was done;\n"
        "                   where too little tells which page or whether it was misread,\n"
        "                   nothing is converted or changed (exit 1)\n"
        "  -f, --from PAGE  with --repair: the text is written in PAGE (any name above, or\n"
        "                   UTF-8, ISO-8859-1, CP437, Windows-1250, latin2, IBM852, ...)\n"
        "With no FILE, or where FILE is -, standard input is read; -- ends the options.\n"
        "  --find QUERY     print the characters QUERY finds, one a line: the character, its\n"
        "                   code point, its Czech and Unicode names and its byte in each code\n"
        "                   page (- where it has none); QUERY is a Czech name, a name Czech\n"
        "                   users say or a Unicode name, or part of one, in any case form\n"
        "                   (\"háček\", \"podtržítko\", \"en dash\"), a code (232, 0xE8 and E8\n"
        "                   as the table's character and each code page's byte, U+0161,\n"
        "                   &scaron;, &#353;) or the character; characters beyond the code\n"
        "                   pages and Latin-1 by their Unicode name or code alone\n"
        "  --table PAGE     print the table of the codes 0 to 255 in that code page, by the\n"
        "                   names above or ISO-8859-1 for the window's own: 32 lines of 8\n"
        "                   cells, each the code, TAB, its character (control characters and\n"
        "                   bytes the page lacks as ▯), TAB\n"
        "\n"
        "Exit status: 0 done; 1 an encoding that cannot be told, bytes not of the encoding,\n"
        "a text that looks misread but that no repair restores wholly, or nothing found;\n"
        "2 trouble (a wrong option, a file that cannot be read, output that cannot be\n"
        "written).\n");
}

// What --from takes, as --detect names them.
constexpr const char *kPagesForFrom =
    "PAGE: UTF-8, CP1250, ISO-8859-2, CP852, KEYBCS2, MAC-CENTRALEUROPE, CP1252, ISO-8859-1, CP437";

constexpr int kDone = 0;
constexpr int kUnsure = 1;
constexpr int kTrouble = 2;

// What is kept of a file to tell its encoding: all of a small one, the lines past ASCII of a
// large one, so that memory does not grow with the file.
constexpr size_t kWholeUpTo = size_t{1} << 20;
// Standard input, which cannot be sampled ahead, is judged by its start.
constexpr size_t kStreamStart = size_t{1} << 20;

// A file or standard input, opened without blocking on a FIFO that has no writer; only regular
// files are read by name.
class Input
{
public:
    // nullopt, with the reason in `reason`, where the file cannot be read.
    static std::optional<Input> Open(const char *name, std::string &reason)
    {
        if (std::strcmp(name, "-") == 0)
            return Input(STDIN_FILENO, false, -1);
        const int fd = ::open(name, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
        struct stat info
        {};
        if (fd < 0 || ::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
            const bool irregular = fd >= 0 || errno == ENXIO;
            reason = irregular ? gettext("not a regular file") : std::strerror(errno);
            if (fd >= 0)
                (void)::close(fd);
            return std::nullopt;
        }
        return Input(fd, true, info.st_size);
    }
    Input(Input &&other) noexcept
        : m_fd(std::exchange(other.m_fd, -1))
        , m_owned(other.m_owned)
        , m_size(other.m_size)
    {}
    Input(const Input &) = delete;
    Input &operator=(const Input &) = delete;
    Input &operator=(Input &&) = delete;
    ~Input()
    {
        if (m_owned && m_fd >= 0)
            (void)::close(m_fd);
    }

    // Up to `most` bytes from where it stands (fewer only at the end); false on a read error.
    bool Read(std::string &out, size_t most)
    {
        out.resize(most);
        size_t got = 0;
        while (got < most) {
            const ssize_t n = ::read(m_fd, out.data() + got, most - got);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0) {
                out.resize(got);
                return false;
            }
            if (n == 0)
                break;
            got += static_cast<size_t>(n);
        }
        out.resize(got);
        return true;
    }

    // What its encoding is told by: the whole, or a file's lines past ASCII wherever they stand
    // (ByteSample); standard input, which may not end, by its start. Whether the sample is the
    // text as it is, is told in `whole`.
    bool Sample(std::string &out, bool &whole)
    {
        if (m_size < 0) {
            if (!Read(out, kStreamStart))
                return false;
            whole = out.size() < kStreamStart;
            return true;
        }
        ByteSample sample(kWholeUpTo);
        if (!SampleRest(sample))
            return false;
        whole = sample.Whole();
        out = sample.Take();
        return true;
    }

    // The same for a file of which `start` was read, which is then read on after it.
    bool SampleOn(std::string_view start, std::string &out)
    {
        ByteSample sample(kWholeUpTo);
        sample.Add(start);
        if (!SampleRest(sample))
            return false;
        out = sample.Take();
        return ::lseek(m_fd, static_cast<off_t>(start.size()), SEEK_SET) >= 0;
    }

    bool IsFile() const { return m_size >= 0; }

private:
    // What is left of the file, through the sample.
    bool SampleRest(ByteSample &sample)
    {
        std::string piece;
        do {
            if (!Read(piece, kStreamStart))
                return false;
            sample.Add(piece);
        } while (piece.size() == kStreamStart);
        return true;
    }

    Input(int fd, bool owned, off_t size) : m_fd(fd), m_owned(owned), m_size(size) {}
    int m_fd;
    bool m_owned;
    off_t m_size;
};

// The encoding of the bytes, as --detect names it; empty where it cannot be told. UTF-8 that
// holds a misread text is "UTF-8, misread from CP1250": saved after it was read in that code page.
std::string EncodingName(std::string_view bytes, bool whole)
{
    const TextReading reading = ReadingOf(bytes, whole);
    switch (reading.kind) {
    case TextReading::Kind::Ascii:
        return "ASCII";
    case TextReading::Kind::Utf16LE:
        return "UTF-16LE";
    case TextReading::Kind::Utf16BE:
        return "UTF-16BE";
    case TextReading::Kind::Utf8:
        if (const std::optional<Charset> read =
                reading.mark == 0 ? Utf8MisreadFrom(bytes) : std::nullopt)
            return std::string("UTF-8, ") + gettext("misread from ") + IconvName(*read);
        return "UTF-8";
    case TextReading::Kind::SingleByte:
        return IconvName(reading.charset);
    case TextReading::Kind::Untold:
        break;
    }
    return {};
}

void SayCannotRead(const char *name, const std::string &reason)
{
    (void)std::fprintf(stderr, "ascii-tabulka: %s: %s\n",
                       std::strcmp(name, "-") == 0 ? gettext("standard input") : name,
                       reason.c_str());
}

// Standard output written and flushed; a write error is said, never passed over.
bool Written(std::string_view bytes)
{
    if (std::fwrite(bytes.data(), 1, bytes.size(), stdout) == bytes.size()
        && std::fflush(stdout) == 0)
        return true;
    (void)std::fprintf(stderr, "ascii-tabulka: %s: %s\n", gettext("standard output"),
                       std::strerror(errno));
    return false;
}

// "FILE: CP1250" for each file (standard input where there is none), or "FILE: ?".
int Detect(const std::vector<const char *> &files)
{
    int status = kDone;
    for (const char *name : files) {
        std::string reason;
        std::optional<Input> input = Input::Open(name, reason);
        std::string bytes;
        bool whole = true;
        if (input && !input->Sample(bytes, whole))
            reason = std::strerror(errno);
        if (!input || !reason.empty()) {
            SayCannotRead(name, reason);
            status = kTrouble;
            continue;
        }
        const std::string encoding = EncodingName(bytes, whole);
        if (encoding.empty())
            status = std::max(status, kUnsure);
        const std::string line =
            std::string(name) + ": " + (encoding.empty() ? "?" : encoding) + "\n";
        if (!Written(line))
            return kTrouble;
    }
    return status;
}

// "UTF-8 read as Windows-1250, then ..." in the user's language.
std::string ChainForPeople(const std::vector<Misreading> &chain)
{
    return Utf16ToUtf8(ChainInWords(chain, Utf8ToUtf16Lenient(gettext("WRITTEN read as READ")),
                                    Utf8ToUtf16Lenient(gettext(", then "))));
}

// The text of the file (standard input where there is none) in UTF-8, repaired, to standard
// output; what was done to standard error. It is judged by its start, then converted a piece
// at a time, so that memory does not grow with it.
int Repair(const char *name, std::optional<Charset> from)
{
    std::string reason;
    std::optional<Input> input = Input::Open(name, reason);
    std::string start;
    if (input && !input->Read(start, kStreamStart))
        reason = std::strerror(errno);
    if (!input || !reason.empty()) {
        SayCannotRead(name, reason);
        return kTrouble;
    }
    const bool whole = start.size() < kStreamStart;
    // A large file is told by its lines past ASCII wherever they stand (Czech after a long
    // English start); standard input, by its start.
    std::string sampled;
    if (!whole && DetectEncoding(start).markLength == 0 && !from && input->IsFile()
        && !input->SampleOn(start, sampled)) {
        SayCannotRead(name, std::strerror(errno));
        return kTrouble;
    }
    const TextReading reading =
        ReadingOf(sampled.empty() ? std::string_view(start) : sampled, whole, from);
    if (reading.kind == TextReading::Kind::Untold) {
        // Nothing is converted from a code page guessed on too little.
        (void)std::fprintf(stderr, "%s\n%s\n",
                           gettext("Cannot tell which code page this is; name it with --from PAGE"),
                           gettext(kPagesForFrom));
        return kUnsure;
    }
    PieceDecoder decoder(reading);
    UnicodeString text = decoder.Decode(start.substr(reading.mark), whole);
    const UnicodeString judged =
        sampled.empty() ? text : PieceDecoder(reading).Decode(sampled, true);
    const RepairPlan plan = PlanRepair(judged);
    const bool misread = plan.chains.empty() && LooksMisread(judged);
    PieceRepair repair(plan);
    for (bool last = whole;;) {
        if (!Written(repair.Take(std::move(text), last)))
            return kTrouble;
        if (last)
            break;
        std::string bytes;
        if (!input->Read(bytes, kStreamStart)) {
            SayCannotRead(name, std::strerror(errno));
            return kTrouble;
        }
        last = bytes.size() < kStreamStart;
        text = decoder.Decode(std::move(bytes), last);
    }
    const RepairReport report = ReportRepair(reading, decoder, plan, misread, repair.Done());
    // A message with its words put in: each name replaced by its value.
    const auto fill = [](std::string message,
                         std::initializer_list<std::pair<const char *, std::string>> values) {
        for (const auto &[word, value] : values)
            if (const size_t at = message.find(word); at != std::string::npos)
                message.replace(at, std::strlen(word), value);
        return message;
    };
    const std::string chain = ChainForPeople(report.chain);
    std::string said;
    if (report.convertedFrom)
        said = gettext("Converted from ") + Utf16ToUtf8(CharsetLabel(*report.convertedFrom));
    const auto put = [&said](const std::string &what) {
        said += (said.empty() ? "" : "; ") + what;
    };
    switch (report.kind) {
    case RepairReport::Kind::Invalid:
        said = fill(report.convertedFrom
                        ? gettext("Bytes that PAGE leaves undefined: COUNT; each stands as the "
                                  "control character of its number.")
                        : gettext("Places that are not valid UTF-8: COUNT; U+FFFD stands in each."),
                    {{"PAGE", Utf16ToUtf8(CharsetLabel(reading.charset))},
                     {"COUNT", std::to_string(report.count)}});
        break;
    case RepairReport::Kind::CannotTell:
        said = gettext("Cannot tell whether the text was misread; it is left as it is.");
        break;
    case RepairReport::Kind::NotRestorable:
        said = gettext("The text looks misread, but no repair restores it wholly.");
        break;
    case RepairReport::Kind::Partly:
        put(fill(gettext("Partly repaired (CHAIN): COUNT characters could not be restored"),
                 {{"CHAIN", chain}, {"COUNT", std::to_string(report.count)}}));
        break;
    case RepairReport::Kind::SomeLines:
        put(fill(gettext("Repaired CHANGED of LINES lines: CHAIN"),
                 {{"CHANGED", std::to_string(report.changed)},
                  {"LINES", std::to_string(report.lines)},
                  {"CHAIN", chain}}));
        break;
    case RepairReport::Kind::Repaired:
        put(gettext("Repaired: ") + chain);
        break;
    case RepairReport::Kind::Right:
        break;
    }
    if (said.empty())
        said = gettext("The text looks right.");
    (void)std::fprintf(stderr, "%s\n", said.c_str());
    const bool done = report.kind == RepairReport::Kind::Right
                      || report.kind == RepairReport::Kind::Repaired
                      || report.kind == RepairReport::Kind::SomeLines;
    return done ? kDone : kUnsure;
}

// Qt's own options, which the window takes: those that take a value, and those that do not.
bool IsQtOption(std::string_view option, bool &takesValue)
{
    static constexpr std::array<std::string_view, 14> withValue = {
        "platform",    "platformpluginpath", "platformtheme", "plugin", "qwindowgeometry",
        "qwindowicon", "qwindowtitle",       "session",       "style",  "stylesheet",
        "display",     "geometry",           "title",         "name"};
    static constexpr std::array<std::string_view, 6> alone = {
        "reverse", "widgetcount", "nograb", "dograb", "sync", "qmljsdebugger"};
    option.remove_prefix(option.substr(0, 2) == "--" ? 2 : 1);
    const size_t equals = option.find('=');
    const std::string_view name = option.substr(0, equals);
    takesValue = equals == std::string_view::npos
                 && std::find(withValue.begin(), withValue.end(), name) != withValue.end();
    return std::find(withValue.begin(), withValue.end(), name) != withValue.end()
           || std::find(alone.begin(), alone.end(), name) != alone.end();
}

int Usage(const char *option, const char *problem)
{
    (void)std::fprintf(stderr, problem, option);
    (void)std::fprintf(stderr, "%s",
                       gettext("Usage: ascii-tabulka [--help | --version | --detect [FILE...] | "
                               "--repair [--from PAGE] [FILE] | --find QUERY | --table PAGE]\n"));
    return kTrouble;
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

namespace {

// The Unicode name of any character that has one.
const char *EnglishName(const CodeName *name, char32_t codePoint)
{
    if (name)
        return name->name;
    const char *other = UnicodeNameOf(codePoint);
    return other ? other : "";
}

// "š<TAB>U+0161<TAB>malé s s háčkem<TAB>LATIN SMALL LETTER S WITH CARON<TAB>CP1250 9A<TAB>..."
int Find(const std::string &query)
{
    const std::vector<char32_t> found = FindCharacters(Utf8ToUtf16Lenient(query));
    std::string lines;
    for (const char32_t codePoint : found) {
        const CodeInspection inspection = InspectCharacter(codePoint);
        const CodeName *name = CodeNameOf(codePoint);
        char code[16];
        (void)std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(codePoint));
        // A control character as its abbreviation: a terminal would act on it.
        lines += Utf16ToUtf8(inspection.abbreviated ? inspection.glyph : Utf16Of(codePoint)) + '\t'
                 + code + '\t' + Utf16ToUtf8(inspection.meaning) + '\t'
                 + EnglishName(name, codePoint);
        for (const CodePage &page : CzechCodePages()) {
            const auto &units = page.units;
            const auto byte = std::find(units.begin(), units.end(), codePoint);
            char hex[4] = "-";
            if (codePoint != kUndefinedByte && byte != units.end())
                (void)std::snprintf(hex, sizeof hex, "%02X",
                                    static_cast<unsigned>(byte - units.begin()));
            lines += std::string("\t") + page.name + ' ' + hex;
        }
        lines += '\n';
    }
    if (!Written(lines))
        return kTrouble;
    return found.empty() ? kUnsure : kDone;
}

int Table(const char *name)
{
    // The window's own table is ISO 8859-1; the others are the code pages by any of their names.
    const std::optional<Charset> charset = CharsetNamed(name);
    int page = charset == Charset::Iso8859_1 ? -1 : -2;
    for (size_t i = 0; i < kCodePageCount && page == -2 && charset; ++i)
        if (std::string_view(IconvName(*charset)) == CzechCodePages()[i].name)
            page = static_cast<int>(i);
    if (page == -2)
        return Usage(name, gettext("ascii-tabulka: no code page called '%s'\n"));
    std::string lines;
    for (int row = 0; row < TableRows; ++row) {
        UnicodeString text = BuildCodePageRow(row, page);
        // As the window shows them: a terminal would act on a control character.
        size_t tabs = 0;
        for (char16_t &unit : text) {
            if (unit == u'\t')
                ++tabs;
            else if (tabs % 2 == 1 && IsControl(unit))
                unit = u'\u25AF';
        }
        lines += Utf16ToUtf8(text) + '\n';
    }
    return Written(lines) ? kDone : kTrouble;
}

} // namespace

std::optional<int> AnswerCommandLine(int argc, char *argv[])
{
    enum class Mode { Window, Detect, Repair, Find, Table } mode = Mode::Window;
    std::vector<const char *> files;
    std::optional<Charset> from;
    bool options = true;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (!options || argument == "-" || argument.substr(0, 1) != "-") {
            files.push_back(argv[i]);
            continue;
        }
        bool takesValue = false;
        if (argument == "--") {
            options = false;
        } else if (argument == "--help" || argument == "-h") {
            return Written(HelpText()) ? kDone : kTrouble;
        } else if (argument == "--version") {
            return Written(std::string("ascii-tabulka ") + ASCII_VERSION + "\n") ? kDone : kTrouble;
        } else if (argument == "--detect" && mode == Mode::Window) {
            mode = Mode::Detect;
        } else if (argument == "--repair" && mode == Mode::Window) {
            mode = Mode::Repair;
        } else if (argument == "--from" || argument == "-f" || argument.substr(0, 7) == "--from=") {
            const bool joined = argument.substr(0, 7) == "--from=";
            if (!joined && i + 1 == argc)
                return Usage(argv[i], gettext("ascii-tabulka: %s needs a PAGE\n"));
            const char *page = joined ? argv[i] + 7 : argv[++i];
            from = CharsetNamed(page);
            if (!from)
                return Usage(page, gettext("ascii-tabulka: no code page called '%s'\n"));
        } else if (argument == "--find" && mode == Mode::Window) {
            mode = Mode::Find;
        } else if (argument == "--table" && mode == Mode::Window) {
            mode = Mode::Table;
        } else if (mode == Mode::Window && IsQtOption(argument, takesValue)) {
            i += takesValue ? 1 : 0;
        } else {
            return Usage(argv[i], gettext("ascii-tabulka: unknown option '%s'\n"));
        }
    }
    if (from && mode != Mode::Repair)
        return Usage("--from", gettext("ascii-tabulka: %s goes with --repair\n"));
    switch (mode) {
    case Mode::Window:
        return std::nullopt;
    case Mode::Detect:
        if (files.empty())
            files.push_back("-");
        return Detect(files);
    case Mode::Repair:
        if (files.size() > 1)
            return Usage(files[1],
                         gettext("ascii-tabulka: --repair takes one FILE, not also '%s'\n"));
        return Repair(files.empty() ? "-" : files.front(), from);
    case Mode::Find: {
        // The words after --find are one query: --find en dash.
        std::string query;
        for (const char *word : files)
            query += (query.empty() ? "" : " ") + std::string(word);
        if (query.empty())
            return Usage("--find", gettext("ascii-tabulka: %s needs a QUERY\n"));
        return Find(query);
    }
    case Mode::Table:
        if (files.size() != 1)
            return Usage("--table", gettext("ascii-tabulka: %s takes one PAGE\n"));
        return Table(files.front());
    }
    return std::nullopt;
}
