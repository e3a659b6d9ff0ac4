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

} // namespace shell
