#pragma once

namespace report {

/// Report geometry is in units of 1/96 inch (the screen pixels the report forms were laid out
/// in); paper and margins are given in millimetres.
inline constexpr double unitsPerInch = 96.0;

constexpr double fromMillimetres(double mm)
{
    return mm * unitsPerInch / 25.4;
}

constexpr double toMillimetres(double units)
{
    return units * 25.4 / unitsPerInch;
}

} // namespace report
