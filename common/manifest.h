// The update manifest ("/update.txt" on the portal server): one record of "|"-separated fields.
#pragma once
#include <string>

#include "common/manifest_fields.h"
#include "common/version_number.h"
#include "platform/http.h"

namespace common {

// GETs base URL + "/update.txt" without any cache; a failed request counts as an empty body.
// Returns the number of fields.
size_t FetchManifest(const std::string& baseUrl, Manifest& manifest);

// FetchManifest split in two: the request goes out when this is made, within the same deadline
// counted from then, and `Into` takes the answer when the caller needs it.
class ManifestFetch {
public:
    explicit ManifestFetch(const std::string& baseUrl);
    // As FetchManifest; once only.
    size_t Into(Manifest& manifest);

private:
    platform::HttpGetInFlight request_;
};

}  // namespace common
