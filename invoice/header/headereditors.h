#pragma once

// The header editors of both generations as the browses reach them.

namespace header {

/// Registers with the browses the factories of the unified and the classic header editor (the
/// module does it at load, tests before they open a browse).
void registerHeaderEditors();

} // namespace header
