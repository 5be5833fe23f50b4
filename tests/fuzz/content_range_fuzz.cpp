// Content-Range headers as any server might send them.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/download/content_range.h"
#include "tests/fuzz/fuzz_check.h"

namespace {

using platform::download::ContentRange;

std::string Written(const ContentRange& r) {
    std::string range = r.first < 0 ? "*" : std::to_string(r.first) + "-" + std::to_string(r.last);
    return "bytes " + range + "/" + (r.total < 0 ? "*" : std::to_string(r.total));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    ContentRange r;
    if (!platform::download::ParseContentRange(text, r)) return 0;
    if (r.first >= 0) {
        // A range the download can use: in order, and inside the total when one is known.
        FUZZ_CHECK(r.first <= r.last);
        FUZZ_CHECK(r.total == -1 || r.last < r.total);
    } else {
        FUZZ_CHECK(r.first == -1 && r.last == -1 && r.total >= 0);
    }
    // The same range written plainly reads back the same.
    ContentRange again;
    FUZZ_CHECK(platform::download::ParseContentRange(Written(r), again));
    FUZZ_CHECK(again.first == r.first && again.last == r.last && again.total == r.total);
    return 0;
}
