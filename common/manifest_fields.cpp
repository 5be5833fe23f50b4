/*
 * Cuts a text into fields in one pass over its bytes and reads them back by positions counted from
 * 1. PackageAddress asks HasField before it calls Field, an order every caller needs, since Field
 * throws for a position that is not there.
 */
#include "common/manifest_fields.h"

#include <algorithm>

namespace common {

std::vector<std::string> SplitManifest(const std::string& text) {
    std::vector<std::string> fields;
    std::string current;
    for (size_t i = 0; i < text.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        // A byte from 0x80 up takes the next one along unread, so 0x81 0x7C stays one character
        // although 0x7C is "|".
        if (c >= 0x80 && i + 1 < text.size()) {
            current += text[i];
            current += text[++i];
        } else if (c == '|') {
            fields.push_back(std::move(current));
            current.clear();
        } else {
            current += text[i];
        }
    }
    // Only an empty remainder is dropped: "a||b|" gives "a", "" and "b".
    if (!current.empty()) fields.push_back(std::move(current));
    return fields;
}

bool HasField(const Manifest& manifest, size_t position) {
    return position >= 1 && position <= manifest.fields.size();
}

const std::string& Field(const Manifest& manifest, size_t position) {
    return manifest.fields.at(position - 1);
}

bool PackageAddress(const Manifest& manifest, std::string& address) {
    if (!HasField(manifest, 3)) return false;
    const std::string& field = Field(manifest, 3);
    const char* const kSurrounding = " \r\n";
    size_t first = field.find_first_not_of(kSurrounding);
    if (first == std::string::npos) return false;
    std::string trimmed = field.substr(first, field.find_last_not_of(kSurrounding) - first + 1);
    // No byte of a double-byte character is below 0x40, nor 0x7F: bytes can be judged alone.
    auto isControl = [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; };
    if (std::any_of(trimmed.begin(), trimmed.end(), isControl)) return false;
    address = std::move(trimmed);
    return true;
}

}  // namespace common
