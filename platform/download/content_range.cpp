/*
 * Parses a Content-Range value from left to right with helpers that advance one shared position,
 * and hands over a result only when the whole text fits.
 */
#include "content_range.h"

#include <cctype>

namespace platform::download {
namespace {

// Reads a run of decimal digits at `at`; false when there is none or it would overflow.
bool ReadNumber(const std::string& text, size_t& at, int64_t& value) {
    size_t begin = at;
    value = 0;
    while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at]))) {
        // Tested before multiplying, as signed overflow is undefined; numbers above
        // 9223372036854775799 are refused.
        if (value > (INT64_MAX - 9) / 10) return false;
        value = value * 10 + (text[at++] - '0');
    }
    return at > begin;
}

bool Expect(const std::string& text, size_t& at, char c) {
    // A mismatch leaves the position alone, so the caller can try '*' first and then read a number
    // from the same place.
    if (at >= text.size() || text[at] != c) return false;
    ++at;
    return true;
}

}  // namespace

bool ParseContentRange(const std::string& text, ContentRange& out) {
    const std::string unit = "bytes ";
    if (text.compare(0, unit.size(), unit) != 0) return false;
    size_t at = unit.size();
    ContentRange r;
    if (!Expect(text, at, '*')) {
        if (!ReadNumber(text, at, r.first) || !Expect(text, at, '-') || !ReadNumber(text, at, r.last) ||
            r.last < r.first)
            return false;
    }
    if (!Expect(text, at, '/')) return false;
    if (!Expect(text, at, '*')) {
        if (!ReadNumber(text, at, r.total)) return false;
        // last is inclusive: "bytes 0-9/10" passes, "bytes 0-10/10" does not.
        if (r.first >= 0 && r.last >= r.total) return false;
    } else if (r.first < 0) {
        return false;  // "bytes */*" says nothing
    }
    if (at != text.size()) return false;
    out = r;
    return true;
}

}  // namespace platform::download
