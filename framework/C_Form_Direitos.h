#pragma once

// The user's rights on the screens: NO_INSERT, NO_UPDATE and NO_DELETE of the session.

namespace framework {

/// True = denied.
struct Direitos
{
    bool NO_Insert = false;
    bool NO_Update = false;
    bool NO_Delete = false;
};

/// Reads the rights of the session's user on "Data_Base"; a flag is set exactly when its
/// column is 1. @throw db::Error
Direitos leDireitos();

} // namespace framework
