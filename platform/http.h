// One HTTP GET that never uses or fills a cache and never outlives its deadline.
#pragma once
#include <string>

namespace platform {

struct HttpResult {
    bool ok = false;   // a response arrived in full before the deadline and within its size
    int status = 0;    // its status code; the body is kept whatever it is
    std::string body;
};

// The request runs on a worker thread: WinINet cannot be relied on to give up on a server that
// accepts and never answers, so the caller stops waiting at the deadline and the request
// counts as failed. The worker itself stops reading at the deadline too. A body longer than
// `largestBody` bytes counts as a failed request.
HttpResult HttpGet(const std::string& url, unsigned deadlineMs, size_t largestBody);

}  // namespace platform
