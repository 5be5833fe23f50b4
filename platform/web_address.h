// Web and FTP addresses split into what WinINet's connect and request calls take.
#pragma once
#include <windows.h>
#include <wininet.h>

#include <string>
#include <string_view>

namespace platform {

struct Address {
    bool ftp = false;
    bool secure = false;
    // object: path and query, for a request; an http(s) one is all ASCII (UriFromIri)
    std::string host, object, user, password;
    INTERNET_PORT port = 0;
};

// Splits an http://, https:// or ftp:// address (code page 936 text); false for anything else,
// and for bytes that are no code page 936 text.
bool ParseAddress(const std::string& url, Address& out);

// An address as it goes out on every machine (RFC 3987 §3.1, an IRI mapped to a URI): each
// character outside ASCII as its UTF-8 bytes, each of them "%XX"; ASCII, "%XX" escapes included,
// stays as it is. False for what is no text (a lone surrogate). WinINet, given anything else,
// picks the bytes it sends by the machine's code page.
bool UriFromIri(std::wstring_view iri, std::string& uri);

// The same for an address in bytes from a server, a Location: read as UTF-8. False for bytes that
// are not UTF-8 (another encoding, overlong forms, surrogates): no one reading of them is right.
bool UriFromUtf8(std::string_view bytes, std::string& uri);

}  // namespace platform
