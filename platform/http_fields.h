// Header fields of an HTTP answer, read strictly: whatever a server sends is outside input.
#pragma once
#include <cstdint>
#include <string>

namespace platform {

// The status line's code: exactly three digits, 100 to 599; 0 otherwise.
int ParseStatusCode(const std::string& text);

// A Content-Length: decimal digits only, without sign or spaces, that fit in 63 bits; -1 otherwise.
int64_t ParseContentLength(const std::string& text);

// What a later request may name in If-Range to get the same file again: a strong ETag, else
// the Last-Modified date (a weak ETag never matches a range). Empty when neither is usable.
std::string RangeValidator(const std::string& etag, const std::string& lastModified);

// Where a redirect's Location leads from `current`, an absolute http:// or https:// address:
// absolute, scheme-relative ("//host/x"), rooted ("/x") and relative ("x") forms, without the
// fragment. Empty for what no address can be made of (empty, control characters, too long).
// Which scheme may be followed is the caller's decision, made on the parsed result.
std::string RedirectTarget(const std::string& current, const std::string& location);

}  // namespace platform
