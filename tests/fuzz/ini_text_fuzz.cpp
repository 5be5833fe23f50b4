// The text of config.ini: finding a value and setting one, on any bytes. The input is the file's
// text, asked for the version record's section and key; or, when it holds three NUL bytes, a
// section, a key and a value before them and the text after. A value found is the text of one
// line; setting one keeps every line of the text but one; names and values that read back from a
// file of their own line alone read back from any text they are set in, and setting one again
// changes nothing.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ini_text.h"
#include "tests/fuzz/fuzz_check.h"

using platform::FindIniValue;
using platform::SetIniValue;

namespace {

struct Request {
    std::string section = "Lumora\xD3\xB0\xCA\xD3";  // "Lumora影视" in code page 936
    std::string key = "\xB0\xE6\xB1\xBE\xBA\xC5";    // "版本号"
    std::string value = "3.25";
    std::string text;
};

Request Split(const std::string& input) {
    Request request;
    const size_t first = input.find('\0');
    const size_t second = first == std::string::npos ? first : input.find('\0', first + 1);
    const size_t third = second == std::string::npos ? second : input.find('\0', second + 1);
    if (third == std::string::npos) {
        request.text = input;
        return request;
    }
    request.section = input.substr(0, first);
    request.key = input.substr(first + 1, second - first - 1);
    request.value = input.substr(second + 1, third - second - 1);
    request.text = input.substr(third + 1);
    return request;
}

// The value found, when there is one, is the text of one line of the file.
void CheckFound(const std::string& text, const std::string& section, const std::string& key) {
    std::string value = "(untouched)";
    if (!FindIniValue(text, section, key, value)) return;
    FUZZ_CHECK(value.find('\n') == std::string::npos);
    FUZZ_CHECK(text.find(value) != std::string::npos);
}

std::vector<std::string_view> Lines(const std::string& text) {
    std::vector<std::string_view> lines;
    for (size_t start = 0;;) {
        const size_t feed = text.find('\n', start);
        lines.emplace_back(text.data() + start, (feed == std::string::npos ? text.size() : feed) - start);
        if (feed == std::string::npos) return lines;
        start = feed + 1;
    }
}

// Whether the lines of `from`, all or all but one, come in `to` in their order. Each line of
// `from` is matched as early as it can be from the front and as late as it can be from the back:
// line t may be left out when the lines before it end before those after it begin.
bool KeepsAllLinesButOne(const std::vector<std::string_view>& from, const std::vector<std::string_view>& to) {
    const long n = static_cast<long>(from.size()), m = static_cast<long>(to.size());
    std::vector<long> ahead(n + 1, m + 1);  // where the first i lines end in `to`; m + 1: they do not fit
    ahead[0] = 0;
    for (long i = 0, j = 0; i < n; ++i) {
        while (j < m && to[j] != from[i]) ++j;
        if (j == m) break;
        ahead[i + 1] = ++j;
    }
    std::vector<long> behind(n + 1, -1);  // where the lines from i on begin in `to`; -1: they do not fit
    behind[n] = m;
    for (long i = n - 1, k = m; i >= 0; --i) {
        do --k;
        while (k >= 0 && to[k] != from[i]);
        if (k < 0) break;
        behind[i] = k;
    }
    if (ahead[n] <= m) return true;
    for (long t = 0; t < n; ++t)
        if (ahead[t] <= m && behind[t + 1] >= 0 && ahead[t] <= behind[t + 1]) return true;
    return false;
}

// What the programs could write: a name or value that reads back from a file of its line alone.
bool Writable(const Request& r) {
    if (r.section.find_first_of("\r\n") != std::string::npos || r.key.find_first_of("\r\n") != std::string::npos ||
        r.value.find_first_of("\r\n") != std::string::npos)
        return false;  // refused by the file's writer
    std::string value;
    return FindIniValue(SetIniValue("", r.section, r.key, r.value), r.section, r.key, value) && value == r.value;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const Request r = Split(std::string(reinterpret_cast<const char*>(data), size));
    CheckFound(r.text, r.section, r.key);
    const std::string written = SetIniValue(r.text, r.section, r.key, r.value);
    CheckFound(written, r.section, r.key);
    FUZZ_CHECK(KeepsAllLinesButOne(Lines(r.text), Lines(written)));
    if (!Writable(r)) return 0;
    std::string value;
    FUZZ_CHECK(FindIniValue(written, r.section, r.key, value));
    FUZZ_CHECK(value == r.value);
    FUZZ_CHECK(SetIniValue(written, r.section, r.key, r.value) == written);
    return 0;
}
