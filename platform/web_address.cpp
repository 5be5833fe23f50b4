/*
 * Turns addresses into the parts and the ASCII form that WinINet calls take. ParseAddress decodes
 * the text to UTF-16, lets InternetCrackUrlW split it, and passes an http or https path and query
 * through UriFromIri, while an FTP path skips that step. UriFromIri and UriFromUtf8 both reject
 * malformed text first, because EscapeBeyondAscii escapes bytes without checking them.
 */
#include "platform/web_address.h"

#include <iterator>

#include "platform/text.h"

namespace platform {
namespace {

// Valid UTF-8, percent-encoded byte by byte past ASCII.
std::string EscapeBeyondAscii(std::string_view utf8) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string uri;
    for (char c : utf8) {
        // Plain char may be signed: byte 0xC3 would then be negative, pass the ASCII test and go
        // out unescaped.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80) {
            uri += c;
        } else {
            // U+00E9 arrives as the bytes C3 A9 and leaves as "%C3%A9".
            uri += '%';
            uri += kHex[byte >> 4];
            uri += kHex[byte & 0xF];
        }
    }
    return uri;
}

}  // namespace

bool UriFromIri(std::wstring_view iri, std::string& uri) {
    uri.clear();
    if (iri.empty()) return true;
    const int length = static_cast<int>(iri.size());
    // The flag makes a lone surrogate fail here instead of turning into U+FFFD.
    const int n = WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, iri.data(), length, nullptr, 0, nullptr, nullptr);
    if (n <= 0) return false;
    std::string utf8(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, iri.data(), length, utf8.data(), n, nullptr, nullptr);
    uri = EscapeBeyondAscii(utf8);
    return true;
}

bool UriFromUtf8(std::string_view bytes, std::string& uri) {
    uri.clear();
    const int length = static_cast<int>(bytes.size());
    // Only the verdict on validity is used; the bytes themselves are escaped, with no round trip
    // through UTF-16.
    if (!bytes.empty() && MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, bytes.data(), length, nullptr, 0) <= 0)
        return false;
    uri = EscapeBeyondAscii(bytes);
    return true;
}

bool ParseAddress(const std::string& url, Address& out) {
    std::wstring wide;
    if (url.empty() || !WideFromAnsi(url, wide)) return false;
    // Each size includes the terminating zero, so a host may have 255 characters; a longer part
    // makes InternetCrackUrlW fail.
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
    if (!InternetCrackUrlW(wide.c_str(), 0, 0, &parts) || !host[0]) return false;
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
        // An FTP path is taken relative to the account's home folder. It is no URI: FTP has no
        // escapes, the file goes by its name as it is.
        a.object = AnsiFromWide(path[0] == L'/' ? path + 1 : path);
        if (a.object.empty()) return false;
    } else if (!UriFromIri(std::wstring(path[0] ? path : L"/") + extra, a.object)) {
        return false;
    }
    // Assigned last, so a failed parse leaves `out` untouched.
    out = a;
    return true;
}

}  // namespace platform
