#pragma once

// Internal to platform/db: the process's local time zone read once, not once per date-time.

namespace db::detail {

/// Keeps the C library from looking the system time zone up again for every local date-time
/// (with TZ unset glibc checks /etc/localtime at each conversion, one stat per value): when TZ is
/// unset it names that same file, which glibc reads once. Checks the file again at each call (one
/// stat), so a zone changed on the machine is taken from the next statement that brings dates on.
/// A TZ someone else set is left alone. Run before the first statement and after each statement
/// whose result has dates or date-times, before they are converted.
void followLocalZone();

} // namespace db::detail
