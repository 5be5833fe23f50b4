#include "platform/http_fields.h"

#include <algorithm>

namespace platform {
namespace {

constexpr size_t kLongestAddress = 2048;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsControl(char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; }
bool IsSchemeCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || IsDigit(c) || c == '+' || c == '-' || c == '.';
}

// Quoted text between the validator's quotes: printable ASCII but '"', as HTTP allows.
bool IsEntityTag(const std::string& text) {
    if (text.size() < 2 || text.front() != '"' || text.back() != '"') return false;
    return std::all_of(text.begin() + 1, text.end() - 1, [](char c) {
        return c != '"' && !IsControl(c) && static_cast<unsigned char>(c) < 0x80;
    });
}

// "scheme:" at the start, when the location is absolute.
bool HasScheme(const std::string& location) {
    size_t colon = location.find(':');
    if (colon == std::string::npos || colon == 0 || location.find_first_of("/?#") < colon) return false;
    return std::all_of(location.begin(), location.begin() + colon, IsSchemeCharacter);
}

}  // namespace

int ParseStatusCode(const std::string& text) {
    if (text.size() != 3 || !std::all_of(text.begin(), text.end(), IsDigit)) return 0;
    int code = (text[0] - '0') * 100 + (text[1] - '0') * 10 + (text[2] - '0');
    return code >= 100 && code <= 599 ? code : 0;
}

int64_t ParseContentLength(const std::string& text) {
    if (text.empty() || text.size() > 18 || !std::all_of(text.begin(), text.end(), IsDigit)) return -1;
    int64_t value = 0;
    for (char c : text) value = value * 10 + (c - '0');
    return value;
}

std::string RangeValidator(const std::string& etag, const std::string& lastModified) {
    if (IsEntityTag(etag)) return etag;
    bool usable = !lastModified.empty() && lastModified.size() <= 64 &&
                  std::none_of(lastModified.begin(), lastModified.end(), IsControl);
    return usable ? lastModified : std::string();
}

std::string RedirectTarget(const std::string& current, const std::string& location) {
    std::string target = location.substr(0, location.find('#'));
    if (target.empty() || target.size() > kLongestAddress ||
        std::any_of(target.begin(), target.end(), [](char c) { return IsControl(c) || c == ' '; }))
        return {};
    if (HasScheme(target)) return target;
    size_t schemeEnd = current.find("://");
    if (schemeEnd == std::string::npos) return {};
    if (target.compare(0, 2, "//") == 0) return current.substr(0, schemeEnd + 1) + target;
    size_t pathStart = current.find('/', schemeEnd + 3);
    std::string origin = current.substr(0, pathStart);
    if (target[0] == '/') return origin + target;
    // Relative to the folder of the current path, its query left behind.
    std::string path = pathStart == std::string::npos ? "/" : current.substr(pathStart);
    path = path.substr(0, path.find_first_of("?#"));
    return origin + path.substr(0, path.rfind('/') + 1) + target;
}

}  // namespace platform
