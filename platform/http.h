// One HTTP GET that never uses or fills a cache and never outlives its deadline.
#pragma once
#include <string>

namespace platform {

struct HttpResult {
    bool ok = false;   // a response arrived in full before the deadline
    int status = 0;    // its status code; the body is kept whatever it is
    std::string body;
};

// The request runs on a worker thread: WinINet cannot be relied on to give up on a server that
// accepts and never answers, so the caller stops waiting at the deadline and the request
// counts as failed.
HttpResult HttpGet(const std::string& url, unsigned deadlineMs);

}  // namespace platform
