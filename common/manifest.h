// The update manifest ("/update.txt" on the portal server): one record of "|"-separated fields.
#pragma once
#include <string>

#include "common/manifest_fields.h"
#include "common/version_number.h"

namespace common {

// GETs base URL + "/update.txt" without any cache; a failed request counts as an empty body.
// Returns the number of fields.
size_t FetchManifest(const std::string& baseUrl, Manifest& manifest);

}  // namespace common
