#include "platform/os/memory.h"

#include <malloc.h>

namespace os {

namespace {

// Blocks up to this size come from the heap, not a mapping of their own (glibc's largest
// automatic threshold on 64 bits); the heap is given back only when this much lies free at
// its top.
constexpr int largestHeapBlock = 32 * 1024 * 1024;
constexpr int freeHeapKept = 64 * 1024 * 1024;

} // namespace

void retainFreedMemory()
{
    mallopt(M_MMAP_THRESHOLD, largestHeapBlock);
    mallopt(M_TRIM_THRESHOLD, freeHeapKept);
}

} // namespace os
