#pragma once

namespace os {

/// True only inside a test binary (its main marks it): what exists for developers and tests
/// alone (the import dialog's developer mode) asks this.
bool isTestBuild();

} // namespace os
