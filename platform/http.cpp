#include "http.h"

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/http_request.h"

namespace platform {
namespace {

using Clock = std::chrono::steady_clock;

HttpResult Fetch(const std::string& url, unsigned timeoutMs, size_t largestBody) {
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    HttpResult result;
    Address address;
    if (!ParseAddress(url, address) || address.ftp) return result;

    UniqueInternet session(InternetOpenA("Lumora", INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0));
    if (!session) return result;
    // The deadline as every time-out, so that the worker ends on its own too.
    HttpAnswer answer = SendGet(session.get(), address, {}, Timeouts{timeoutMs, timeoutMs, timeoutMs});
    if (!answer.request) return result;
    result.status = answer.status;
    // Read as it arrives, so that neither a body without end nor one trickling in slowly can
    // keep this thread reading, or growing its buffer, past the deadline.
    char buffer[16384];
    for (;;) {
        DWORD ready = 0, got = 0;
        if (!InternetQueryDataAvailable(answer.request.get(), &ready, 0, 0)) return HttpResult{};
        if (ready == 0) break;
        if (!InternetReadFile(answer.request.get(), buffer, std::min<DWORD>(ready, sizeof buffer), &got)) return HttpResult{};
        if (got == 0) break;
        if (got > largestBody - result.body.size() || Clock::now() >= deadline) return HttpResult{};
        result.body.append(buffer, got);
    }
    result.ok = true;
    return result;
}

}  // namespace

struct HttpGetInFlight::Pending {
    std::mutex lock;
    std::condition_variable done;
    bool finished = false;
    HttpResult result;
};

HttpGetInFlight::HttpGetInFlight(const std::string& url, unsigned deadlineMs, size_t largestBody)
    : pending_(std::make_shared<Pending>()),
      deadline_(Clock::now() + std::chrono::milliseconds(deadlineMs)) {
    // The worker owns a share of the state, so a request abandoned at the deadline can still
    // finish (or stay stuck) without touching freed memory.
    std::thread([pending = pending_, url, deadlineMs, largestBody] {
        HttpResult r = Fetch(url, deadlineMs, largestBody);
        std::lock_guard<std::mutex> guard(pending->lock);
        pending->result = std::move(r);
        pending->finished = true;
        pending->done.notify_all();
    }).detach();
}

HttpResult HttpGetInFlight::Result() {
    std::unique_lock<std::mutex> guard(pending_->lock);
    if (!pending_->done.wait_until(guard, deadline_, [this] { return pending_->finished; }))
        return HttpResult{};
    return std::move(pending_->result);
}

HttpResult HttpGet(const std::string& url, unsigned deadlineMs, size_t largestBody) {
    return HttpGetInFlight(url, deadlineMs, largestBody).Result();
}

}  // namespace platform
