/*
 * Cuts the text at its commas and turns each piece into 32 bytes, giving up the whole list at the
 * first bad piece.
 */
#include "platform/key_pins.h"

namespace platform {
namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool ParseKeyPin(const std::string& text, size_t at, size_t length, KeyPin& pin) {
    // Keeps the indexing below inside the piece. An empty piece, such as the one after a trailing
    // comma, has length 0 and fails here.
    if (length != 2 * pin.size()) return false;
    for (size_t i = 0; i < pin.size(); ++i) {
        const int high = HexDigit(text[at + 2 * i]), low = HexDigit(text[at + 2 * i + 1]);
        if (high < 0 || low < 0) return false;
        // The first digit is the high half: "a3" gives 10 << 4 | 3, which is 163.
        pin[i] = static_cast<unsigned char>(high << 4 | low);
    }
    return true;
}

}  // namespace

std::optional<std::vector<KeyPin>> ParseKeyPins(const std::string& text) {
    std::vector<KeyPin> pins;
    if (text.empty()) return pins;
    for (size_t at = 0;;) {
        const size_t comma = text.find(',', at);
        const size_t end = comma == std::string::npos ? text.size() : comma;
        KeyPin pin;
        if (!ParseKeyPin(text, at, end - at, pin)) return std::nullopt;
        pins.push_back(pin);
        if (comma == std::string::npos) return pins;
        at = comma + 1;
    }
}

}  // namespace platform
