// Header fields of an HTTP answer as any server might send them: the status code, the length,
// the validators and a redirect's Location. The input is split at its first zero byte: what
// comes before is also the current address a Location resolves against.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/http_fields.h"
#include "tests/fuzz/fuzz_check.h"

namespace {

bool AllDigits(const std::string& text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool Clean(const std::string& text) {
    return std::none_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const size_t split = std::min(text.find('\0'), text.size());
    const std::string first = text.substr(0, split), second = split < text.size() ? text.substr(split + 1) : "";

    int status = platform::ParseStatusCode(first);
    FUZZ_CHECK(status == 0 || (status >= 100 && status <= 599));
    if (status) FUZZ_CHECK(std::to_string(status) == first);  // three digits exactly, read as written

    int64_t length = platform::ParseContentLength(first);
    FUZZ_CHECK(length >= -1);
    if (length >= 0) FUZZ_CHECK(AllDigits(first) && std::stoll(first) == length);

    std::string validator = platform::RangeValidator(first, second);
    FUZZ_CHECK(validator.empty() || validator == first || validator == second);
    FUZZ_CHECK(Clean(validator));  // goes into a request header line as it is

    // The current address is one the programs accepted: no control characters, spaces or '#'.
    std::string path = first;
    path.erase(std::remove_if(path.begin(), path.end(), [](char c) { return !Clean(std::string(1, c)) || c == ' ' || c == '#'; }),
               path.end());
    const std::string current = "http://host:80/" + path;
    std::string target = platform::RedirectTarget(current, second);
    if (!target.empty()) {
        FUZZ_CHECK(Clean(target) && target.find(' ') == std::string::npos && target.find('#') == std::string::npos);
        FUZZ_CHECK(target.size() <= current.size() + second.size() + 1);
        // A Location without a scheme of its own stays on the current scheme.
        if (second.rfind("//", 0) == 0 || second[0] == '/') FUZZ_CHECK(target.rfind("http:", 0) == 0);
    }
    return 0;
}
