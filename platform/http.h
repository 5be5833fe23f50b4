// One HTTP GET that never uses or fills a cache and never outlives its deadline.
#pragma once
#include <chrono>
#include <memory>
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

// HttpGet split in two: the request goes out when this is made and its answer is taken later,
// so that the caller can do other work meanwhile. The deadline counts from the start.
class HttpGetInFlight {
public:
    HttpGetInFlight(const std::string& url, unsigned deadlineMs, size_t largestBody);
    // Waits for the answer until the deadline; an answer taken once is not there a second time.
    HttpResult Result();

private:
    struct Pending;
    std::shared_ptr<Pending> pending_;
    std::chrono::steady_clock::time_point deadline_;
};

}  // namespace platform
