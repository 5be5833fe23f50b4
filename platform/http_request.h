// One GET as every part of the programs makes it: never from or into a cache, no cookies, no
// authentication answered whoever asks for it, and redirects followed by hand, only from http
// to http or https and from https to https, and only a few times.
#pragma once
#include <windows.h>

#include <string>

#include "platform/internet_handle.h"
#include "platform/web_address.h"

namespace platform {

struct Timeouts {
    DWORD connectMs, sendMs, receiveMs;
};

// Sets every time-out of a WinINet handle.
void SetTimeouts(HINTERNET handle, const Timeouts& timeouts);

// Redirects followed for one request before it fails.
constexpr int kMostRedirects = 5;

struct HttpAnswer {
    UniqueInternet connection;  // declared first: the request handle is closed before it
    UniqueInternet request;     // null when no answer came
    int status = 0;
    DWORD error = 0;            // why no answer came: a Win32 or WinINet error
    bool lasting = false;       // asking again will not help (a refused redirect)

    // A header field of the answer, or empty.
    std::string Field(DWORD query) const;
};

// Sends a GET for `address` with the extra `headers` ("Name: value\r\n" lines), following
// redirects as above; a refused redirect is ERROR_HTTP_REDIRECT_FAILED.
HttpAnswer SendGet(HINTERNET session, const Address& address, const std::string& headers,
                   const Timeouts& timeouts);

}  // namespace platform
