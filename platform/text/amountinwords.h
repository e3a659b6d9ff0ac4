#pragma once

#include <QString>

namespace text {

/// An amount of money written out in Portuguese words, in reais and centavos ("mil e um reais e
/// cinquenta centavos", "um milhão de reais", "um centavo"): what the layouts print in words.
/// Cents are rounded half away from zero, a negative amount is written as its absolute value and
/// an amount that rounds to zero gives the empty text.
/// @throw std::invalid_argument for an amount of 10^21 or more (not a number, infinite included).
QString amountInWords(double value);

} // namespace text
