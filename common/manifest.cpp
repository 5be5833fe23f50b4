#include "common/manifest.h"

#include "platform/http.h"

namespace common {
namespace {
// Long enough for a loopback or LAN portal; short enough that a dead one cannot hold up the start.
constexpr unsigned kFetchDeadlineMs = 3000;
// A one-line record needs a few hundred bytes; anything far longer is no manifest of ours.
constexpr size_t kLargestManifest = 64 * 1024;
}  // namespace

size_t FetchManifest(const std::string& baseUrl, Manifest& manifest) {
    platform::HttpResult response = platform::HttpGet(baseUrl + "/update.txt", kFetchDeadlineMs, kLargestManifest);
    const std::string& body = response.ok ? response.body : std::string();
    manifest.text = body.substr(0, body.find('\0'));
    manifest.fields = SplitManifest(manifest.text);
    return manifest.fields.size();
}

}  // namespace common
