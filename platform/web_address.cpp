#include "platform/web_address.h"

namespace platform {

bool ParseAddress(const std::string& url, Address& out) {
    char host[256] = {}, path[2048] = {}, extra[2048] = {}, user[256] = {}, password[256] = {};
    URL_COMPONENTSA parts{};
    parts.dwStructSize = sizeof parts;
    parts.lpszHostName = host;
    parts.dwHostNameLength = sizeof host;
    parts.lpszUrlPath = path;
    parts.dwUrlPathLength = sizeof path;
    parts.lpszExtraInfo = extra;
    parts.dwExtraInfoLength = sizeof extra;
    parts.lpszUserName = user;
    parts.dwUserNameLength = sizeof user;
    parts.lpszPassword = password;
    parts.dwPasswordLength = sizeof password;
    if (url.empty() || !InternetCrackUrlA(url.c_str(), 0, 0, &parts) || !host[0]) return false;
    Address a;
    switch (parts.nScheme) {
        case INTERNET_SCHEME_HTTP: break;
        case INTERNET_SCHEME_HTTPS: a.secure = true; break;
        case INTERNET_SCHEME_FTP: a.ftp = true; break;
        default: return false;
    }
    a.host = host;
    a.port = parts.nPort;
    a.user = user;
    a.password = password;
    if (a.ftp) {
        // An FTP path is taken relative to the account's home folder.
        a.object = path[0] == '/' ? path + 1 : path;
        if (a.object.empty()) return false;
    } else {
        a.object = std::string(path[0] ? path : "/") + extra;
    }
    out = a;
    return true;
}

}  // namespace platform
