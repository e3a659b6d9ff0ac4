#pragma once

namespace os {

/// Keeps the memory a large document was read into for the next one instead of handing it back
/// to the system at every free: an XML of a thousand items, its tree and its reply buffer would
/// otherwise be mapped, faulted in page by page and cleared again at each import, a cost that
/// grows faster than the document. Process-wide and idempotent; the module's start-up calls it.
void retainFreedMemory();

} // namespace os
