// The update manifest ("/update.txt" on the portal server): one record of "|"-separated fields.
#pragma once
#include <string>

#include "common/manifest_fields.h"

namespace common {

// GETs base URL + "/update.txt" without any cache; a failed request counts as an empty body.
// Returns the number of fields.
size_t FetchManifest(const std::string& baseUrl, Manifest& manifest);

// The number a version text stands for, read the way atof reads it; no number is 0.
double VersionNumber(const std::string& text);
bool IsNewerVersion(const std::string& serverText, const std::string& localText);

}  // namespace common
