// Pins of a publisher's signing key: the SHA-256 of the DER of its certificate's
// SubjectPublicKeyInfo. A name alone can be issued by any trusted CA; a pinned key cannot.
#pragma once
#include <array>
#include <optional>
#include <string>
#include <vector>

namespace platform {

using KeyPin = std::array<unsigned char, 32>;

// The pins written in `text` as 64 hex digits each (either case), joined by commas; an empty
// text pins nothing. Nothing at all when any pin is malformed: a pin that fails to read must
// not turn into "no pin", which would accept every key.
std::optional<std::vector<KeyPin>> ParseKeyPins(const std::string& text);

}  // namespace platform
