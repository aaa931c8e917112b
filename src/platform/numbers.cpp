/*
 * Reads and writes decimal numbers with "." whatever the locale. numberPrefixLength finds how far
 * a number reaches, and convert turns it into a finite double; parseNumber demands the whole text,
 * val only a prefix. formatMask rounds the digits of a 15-significant-digit string itself, and
 * niceStep picks axis steps.
 */
#include "platform/numbers.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace kelvara {
namespace {

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Length of the decimal number at the start of text (sign, digits, point, exponent), 0 if none.
std::size_t numberPrefixLength(std::string_view text)
{
    std::size_t pos = 0;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-'))
        ++pos;
    std::size_t digits = 0;
    while (pos < text.size() && isDigit(text[pos])) {
        ++pos;
        ++digits;
    }
    if (pos < text.size() && text[pos] == '.') {
        ++pos;
        while (pos < text.size() && isDigit(text[pos])) {
            ++pos;
            ++digits;
        }
    }
    // A sign or point alone is no number: "." and "-" give 0, while ".5" gives 2.
    if (digits == 0)
        return 0;
    // An exponent is taken only with at least one digit: "12.5e" gives 4 and "1e+" gives 1,
    // leaving the e as trailing text.
    if (pos < text.size() && (text[pos] == 'e' || text[pos] == 'E')) {
        std::size_t exponent = pos + 1;
        if (exponent < text.size() && (text[exponent] == '+' || text[exponent] == '-'))
            ++exponent;
        if (exponent < text.size() && isDigit(text[exponent])) {
            while (exponent < text.size() && isDigit(text[exponent]))
                ++exponent;
            pos = exponent;
        }
    }
    return pos;
}

std::string_view trimBlanks(std::string_view text)
{
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

// from_chars does not take a leading "+"; it parses in the C locale.
std::optional<double> convert(std::string_view number)
{
    if (!number.empty() && number.front() == '+')
        number.remove_prefix(1);
    double result = 0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), result);
    // Overflow such as "1e400" is an error of from_chars, so it gives nothing rather than
    // infinity.
    if (error != std::errc() || end != number.data() + number.size() || !std::isfinite(result))
        return std::nullopt;
    return result;
}

}  // namespace

std::optional<double> parseNumber(std::string_view text)
{
    text = trimBlanks(text);
    const std::size_t length = numberPrefixLength(text);
    if (length == 0 || length != text.size())
        return std::nullopt;
    return convert(text);
}

double val(std::string_view text)
{
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    const std::size_t length = numberPrefixLength(text);
    if (length == 0)
        return 0.0;
    // Only the prefix is converted, so "12abc" gives 12; a prefix that overflows also gives 0.
    return convert(text.substr(0, length)).value_or(0.0);
}

std::string plainText(double value)
{
    if (!std::isfinite(value))
        return {};
    // Also catches -0, which to_chars would write as "-0".
    if (value == 0)
        return "0";
    std::array<char, 64> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return std::string(buffer.data(), result.ptr);
}

std::string formatMask(double value, std::string_view mask)
{
    if (!std::isfinite(value))
        return {};
    const std::size_t point = mask.find('.');
    const int decimals = point == std::string_view::npos ? 0 : static_cast<int>(mask.size() - point - 1);
    const int optionalDecimals = static_cast<int>(std::count(mask.begin(), mask.end(), '#'));

    // The value's 15 significant digits as an exact decimal: 0.d1d2...d15 x 10^(exponent + 1).
    std::array<char, 64> scientific{};
    // For 2.675, stored just below it, this gives "2.67500000000000e+00": digits
    // "267500000000000", exponent 0.
    std::snprintf(scientific.data(), scientific.size(), "%.14e", std::fabs(value));
    std::string digits;
    const char* cursor = scientific.data();
    for (; *cursor != 'e'; ++cursor)
        if (isDigit(*cursor))
            digits += *cursor;
    const int exponent = std::atoi(cursor + 1);

    // Digits before the point: exponent + 1 (may be <= 0). Keep `decimals` digits after it.
    const int integerDigits = exponent + 1;
    const int kept = integerDigits + decimals;
    std::string fixed;  // all kept digits, integer part and decimals, without the point
    // kept < 0 means the value lies under a tenth of the last kept place, so it rounds to zero.
    if (kept < 0) {
        fixed = "0";
    } else {
        fixed = digits.substr(0, std::min<std::size_t>(static_cast<std::size_t>(kept), digits.size()));
        while (static_cast<int>(fixed.size()) < kept)
            fixed += '0';
        // Halves go up on the decimal digits: 2.675 with "0.00" keeps "267", sees a 5 next, and
        // gives "268", i.e. "2.68".
        const bool roundUp = kept < static_cast<int>(digits.size()) && digits[static_cast<std::size_t>(kept)] >= '5';
        if (roundUp) {
            int index = static_cast<int>(fixed.size()) - 1;
            // A carry runs through nines: 9.995 with "0.00" turns "999" into "000" and prepends 1,
            // giving "10.00".
            while (index >= 0 && fixed[static_cast<std::size_t>(index)] == '9')
                fixed[static_cast<std::size_t>(index--)] = '0';
            if (index >= 0)
                ++fixed[static_cast<std::size_t>(index)];
            else
                fixed.insert(fixed.begin(), '1');
        }
    }
    // Pads so the integer part has at least one digit: 0.004 with "0.00" keeps "" and becomes
    // "000".
    while (static_cast<int>(fixed.size()) < decimals + 1)
        fixed.insert(fixed.begin(), '0');

    std::string integerPart = fixed.substr(0, fixed.size() - static_cast<std::size_t>(decimals));
    std::string decimalPart = fixed.substr(fixed.size() - static_cast<std::size_t>(decimals));
    const std::size_t firstNonZero = integerPart.find_first_not_of('0');
    integerPart = firstNonZero == std::string::npos ? "0" : integerPart.substr(firstNonZero);
    // Drops at most one zero per "#": 1.0 with "0.0#" gives "1.0", and 1.5 gives "1.5".
    for (int dropped = 0; dropped < optionalDecimals && !decimalPart.empty() && decimalPart.back() == '0'; ++dropped)
        decimalPart.pop_back();

    // So -0.004 with "0.00" prints "0.00", not "-0.00".
    const bool isZero = integerPart == "0" && decimalPart.find_first_not_of('0') == std::string::npos;
    std::string text = (value < 0 && !isZero) ? "-" : "";
    text += integerPart;
    if (!decimalPart.empty())
        text += "." + decimalPart;
    return text;
}

double niceStep(double span, int count)
{
    // A count below 1 is taken as 1.
    const double rough = span / std::max(count, 1);
    // Span 7 in 5 parts gives rough 1.4 and power 1, and 2 is the first factor reaching it.
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    for (const double factor : {1.0, 2.0, 5.0})
        if (factor * power >= rough)
            return factor * power;
    // Rough steps above five times the power go to the next power: span 7 in 1 part gives power 1,
    // then 10.
    return 10 * power;
}

}  // namespace kelvara
