#include "platform/web_address.h"

#include <iterator>

#include "platform/text.h"

namespace platform {

bool ParseAddress(const std::string& url, Address& out) {
    wchar_t host[256] = {}, path[2048] = {}, extra[2048] = {}, user[256] = {}, password[256] = {};
    URL_COMPONENTSW parts{};
    parts.dwStructSize = sizeof parts;
    parts.lpszHostName = host;
    parts.dwHostNameLength = std::size(host);
    parts.lpszUrlPath = path;
    parts.dwUrlPathLength = std::size(path);
    parts.lpszExtraInfo = extra;
    parts.dwExtraInfoLength = std::size(extra);
    parts.lpszUserName = user;
    parts.dwUserNameLength = std::size(user);
    parts.lpszPassword = password;
    parts.dwPasswordLength = std::size(password);
    if (url.empty() || !InternetCrackUrlW(WideFromAnsi(url).c_str(), 0, 0, &parts) || !host[0]) return false;
    Address a;
    switch (parts.nScheme) {
        case INTERNET_SCHEME_HTTP: break;
        case INTERNET_SCHEME_HTTPS: a.secure = true; break;
        case INTERNET_SCHEME_FTP: a.ftp = true; break;
        default: return false;
    }
    a.host = AnsiFromWide(host);
    a.port = parts.nPort;
    a.user = AnsiFromWide(user);
    a.password = AnsiFromWide(password);
    if (a.ftp) {
        // An FTP path is taken relative to the account's home folder.
        a.object = AnsiFromWide(path[0] == L'/' ? path + 1 : path);
        if (a.object.empty()) return false;
    } else {
        a.object = AnsiFromWide(std::wstring(path[0] ? path : L"/") + extra);
    }
    out = a;
    return true;
}

}  // namespace platform
