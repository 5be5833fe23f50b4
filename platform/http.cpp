#include "http.h"

#include <windows.h>
#include <wininet.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/internet_handle.h"
#include "platform/web_address.h"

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
    UniqueInternet connection(InternetConnectA(session.get(), address.host.c_str(), address.port, nullptr, nullptr,
                                               INTERNET_SERVICE_HTTP, 0, 0));
    if (!connection) return result;
    DWORD flags = INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE | INTERNET_FLAG_PRAGMA_NOCACHE |
                  INTERNET_FLAG_NO_UI | INTERNET_FLAG_NO_COOKIES;
    if (address.secure) flags |= INTERNET_FLAG_SECURE;
    UniqueInternet request(HttpOpenRequestA(connection.get(), "GET", address.object.c_str(), nullptr,
                                            nullptr, nullptr, flags, 0));
    if (!request) return result;
    // Set on the request handle, where it is honoured; lets the worker end on its own too.
    DWORD timeout = timeoutMs;
    InternetSetOptionA(request.get(), INTERNET_OPTION_RECEIVE_TIMEOUT, &timeout, sizeof timeout);
    InternetSetOptionA(request.get(), INTERNET_OPTION_SEND_TIMEOUT, &timeout, sizeof timeout);
    InternetSetOptionA(request.get(), INTERNET_OPTION_CONNECT_TIMEOUT, &timeout, sizeof timeout);
    if (!HttpSendRequestA(request.get(), nullptr, 0, nullptr, 0)) return result;

    DWORD status = 0, size = sizeof status;
    HttpQueryInfoA(request.get(), HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &status, &size, nullptr);
    result.status = static_cast<int>(status);
    // Read as it arrives, so that neither a body without end nor one trickling in slowly can
    // keep this thread reading, or growing its buffer, past the deadline.
    char buffer[16384];
    for (;;) {
        DWORD ready = 0, got = 0;
        if (!InternetQueryDataAvailable(request.get(), &ready, 0, 0)) return HttpResult{};
        if (ready == 0) break;
        if (!InternetReadFile(request.get(), buffer, std::min<DWORD>(ready, sizeof buffer), &got)) return HttpResult{};
        if (got == 0) break;
        if (got > largestBody - result.body.size() || Clock::now() >= deadline) return HttpResult{};
        result.body.append(buffer, got);
    }
    result.ok = true;
    return result;
}

struct Pending {
    std::mutex lock;
    std::condition_variable done;
    bool finished = false;
    HttpResult result;
};

}  // namespace

HttpResult HttpGet(const std::string& url, unsigned deadlineMs, size_t largestBody) {
    auto pending = std::make_shared<Pending>();
    // The worker owns a share of the state, so a request abandoned at the deadline can still
    // finish (or stay stuck) without touching freed memory.
    std::thread([pending, url, deadlineMs, largestBody] {
        HttpResult r = Fetch(url, deadlineMs, largestBody);
        std::lock_guard<std::mutex> guard(pending->lock);
        pending->result = std::move(r);
        pending->finished = true;
        pending->done.notify_all();
    }).detach();
    std::unique_lock<std::mutex> guard(pending->lock);
    if (!pending->done.wait_for(guard, std::chrono::milliseconds(deadlineMs),
                                [&] { return pending->finished; }))
        return HttpResult{};
    return std::move(pending->result);
}

}  // namespace platform
