#include "common/manifest.h"

#include "platform/http.h"

namespace common {
namespace {
// Long enough for a loopback or LAN portal; short enough that a dead one cannot hold up the start.
constexpr unsigned kFetchDeadlineMs = 3000;
// A one-line record needs a few hundred bytes; anything far longer is no manifest of ours.
constexpr size_t kLargestManifest = 64 * 1024;
}  // namespace

ManifestFetch::ManifestFetch(const std::string& baseUrl)
    : request_(baseUrl + "/update.txt", kFetchDeadlineMs, kLargestManifest) {}

size_t ManifestFetch::Into(Manifest& manifest) {
    const platform::HttpResult response = request_.Result();
    const std::string& body = response.ok ? response.body : std::string();
    manifest.text = body.substr(0, body.find('\0'));
    manifest.fields = SplitManifest(manifest.text);
    return manifest.fields.size();
}

size_t FetchManifest(const std::string& baseUrl, Manifest& manifest) {
    return ManifestFetch(baseUrl).Into(manifest);
}

}  // namespace common
