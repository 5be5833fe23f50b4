// The Content-Range header of a partial response.
#pragma once
#include <cstdint>
#include <string>

namespace platform::download {

struct ContentRange {
    int64_t first = -1;  // -1 for "bytes */total"
    int64_t last = -1;
    int64_t total = -1;  // -1 when the server does not know ("/*")
};

// Reads "bytes first-last/total", "bytes first-last/*" or "bytes */total"; false otherwise.
bool ParseContentRange(const std::string& text, ContentRange& out);

}  // namespace platform::download
