// Header fields of an HTTP answer, read strictly: whatever a server sends is outside input.
#pragma once
#include <cstdint>
#include <string>

namespace platform {

// The status line's code: exactly three digits, 100 to 599; 0 otherwise.
int ParseStatusCode(const std::string& text);

// A Content-Length: decimal digits only, without sign or spaces, that fit in 63 bits; -1 otherwise.
int64_t ParseContentLength(const std::string& text);

// An HTTP-date (RFC 9110 §5.6.7: IMF-fixdate, and the obsolete RFC 850 and asctime forms that
// a recipient must still read) in seconds since 1970-01-01 00:00:00 UTC; false for anything else.
bool ParseHttpDate(const std::string& text, int64_t& seconds);

// What a later request may name in If-Range to get the same file again (RFC 9110 §13.1.5): a
// strong ETag; else, only when the answer has no ETag at all, a Last-Modified date that is a
// strong validator by §8.8.2.2, the answer's Date at least one second after it. Never a weak
// ETag, and never a date beside one. Empty when nothing is usable.
std::string RangeValidator(const std::string& etag, const std::string& lastModified, const std::string& date = {});
// Whether `validator` may be sent in If-Range at all: a strong ETag or an HTTP-date. (Whether a
// date is strong depends on the answer it came with: RangeValidator decides that.)
bool UsableInIfRange(const std::string& validator);

// The pause a Retry-After asks for, in seconds: delay-seconds, or an HTTP-date less the answer's
// Date (0 when that lies in the past); -1 when the field is absent or unreadable.
int64_t RetryAfterSeconds(const std::string& retryAfter, const std::string& date);

// Where a redirect's Location leads from `current`, an absolute http:// or https:// address:
// absolute, scheme-relative ("//host/x"), rooted ("/x") and relative ("x") forms, without the
// fragment. Empty for what no address can be made of (empty, control characters, too long).
// Which scheme may be followed is the caller's decision, made on the parsed result.
std::string RedirectTarget(const std::string& current, const std::string& location);

}  // namespace platform
