#include "rounding.h"

#include <charconv>
#include <cmath>
#include <string>

namespace shell {

namespace {

double roundHundredths(double value, bool halvesToEven)
{
    if (!std::isfinite(value) || value == 0)
        return value;
    constexpr int decimals = 2;
    // The shortest text that reads back as the value: "d.ddde±x".
    char text[64];
    const auto written =
        std::to_chars(text, text + sizeof text, std::fabs(value), std::chars_format::scientific);
    const std::string shortest(text, written.ptr);
    const std::size_t e = shortest.find('e');
    std::string digits;
    for (std::size_t i = 0; i < e; ++i)
        if (shortest[i] != '.')
            digits += shortest[i];
    // value = 0.digits x 10^point
    const int point = std::stoi(shortest.substr(e + 1)) + 1;
    const int keep = point + decimals;
    if (keep >= int(digits.size()))
        return value;
    std::string kept = keep > 0 ? digits.substr(0, keep) : std::string();
    const char next = keep >= 0 ? digits[std::size_t(keep)] : '0';
    // An exact half (a 5 with nothing after it) goes to the even neighbour when asked.
    const bool half =
        next == '5' && digits.find_first_not_of('0', std::size_t(keep) + 1) == std::string::npos;
    const bool lastOdd = !kept.empty() && (kept.back() - '0') % 2 == 1;
    const bool up = next > '5' || (next == '5' && (!half || !halvesToEven || lastOdd));
    if (up) {
        int i = int(kept.size()) - 1;
        while (i >= 0 && kept[i] == '9')
            kept[i--] = '0';
        if (i < 0)
            kept.insert(kept.begin(), '1');
        else
            ++kept[i];
    }
    if (kept.empty()) // below half a hundredth
        return 0;
    // kept hundredths, read back as the nearest double
    const std::string hundredths = (value < 0 ? "-" : "") + kept + "e-2";
    double result = 0;
    std::from_chars(hundredths.data(), hundredths.data() + hundredths.size(), result);
    return result;
}

} // namespace

double round2(double value)
{
    return roundHundredths(value, false);
}

double round2Par(double value)
{
    return roundHundredths(value, true);
}

} // namespace shell
