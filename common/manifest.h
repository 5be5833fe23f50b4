// The update manifest ("/update.txt" on the portal server): one record of "|"-separated fields.
#pragma once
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

// GETs base URL + "/update.txt" without any cache; a failed request counts as an empty body.
// Returns the number of fields.
size_t FetchManifest(const std::string& baseUrl, Manifest& manifest);

// A manifest too short for what a program needs counts as one that yields no field.
bool HasField(const Manifest& manifest, size_t position);
const std::string& Field(const Manifest& manifest, size_t position);

// Field 3 as the package address, without surrounding spaces and line ends. False when there is
// no field 3, nothing is left of it, or a control character remains inside: such an address could
// only smuggle something into the request.
bool PackageAddress(const Manifest& manifest, std::string& address);

// The number a version text stands for, read the way atof reads it; no number is 0.
double VersionNumber(const std::string& text);
bool IsNewerVersion(const std::string& serverText, const std::string& localText);

}  // namespace common
