#include "internet_source.h"

#include <algorithm>
#include <cstdlib>

#include "content_range.h"
#include "platform/internet_handle.h"

namespace platform::download {
namespace {

class InternetStream : public ByteStream {
public:
    InternetStream(UniqueInternet connection, UniqueInternet body)
        : connection_(std::move(connection)), body_(std::move(body)) {}

    bool Read(char* buffer, DWORD size, DWORD& got) override {
        // Asking what has arrived first keeps a slow connection from blocking until a whole
        // buffer is full, so a stop is seen between small blocks.
        DWORD ready = 0;
        got = 0;
        if (!InternetQueryDataAvailable(body_.get(), &ready, 0, 0)) return false;
        if (ready == 0) return true;
        return InternetReadFile(body_.get(), buffer, std::min(ready, size), &got) != FALSE;
    }

private:
    UniqueInternet connection_;  // declared first: the body handle is closed before it
    UniqueInternet body_;
};

Opened Failure(DWORD error, bool lasting = false) {
    Opened o;
    o.error = error ? error : ERROR_INTERNET_INTERNAL_ERROR;
    o.lasting = lasting;
    return o;
}

void SetTimeouts(HINTERNET handle, const Timeouts& t) {
    DWORD connect = t.connectMs, send = t.sendMs, receive = t.receiveMs;
    InternetSetOptionA(handle, INTERNET_OPTION_CONNECT_TIMEOUT, &connect, sizeof connect);
    InternetSetOptionA(handle, INTERNET_OPTION_SEND_TIMEOUT, &send, sizeof send);
    InternetSetOptionA(handle, INTERNET_OPTION_RECEIVE_TIMEOUT, &receive, sizeof receive);
    InternetSetOptionA(handle, INTERNET_OPTION_DATA_RECEIVE_TIMEOUT, &receive, sizeof receive);
    InternetSetOptionA(handle, INTERNET_OPTION_DATA_SEND_TIMEOUT, &send, sizeof send);
}

std::string QueryText(HINTERNET request, DWORD info) {
    char text[256];
    DWORD size = sizeof text;
    if (!HttpQueryInfoA(request, info, text, &size, nullptr)) return {};
    return std::string(text, size);
}

int64_t ContentLength(HINTERNET request) {
    std::string text = QueryText(request, HTTP_QUERY_CONTENT_LENGTH);
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) return -1;
    return std::strtoll(text.c_str(), nullptr, 10);
}

// WinINet keeps a small per-server connection limit for the whole process; raise it so the
// task's connections run side by side instead of queueing.
void AllowConnections(DWORD wanted) {
    for (DWORD option : {INTERNET_OPTION_MAX_CONNS_PER_SERVER, INTERNET_OPTION_MAX_CONNS_PER_1_0_SERVER}) {
        DWORD current = 0, size = sizeof current;
        if (InternetQueryOptionA(nullptr, option, &current, &size) && current >= wanted) continue;
        InternetSetOptionA(nullptr, option, &wanted, sizeof wanted);
    }
}

}  // namespace

HINTERNET OpenSession(const Timeouts& timeouts, int connections) {
    AllowConnections(static_cast<DWORD>(connections) + 1);
    HINTERNET session = InternetOpenA("Lumora", INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0);
    if (session) SetTimeouts(session, timeouts);
    return session;
}

Opened OpenHttp(HINTERNET session, const Address& address, const Timeouts& timeouts, int64_t from,
                int64_t last) {
    UniqueInternet connection(InternetConnectA(session, address.host.c_str(), address.port, nullptr,
                                               nullptr, INTERNET_SERVICE_HTTP, 0, 0));
    if (!connection) return Failure(GetLastError());
    DWORD flags = INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE | INTERNET_FLAG_PRAGMA_NOCACHE |
                  INTERNET_FLAG_NO_UI | INTERNET_FLAG_NO_COOKIES;
    if (address.secure) flags |= INTERNET_FLAG_SECURE;
    UniqueInternet request(HttpOpenRequestA(connection.get(), "GET", address.object.c_str(), nullptr,
                                            nullptr, nullptr, flags, 0));
    if (!request) return Failure(GetLastError());
    // Honoured on the request handle (not on the session) for the send and the first answer.
    SetTimeouts(request.get(), timeouts);
    std::string range = "Range: bytes=" + std::to_string(from) + "-" +
                        (last >= 0 ? std::to_string(last) : std::string()) + "\r\n";
    if (!HttpSendRequestA(request.get(), range.c_str(), static_cast<DWORD>(range.size()), nullptr, 0))
        return Failure(GetLastError());

    DWORD status = 0, size = sizeof status;
    HttpQueryInfoA(request.get(), HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &status, &size, nullptr);
    ContentRange part;
    bool hasPart = ParseContentRange(QueryText(request.get(), HTTP_QUERY_CONTENT_RANGE), part);
    Opened o;
    if (status == 206 && hasPart && part.first >= 0) {
        o.firstByte = part.first;
        o.endByte = part.last + 1;
        o.total = part.total;
        o.ranged = true;
    } else if (status == 200) {
        o.total = ContentLength(request.get());  // the server sends the whole file from byte 0
        o.endByte = o.total;
    } else if (status == 416 && hasPart && part.total == 0 && from == 0) {
        o.total = o.endByte = 0;  // an empty file has no byte 0 to start from
        o.ranged = true;
    } else {
        return Failure(status, true);
    }
    o.stream = std::make_unique<InternetStream>(std::move(connection), std::move(request));
    return o;
}

Opened OpenFtp(HINTERNET session, const Address& address, const Timeouts& timeouts,
               const std::string& user, const std::string& password) {
    bool ownAccount = !address.user.empty();
    UniqueInternet connection(InternetConnectA(
        session, address.host.c_str(), address.port, (ownAccount ? address.user : user).c_str(),
        (ownAccount ? address.password : password).c_str(), INTERNET_SERVICE_FTP, INTERNET_FLAG_PASSIVE, 0));
    if (!connection) {
        DWORD error = GetLastError();
        return Failure(error, error == ERROR_INTERNET_LOGIN_FAILURE);
    }
    SetTimeouts(connection.get(), timeouts);
    // Always image mode: a file saved to disk must arrive byte for byte.
    UniqueInternet file(FtpOpenFileA(connection.get(), address.object.c_str(), GENERIC_READ,
                                     FTP_TRANSFER_TYPE_BINARY | INTERNET_FLAG_RELOAD, 0));
    if (!file) {
        DWORD error = GetLastError();
        // The server answered with a refusal (no such file, no access): asking again is useless.
        return Failure(error, error == ERROR_INTERNET_EXTENDED_ERROR);
    }
    Opened o;
    DWORD high = 0;
    SetLastError(NO_ERROR);
    DWORD low = FtpGetFileSize(file.get(), &high);
    int64_t size = (static_cast<int64_t>(high) << 32) | low;
    // Some WinINet builds answer 0 for every file; read to the end instead, which gives the
    // same result for a file that really is empty.
    if ((low != INVALID_FILE_SIZE || GetLastError() == NO_ERROR) && size > 0) o.total = o.endByte = size;
    o.stream = std::make_unique<InternetStream>(std::move(connection), std::move(file));
    return o;
}

}  // namespace platform::download
