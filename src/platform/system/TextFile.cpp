#include "TextFile.h"

#include "Exceptions.h"
#include "PlatformText.h"
#include "QtBridge.h"
#include "TextCodec.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// Reasons of our own where the system's text would mislead, in the user's language where the
// program's message catalogue has it, as strerror() words the system's.
constexpr int kHeldOpen = -1;   // locked, or open for writing, by another program
constexpr int kNotRegular = -2; // a FIFO, device or socket

// The system's text for an error, without trailing blanks, control characters or full stops.
std::string Reason(int error)
{
    if (error == kHeldOpen)
        return PlatformText("The file is held open by another program");
    if (error == kNotRegular)
        return PlatformText("It is not a regular file");
    std::string text = std::strerror(error);
    while (!text.empty() && (static_cast<unsigned char>(text.back()) <= ' ' || text.back() == '.'))
        text.pop_back();
    return text;
}

// The working directory, also when it has been removed (then Qt and getcwd() know none).
std::string WorkingDirectory()
{
    std::string path(4096, '\0');
    if (::getcwd(path.data(), path.size())) {
        path.resize(std::strlen(path.data()));
        return path;
    }
    const ssize_t length = ::readlink("/proc/self/cwd", path.data(), path.size());
    if (length <= 0)
        return ".";
    path.resize(static_cast<size_t>(length));
    const std::string deleted = " (deleted)";
    if (path.size() > deleted.size()
        && path.compare(path.size() - deleted.size(), deleted.size(), deleted) == 0)
        path.resize(path.size() - deleted.size());
    return path;
}

[[noreturn]] void Fail(const std::string &name, int error)
{
    const std::string path = name.front() == '/' ? name : WorkingDirectory() + "/" + name;
    throw EFOpenError("Cannot open file \"" + path + "\". " + Reason(error));
}

// Whether another program has the file open for writing, lock or none: the kernel grants a read
// lease only while nobody has. Nothing is known where no lease can be had (another user's file,
// a file system without leases, SIGIO not ignored: AllowReadLeases), and then the shared lock
// alone decides.
bool OpenForWriting(int fd)
{
    struct sigaction action
    {};
    const bool leases = ::sigaction(SIGIO, nullptr, &action) == 0 && action.sa_handler == SIG_IGN;
    return leases && ::fcntl(fd, F_SETLEASE, F_RDLCK) != 0 && errno == EAGAIN;
}

class Lease
{
public:
    explicit Lease(int fd) : m_fd(fd) {}
    ~Lease() { ::fcntl(m_fd, F_SETLEASE, F_UNLCK); }
    Lease(const Lease &) = delete;
    Lease &operator=(const Lease &) = delete;

private:
    int m_fd;
};

// The name to open: the exact one, or the single entry equal to it ignoring ASCII case.
std::string ResolveName(const std::string &name)
{
    struct stat info;
    if (name.find('/') != std::string::npos || ::stat(name.c_str(), &info) == 0 || errno != ENOENT)
        return name;
    DIR *dir = ::opendir(".");
    if (!dir)
        return name;
    std::string found;
    int matches = 0;
    while (const dirent *entry = ::readdir(dir)) {
        if (::strcasecmp(entry->d_name, name.c_str()) == 0) {
            found = entry->d_name;
            ++matches;
        }
    }
    ::closedir(dir);
    return matches == 1 ? found : name;
}

class FileHandle
{
public:
    explicit FileHandle(int fd) : m_fd(fd) {}
    ~FileHandle()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    FileHandle(const FileHandle &) = delete;
    FileHandle &operator=(const FileHandle &) = delete;
    int get() const { return m_fd; }

private:
    int m_fd;
};

} // namespace

std::optional<std::string> ReadTextFile(const UnicodeString &fileName, size_t limit,
                                        const std::function<void(size_t size)> &opened)
{
    const std::string requested = Utf16ToUtf8(fileName);
    const std::string name = ResolveName(requested);
    // Non-blocking, so that a FIFO of that name cannot hang the window.
    FileHandle file(::open(name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (file.get() < 0) {
        // A socket cannot be opened at all (ENXIO), a device may refuse to be: say what it is.
        const int error = errno;
        struct stat info;
        if (::stat(name.c_str(), &info) == 0 && !S_ISREG(info.st_mode) && !S_ISDIR(info.st_mode))
            Fail(name, kNotRegular);
        Fail(name, error);
    }
    struct stat info;
    if (::fstat(file.get(), &info) != 0)
        Fail(name, errno);
    if (!S_ISREG(info.st_mode))
        Fail(name, S_ISDIR(info.st_mode) ? EISDIR : kNotRegular);
    // Nobody may hold it for writing while it is read: neither a lock nor an open writer.
    if (::flock(file.get(), LOCK_SH | LOCK_NB) != 0)
        Fail(name, errno == EWOULDBLOCK ? kHeldOpen : errno);
    if (OpenForWriting(file.get()))
        Fail(name, kHeldOpen);
    const Lease lease(file.get());

    // A file that reports more than the limit is refused unread. Otherwise the size it reports
    // decides only the first allocation: a file in /proc reports none and may never end.
    if (static_cast<unsigned long long>(info.st_size) > limit)
        return std::nullopt;
    if (opened)
        opened(static_cast<size_t>(info.st_size));
    // Whole blocks, which files in /proc such as pagemap insist on, and one byte over the limit.
    const auto blocks = [](size_t size) { return (size + 65535) / 65536 * 65536; };
    // Room for the size the file reports and a byte more, which tells that it has not grown.
    // What a file holds beyond that (one that reports no size, in /proc, and may never end) is
    // read in pieces, so that reading never holds more than the limit and one piece.
    constexpr size_t kPiece = size_t(16) << 20;
    const size_t room = std::min(blocks(static_cast<size_t>(info.st_size) + 1), blocks(limit + 1));
    std::string bytes;
    bytes.reserve(room);
    PreferLargePages(bytes.data(), bytes.capacity());
    bytes.resize(room);
    std::vector<std::string> pieces;
    size_t done = 0;  // of the buffer read into last
    size_t total = 0; // of them all
    for (;;) {
        if (total > limit)
            return std::nullopt;
        std::string &into = pieces.empty() ? bytes : pieces.back();
        if (done == into.size()) {
            pieces.emplace_back(kPiece, '\0');
            done = 0;
            continue;
        }
        const ssize_t got = ::read(file.get(), &into[done], into.size() - done);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            Fail(name, errno);
        if (got == 0)
            break;
        done += static_cast<size_t>(got);
        total += static_cast<size_t>(got);
    }
    if (total > limit)
        return std::nullopt;
    if (pieces.empty()) {
        bytes.resize(done);
        return bytes;
    }
    pieces.back().resize(done);
    bytes.reserve(total);
    for (std::string &piece : pieces) {
        bytes += piece;
        std::string().swap(piece);
    }
    return bytes;
}

void AllowReadLeases()
{
    // A lease holder's opener then waits until the lease is given back, at the end of the read.
    (void)::signal(SIGIO, SIG_IGN);
}

const AnsiCodePage &SystemAnsiCodePage()
{
    // What Windows has for Czech; Linux has no ANSI code page of its own.
    return Windows1250();
}
