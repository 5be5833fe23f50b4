// Version texts as the programs compare them: the input's first line is the installed version,
// the rest a manifest whose field 2 is the server's.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "common/manifest_fields.h"
#include "common/version_number.h"
#include "tests/fuzz/fuzz_check.h"

namespace {

// Windows' atof, found another way: glibc's strtod with what it reads beyond Windows' atof taken
// out of its reach ("inf", "nan" and "0x" end the number there) and a "d" exponent made an "e".
double WindowsAtof(const std::string& text) {
    std::string s = text.substr(0, text.find('\0'));
    size_t at = s.find_first_not_of(" \t\n\v\f\r");
    if (at == std::string::npos) return 0;
    if (s[at] == '+' || s[at] == '-') ++at;
    if (at < s.size() && (s[at] == 'i' || s[at] == 'I' || s[at] == 'n' || s[at] == 'N')) s[at] = '|';
    if (at + 1 < s.size() && s[at] == '0' && (s[at + 1] == 'x' || s[at + 1] == 'X')) s[at + 1] = '|';
    char* end = nullptr;
    const double value = std::strtod(s.c_str(), &end);
    if (*end != 'd' && *end != 'D') return value;
    s[static_cast<size_t>(end - s.c_str())] = 'e';
    return std::strtod(s.c_str(), nullptr);
}

// Digits, with at most six on each side of an optional point: versions as releases write them,
// whose decimal order doubles keep far apart from the comparison's tolerance.
bool IsPlainVersion(const std::string& text) {
    const size_t point = text.find('.');
    const std::string whole = text.substr(0, point);
    const std::string fraction = point == std::string::npos ? "" : text.substr(point + 1);
    auto digits = [](const std::string& s) { return s.find_first_not_of("0123456789") == std::string::npos; };
    return !whole.empty() && whole.size() <= 6 && fraction.size() <= 6 && digits(whole) && digits(fraction);
}

// Decimal order by the digits alone: no floating point.
bool DecimalGreater(const std::string& a, const std::string& b) {
    auto whole = [](const std::string& s) {
        std::string w = s.substr(0, s.find('.'));
        w.erase(0, std::min(w.find_first_not_of('0'), w.size()));
        return w;
    };
    auto fraction = [](const std::string& s) {
        const size_t point = s.find('.');
        std::string f = point == std::string::npos ? "" : s.substr(point + 1);
        return f + std::string(6 - f.size(), '0');
    };
    const std::string wa = whole(a), wb = whole(b);
    if (wa.size() != wb.size()) return wa.size() > wb.size();
    if (wa != wb) return wa > wb;
    return fraction(a) > fraction(b);
}

void CheckReading(const std::string& text) {
    const double number = common::VersionNumber(text);
    FUZZ_CHECK(!std::isnan(number));
    FUZZ_CHECK(number == WindowsAtof(text));
    // The shortest text of a number reads back as that number.
    if (std::isfinite(number)) {
        char written[64];
        const std::to_chars_result r = std::to_chars(written, written + sizeof written, number);
        FUZZ_CHECK(r.ec == std::errc());
        FUZZ_CHECK(common::VersionNumber(std::string(written, r.ptr)) == number);
    }
    FUZZ_CHECK(!common::IsNewerVersion(text, text));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    const size_t lineEnd = input.find('\n');
    const std::string installed = input.substr(0, lineEnd);
    common::Manifest manifest;
    manifest.text = lineEnd == std::string::npos ? "" : input.substr(lineEnd + 1);
    manifest.fields = common::SplitManifest(manifest.text);
    const std::string server = common::HasField(manifest, 2) ? common::Field(manifest, 2) : "";

    CheckReading(installed);
    CheckReading(server);
    const bool newer = common::IsNewerVersion(server, installed);
    FUZZ_CHECK(!(newer && common::IsNewerVersion(installed, server)));
    if (IsPlainVersion(server) && IsPlainVersion(installed)) FUZZ_CHECK(newer == DecimalGreater(server, installed));
    return 0;
}
