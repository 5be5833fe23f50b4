#include "platform/http_request.h"

#include <wininet.h>

#include "platform/http_fields.h"
#include "platform/text.h"

namespace platform {
namespace {

bool IsRedirect(int status) {
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

std::string UrlOf(const Address& a) {
    std::string port = ":" + std::to_string(a.port);
    return std::string(a.secure ? "https://" : "http://") + a.host + port + a.object;
}

// One request to one address, no redirect followed.
HttpAnswer SendOnce(HINTERNET session, const Address& address, const std::string& headers,
                    const Timeouts& timeouts) {
    HttpAnswer answer;
    answer.connection.reset(InternetConnectW(session, WideFromAnsi(address.host).c_str(), address.port, nullptr,
                                             nullptr, INTERNET_SERVICE_HTTP, 0, 0));
    if (!answer.connection) {
        answer.error = GetLastError();
        return answer;
    }
    // An NTLM or Negotiate challenge would otherwise be answered with the user's own logon, to
    // whichever host a package address or a redirect names.
    DWORD flags = INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE | INTERNET_FLAG_PRAGMA_NOCACHE |
                  INTERNET_FLAG_NO_UI | INTERNET_FLAG_NO_COOKIES | INTERNET_FLAG_NO_AUTH |
                  INTERNET_FLAG_NO_AUTO_REDIRECT;
    if (address.secure) flags |= INTERNET_FLAG_SECURE;
    answer.request.reset(HttpOpenRequestW(answer.connection.get(), L"GET", WideFromAnsi(address.object).c_str(),
                                          nullptr, nullptr, nullptr, flags, 0));
    if (!answer.request) {
        answer.error = GetLastError();
        return answer;
    }
    // Honoured on the request handle (not on the session) for the send and the first answer.
    SetTimeouts(answer.request.get(), timeouts);
    if (!HttpSendRequestA(answer.request.get(), headers.empty() ? nullptr : headers.c_str(),
                          static_cast<DWORD>(headers.size()), nullptr, 0)) {
        answer.error = GetLastError();
        answer.request.reset();
        return answer;
    }
    answer.status = ParseStatusCode(answer.Field(HTTP_QUERY_STATUS_CODE));
    return answer;
}

}  // namespace

void SetTimeouts(HINTERNET handle, const Timeouts& t) {
    DWORD connect = t.connectMs, send = t.sendMs, receive = t.receiveMs;
    InternetSetOptionA(handle, INTERNET_OPTION_CONNECT_TIMEOUT, &connect, sizeof connect);
    InternetSetOptionA(handle, INTERNET_OPTION_SEND_TIMEOUT, &send, sizeof send);
    InternetSetOptionA(handle, INTERNET_OPTION_RECEIVE_TIMEOUT, &receive, sizeof receive);
    InternetSetOptionA(handle, INTERNET_OPTION_DATA_RECEIVE_TIMEOUT, &receive, sizeof receive);
    InternetSetOptionA(handle, INTERNET_OPTION_DATA_SEND_TIMEOUT, &send, sizeof send);
}

std::string HttpAnswer::Field(DWORD query) const {
    char text[1024];
    DWORD size = sizeof text;
    if (!request || !HttpQueryInfoA(request.get(), query, text, &size, nullptr)) return {};
    return std::string(text, size);
}

HttpAnswer SendGet(HINTERNET session, const Address& address, const std::string& headers,
                   const Timeouts& timeouts) {
    Address current = address;
    for (int hop = 0;; ++hop) {
        HttpAnswer answer = SendOnce(session, current, headers, timeouts);
        if (!answer.request || !IsRedirect(answer.status)) return answer;
        Address next;
        // The Location's bytes as UTF-8, escaped as the manifest's addresses are: never read by
        // the machine's code page. Bytes that are not UTF-8 lead nowhere.
        std::string location, target;
        if (UriFromUtf8(answer.Field(HTTP_QUERY_LOCATION), location)) target = RedirectTarget(UrlOf(current), location);
        // Never to another scheme, and never from an encrypted address to a plain one.
        bool allowed = hop < kMostRedirects && !target.empty() && ParseAddress(target, next) && !next.ftp &&
                       (next.secure || !current.secure);
        if (!allowed) {
            HttpAnswer refused;
            refused.error = ERROR_HTTP_REDIRECT_FAILED;
            refused.lasting = true;
            return refused;
        }
        current = next;
    }
}

}  // namespace platform
