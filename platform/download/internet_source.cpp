#include "internet_source.h"

#include <algorithm>

#include "content_range.h"
#include "platform/http_fields.h"
#include "platform/internet_handle.h"
#include "platform/text.h"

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

// A Retry-After beyond this is as good as this; the task caps its pauses far below it anyway.
constexpr int64_t kLongestAsked = 24 * 60 * 60;

Opened Failure(DWORD error, bool lasting = false) {
    Opened o;
    o.error = error ? error : ERROR_INTERNET_INTERNAL_ERROR;
    o.lasting = lasting;
    return o;
}

// Errors of a request that no answer came to and that asking again cannot mend: the server's
// certificate is refused, or the address cannot be asked at all.
bool NeverPasses(DWORD error) {
    switch (error) {
    case ERROR_INTERNET_SEC_CERT_DATE_INVALID:
    case ERROR_INTERNET_SEC_CERT_CN_INVALID:
    case ERROR_INTERNET_INVALID_CA:
    case ERROR_INTERNET_SEC_CERT_ERRORS:
    case ERROR_INTERNET_SEC_CERT_NO_REV:
    case ERROR_INTERNET_SEC_CERT_REV_FAILED:
    case ERROR_INTERNET_SEC_CERT_REVOKED:
    case ERROR_INTERNET_SEC_INVALID_CERT:
    case ERROR_INTERNET_INVALID_URL:
    case ERROR_INTERNET_UNRECOGNIZED_SCHEME:
        return true;
    default:
        return false;
    }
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
                int64_t last, const std::string& validator) {
    std::string headers = "Range: bytes=" + std::to_string(from) + "-" +
                          (last >= 0 ? std::to_string(last) : std::string()) + "\r\n";
    if (!validator.empty()) headers += "If-Range: " + validator + "\r\n";
    HttpAnswer answer = SendGet(session, address, headers, timeouts);
    if (!answer.request) return Failure(answer.error, answer.lasting || NeverPasses(answer.error));

    ContentRange part;
    bool hasPart = ParseContentRange(answer.Field(HTTP_QUERY_CONTENT_RANGE), part);
    Opened o;
    const std::string date = answer.Field(HTTP_QUERY_DATE);
    o.validator = platform::RangeValidator(answer.Field(HTTP_QUERY_ETAG), answer.Field(HTTP_QUERY_LAST_MODIFIED), date);
    if (answer.status == 206 && hasPart && part.first >= 0) {
        o.firstByte = part.first;
        o.endByte = part.last + 1;
        o.total = part.total;
        o.ranged = true;
    } else if (answer.status == 200) {
        // The server sends the whole file from byte 0.
        o.total = platform::ParseContentLength(answer.Field(HTTP_QUERY_CONTENT_LENGTH));
        o.endByte = o.total;
    } else if (answer.status == 416 && hasPart && part.total == 0 && from == 0) {
        o.total = o.endByte = 0;  // an empty file has no byte 0 to start from
        o.ranged = true;
    } else {
        // A server error, a time-out or too many requests may pass; any other answer stays.
        const bool passing = answer.status >= 500 || answer.status == 408 || answer.status == 429;
        Opened failed = Failure(static_cast<DWORD>(answer.status), !passing);
        int64_t asked = platform::RetryAfterSeconds(answer.Field(HTTP_QUERY_RETRY_AFTER), date);
        if (passing && asked >= 0) failed.retryAfterMs = std::min<int64_t>(asked, kLongestAsked) * 1000;
        return failed;
    }
    o.stream = std::make_unique<InternetStream>(std::move(answer.connection), std::move(answer.request));
    return o;
}

Opened OpenFtp(HINTERNET session, const Address& address, const Timeouts& timeouts,
               const std::string& user, const std::string& password) {
    bool ownAccount = !address.user.empty();
    UniqueInternet connection(InternetConnectW(
        session, WideFromAnsi(address.host).c_str(), address.port, WideFromAnsi(ownAccount ? address.user : user).c_str(),
        WideFromAnsi(ownAccount ? address.password : password).c_str(), INTERNET_SERVICE_FTP, INTERNET_FLAG_PASSIVE, 0));
    if (!connection) {
        DWORD error = GetLastError();
        return Failure(error, error == ERROR_INTERNET_LOGIN_FAILURE);
    }
    SetTimeouts(connection.get(), timeouts);
    // Always image mode: a file saved to disk must arrive byte for byte.
    UniqueInternet file(FtpOpenFileW(connection.get(), WideFromAnsi(address.object).c_str(), GENERIC_READ,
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
