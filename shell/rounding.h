#pragma once

// Two-decimal rounding as the average cost does it: the value written with the pattern "0.00"
// and read back. The digits rounded are the ones a person sees of the value (its shortest
// decimal text), not the binary value's: 2.675 is stored as 2.67499999999999982..., reads
// "2.675" and rounds to 2.68.

namespace shell {

/// value rounded to two decimals, halves away from zero, on its shortest decimal text
/// (-0.125 gives -0.13). A value with no more than two decimals, or not finite, comes back as it
/// is.
double round2(double value);

/// The same with halves to the even hundredth, as Delphi's RoundTo and SimpleRoundTo do not:
/// 100.125 gives 100.12, 100.135 gives 100.14; a digit past the half rounds up (100.1251 gives
/// 100.13).
double round2Par(double value);

} // namespace shell
