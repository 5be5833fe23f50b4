// Web and FTP addresses split into what WinINet's connect and request calls take.
#pragma once
#include <windows.h>
#include <wininet.h>

#include <string>

namespace platform {

struct Address {
    bool ftp = false;
    bool secure = false;
    std::string host, object, user, password;  // object: path and query, for a request
    INTERNET_PORT port = 0;
};

// Splits an http://, https:// or ftp:// address; false for anything else.
bool ParseAddress(const std::string& url, Address& out);

}  // namespace platform
