/*
 * Walks one index over the leading decimal number of a text, passes only the accepted characters
 * to strtod, and compares two versions by the difference of the results.
 */
#include "common/version_number.h"

#include <cstdlib>

namespace common {
namespace {

bool IsBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsSign(char c) { return c == '+' || c == '-'; }
bool IsExponentMark(char c) { return c == 'e' || c == 'E' || c == 'd' || c == 'D'; }

size_t SkipDigits(const std::string& text, size_t at) {
    while (at < text.size() && IsDigit(text[at])) ++at;
    return at;
}

}  // namespace

double VersionNumber(const std::string& text) {
    size_t at = 0;
    while (at < text.size() && IsBlank(text[at])) ++at;
    const size_t start = at;
    if (at < text.size() && IsSign(text[at])) ++at;
    const size_t whole = at;
    at = SkipDigits(text, at);
    size_t digits = at - whole;
    if (at < text.size() && text[at] == '.') {
        const size_t fraction = at + 1;
        at = SkipDigits(text, fraction);
        digits += at - fraction;
    }
    // The count covers both sides of the point, so ".5" and "5." are numbers while "-." is not.
    if (digits == 0) return 0;
    // Only plain decimal text reaches strtod, which every C library reads the same.
    std::string number = text.substr(start, at - start);
    if (at < text.size() && IsExponentMark(text[at])) {
        size_t exponent = at + 1;
        if (exponent < text.size() && IsSign(text[exponent])) ++exponent;
        const size_t end = SkipDigits(text, exponent);
        // strtod knows no "d", so the mark is written as "e": "1.5d+2" becomes "1.5e+2", which is
        // 150. A mark without digits is dropped: "3e+" stays 3.
        if (end > exponent) number += "e" + text.substr(at + 1, end - at - 1);
    }
    return std::strtod(number.c_str(), nullptr);
}

bool IsNewerVersion(const std::string& serverText, const std::string& localText) {
    // For "3.2" against "3.18" the difference is about 0.02; equal versions give 0, which is not
    // newer.
    return VersionNumber(serverText) - VersionNumber(localText) > 1e-7;
}

}  // namespace common
