// The update manifest's record and its fields: pure text work, shared by the programs and the
// parser fuzz targets (the fetch itself is in manifest.h).
#pragma once
#include <cstddef>
#include <string>
#include <vector>

namespace common {

struct Manifest {
    std::string text;                  // the body as fetched, up to its first zero byte
    std::vector<std::string> fields;   // fields[0] is field 1
};

// Splits at single-byte "|" only: the trail byte of a double-byte character never splits.
// An empty text gives no field; a trailing "|" adds none; nothing is trimmed.
std::vector<std::string> SplitManifest(const std::string& text);

// A manifest too short for what a program needs counts as one that yields no field.
bool HasField(const Manifest& manifest, size_t position);
const std::string& Field(const Manifest& manifest, size_t position);

// Field 3 as the package address, without surrounding spaces and line ends. False when there is
// no field 3, nothing is left of it, or a control character remains inside: such an address could
// only smuggle something into the request.
bool PackageAddress(const Manifest& manifest, std::string& address);

}  // namespace common
