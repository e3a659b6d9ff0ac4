#pragma once

namespace browse {

/// The two generations of the incoming-invoice screens (browses, headers, mapping forms): what
/// tells them apart is each one's policy, this names which one it is.
enum class Generation { Classic, Unified };

} // namespace browse
