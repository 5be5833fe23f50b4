// Addresses as they go out to a server: the same bytes on every machine, whatever its code page.
// Part of text_test, which also runs under an English locale.
#include "platform/web_address.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using platform::Address;
using platform::ParseAddress;
using platform::UriFromIri;
using platform::UriFromUtf8;

// Raw characters beyond ASCII become %XX for each UTF-8 byte, while a percent sign already there
// passes through; escaping it again would turn %20 into %2520. A surrogate without its partner has
// no UTF-8 form, so the whole address is refused.
TEST(UriFromIri, EscapesEachCharacterBeyondAsciiAsItsUtf8BytesAndNothingElse) {
    struct Case {
        const char* what;
        std::wstring iri;
        bool ok;
        std::string uri;
    } cases[] = {
        {"empty", L"", true, ""},
        {"ASCII as it is, space and reserved characters too", L"/pkg/a b.zip?v=1&x=%;#", true, "/pkg/a b.zip?v=1&x=%;#"},
        {"escapes kept, never escaped again", L"/pkg/%E6%9B%B4%20x.zip", true, "/pkg/%E6%9B%B4%20x.zip"},
        {"Chinese", L"/pkg/更新包.zip", true, "/pkg/%E6%9B%B4%E6%96%B0%E5%8C%85.zip"},
        {"Chinese in the query", L"/s?q=影视", true, "/s?q=%E5%BD%B1%E8%A7%86"},
        {"escaped and raw side by side", L"/a%20更", true, "/a%20%E6%9B%B4"},
        {"two UTF-8 bytes", L"/caf\x00E9", true, "/caf%C3%A9"},
        {"Thai, outside code page 936", L"/\x0E2D.zip", true, "/%E0%B8%AD.zip"},
        {"beyond the BMP, a surrogate pair", L"/\xD83D\xDE00.zip", true, "/%F0%9F%98%80.zip"},
        {"a lone high surrogate", L"/\xD83D.zip", false, ""},
        {"a lone low surrogate", L"/\xDE00", false, ""},
        {"a pair the wrong way round", L"/\xDE00\xD83D", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The old content shows that the result replaces the string instead of being added to it,
        // and that a refusal empties it.
        std::string uri = "left over";
        EXPECT_EQ(UriFromIri(c.iri, uri), c.ok);
        EXPECT_EQ(uri, c.uri);
    }
}

// The refused rows are each malformed in their own way: C0 AF would decode to '/' (0x2F) in two
// bytes where one is enough, ED A0 80 to the surrogate U+D800, and F4 90 80 80 to U+110000, one
// past the last code point. The "a" after \x80 is a literal of its own because it is a hex digit
// and would join the escape.
TEST(UriFromUtf8, ReadsALocationAsUtf8AndRefusesBytesThatAreNot) {
    struct Case {
        const char* what;
        std::string bytes;
        bool ok;
        std::string uri;
    } cases[] = {
        {"empty", "", true, ""},
        {"ASCII with escapes", "/pkg/%E6%9B%B4.zip?a=b", true, "/pkg/%E6%9B%B4.zip?a=b"},
        {"absolute, raw Chinese", "http://h:1/pkg/\xE6\x9B\xB4\xE6\x96\xB0.zip", true,
         "http://h:1/pkg/%E6%9B%B4%E6%96%B0.zip"},
        {"raw, beyond the BMP", "/\xF0\x9F\x98\x80" "a", true, "/%F0%9F%98%80a"},
        {"code page 936 bytes", "/pkg/\xB8\xFC\xD0\xC2.zip", false, ""},
        {"a lead byte cut off", "/\xE6\x9B", false, ""},
        {"a lone continuation byte", "/\x80" "a", false, ""},
        {"an overlong '/'", "/\xC0\xAF", false, ""},
        {"an encoded surrogate", "/\xED\xA0\x80", false, ""},
        {"past U+10FFFF", "/\xF4\x90\x80\x80", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string uri = "left over";
        EXPECT_EQ(UriFromUtf8(c.bytes, uri), c.ok);
        EXPECT_EQ(uri, c.uri);
    }
}

// The manifest's addresses are code page 936 text: their HTTP object goes out escaped, an FTP
// path (FTP has no escapes) as it is.
TEST(ParseAddress, SendsAnHttpObjectAsAUriAndAnFtpPathAsItIs) {
    // Where the address names no port, the expected one follows from the scheme: 80, 443 or 21. An
    // HTTP address without a path asks for "/", while an FTP path loses its leading slash. In the
    // cut-off row, 0xB0 opens a two-byte character that the dot cannot complete.
    struct Case {
        const char* url;
        bool ok;
        const char* host;
        INTERNET_PORT port;
        bool ftp, secure;
        const char* object;
    } cases[] = {
        {"http://127.0.0.1:8970/pkg/更新包.zip?v=影", true, "127.0.0.1", 8970, false, false,
         "/pkg/%E6%9B%B4%E6%96%B0%E5%8C%85.zip?v=%E5%BD%B1"},
        {"https://portal.example/pkg/%E6%9B%B4.zip", true, "portal.example", 443, false, true, "/pkg/%E6%9B%B4.zip"},
        {"http://portal.example", true, "portal.example", 80, false, false, "/"},
        {"ftp://portal.example/pub/更新.zip", true, "portal.example", 21, true, false, "pub/更新.zip"},
        {"http://portal.example/pkg/\xB0.zip", false, "", 0, false, false, ""},  // a cut-off character
        {"file:///C:/x.zip", false, "", 0, false, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        Address a;
        ASSERT_EQ(ParseAddress(c.url, a), c.ok);
        // For a refused address only the return value is checked; the remaining columns of those
        // rows are fillers.
        if (!c.ok) continue;
        EXPECT_EQ(a.host, c.host);
        EXPECT_EQ(a.port, c.port);
        EXPECT_EQ(a.ftp, c.ftp);
        EXPECT_EQ(a.secure, c.secure);
        EXPECT_EQ(a.object, c.object);
    }
}

}  // namespace
