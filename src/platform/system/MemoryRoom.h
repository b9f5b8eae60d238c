#pragma once

#include <cstddef>

// The bytes of memory the program can still take: the least of what its address-space limit
// (ulimit -v) leaves of what it has mapped, and what the system has available (memory it can
// give without swapping, and free swap). Qt's document does not survive an allocation that
// fails, so a text is measured against this before it goes in.
size_t MemoryRoom();
