/*
 * Estimates how much can still be allocated by starting at the largest size_t and lowering it to
 * each bound that can be read. A bound that is unlimited or unreadable is left out, so with
 * neither the maximum is returned.
 */
#include "MemoryRoom.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <limits>
#include <sys/resource.h>
#include <unistd.h>

namespace {

// A field of /proc/meminfo, in bytes; 0 where it is not there.
size_t MemInfo(const char *field)
{
    std::FILE *file = std::fopen("/proc/meminfo", "re");
    if (!file)
        return 0;
    char line[256];
    size_t kib = 0;
    const size_t length = std::strlen(field);
    while (std::fgets(line, sizeof line, file)) {
        // The colon rejects a longer field name that merely begins with this one.
        if (std::strncmp(line, field, length) == 0 && line[length] == ':') {
            if (std::sscanf(line + length + 1, "%zu", &kib) != 1)
                kib = 0;
            break;
        }
    }
    (void)std::fclose(file);
    return kib * 1024;
}

// The address space the program has mapped, in bytes.
size_t Mapped()
{
    std::FILE *file = std::fopen("/proc/self/statm", "re");
    if (!file)
        return 0;
    size_t pages = 0;
    if (std::fscanf(file, "%zu", &pages) != 1)
        pages = 0;
    (void)std::fclose(file);
    return pages * static_cast<size_t>(::sysconf(_SC_PAGESIZE));
}

} // namespace

size_t MemoryRoom()
{
    size_t room = std::numeric_limits<size_t>::max();
    struct rlimit limit
    {};
    if (::getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) {
        const size_t mapped = Mapped();
        // Compared before subtracting, as the unsigned difference would wrap to a huge room once
        // the mapping exceeds the limit.
        room = limit.rlim_cur > mapped ? static_cast<size_t>(limit.rlim_cur) - mapped : 0;
    }
    const size_t available = MemInfo("MemAvailable");
    // Zero also stands for an unreadable field, so it counts as unknown, not as no memory.
    if (available != 0)
        room = std::min(room, available + MemInfo("SwapFree"));
    return room;
}
