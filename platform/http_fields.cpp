/*
 * Turns the text of HTTP header fields into numbers, validators and addresses, keeping no state
 * between calls. Input that does not fit the grammar yields 0, -1, false or an empty string. Dates
 * go through ParseHttpDate, which walks a DateReader over the text and converts the parts with
 * DaysFromCivil; the If-Range and Retry-After functions build on it. RedirectTarget works on
 * strings alone and leaves parsing its result to the caller.
 */
#include "platform/http_fields.h"

#include <algorithm>
#include <string>

namespace platform {
namespace {

constexpr size_t kLongestAddress = 2048;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
// Without the cast, bytes from 0x80 up would be negative where char is signed and would count as
// control characters.
bool IsControl(char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; }
bool IsSchemeCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || IsDigit(c) || c == '+' || c == '-' || c == '.';
}

// Quoted text between the validator's quotes: printable ASCII but '"', as HTTP allows.
bool IsEntityTag(const std::string& text) {
    if (text.size() < 2 || text.front() != '"' || text.back() != '"') return false;
    // For the two-character text "" this range is empty, so an empty tag is accepted.
    return std::all_of(text.begin() + 1, text.end() - 1, [](char c) {
        return c != '"' && !IsControl(c) && static_cast<unsigned char>(c) < 0x80;
    });
}

// A date as it may go into a request header line: printable and short.
bool IsShortDate(const std::string& text) {
    // Refusing control characters keeps a CR or LF in the server's text from starting another
    // header line when the date is sent back.
    return !text.empty() && text.size() <= 64 && std::none_of(text.begin(), text.end(), IsControl);
}

const char* const kShortDays[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
const char* const kLongDays[] = {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"};
// The order matters: DateReader::Month makes the month number from the index.
const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month) {
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Zero days for an impossible month makes the caller's day check fail, and keeps the index
    // inside the table.
    if (month < 1 || month > 12) return 0;
    return kDays[month - 1] + (month == 2 && IsLeapYear(year) ? 1 : 0);
}

// Days from 1970-01-01 to a date of the proleptic Gregorian calendar (H. Hinnant's algorithm).
int64_t DaysFromCivil(int64_t year, int month, int day) {
    // Years are counted from March, so that a leap day is the last day of its year; January and
    // February belong to the year before.
    year -= month <= 2;
    const int64_t era = (year >= 0 ? year : year - 399) / 400;
    const int64_t yearOfEra = year - era * 400;
    const int64_t dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
    const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // An era is 400 years, or 146097 days. For 1970-01-01 the year becomes 1969, era 4, year of
    // era 369 and day of year 306; that gives 584388 + 135080 - 719468 = 0.
    return era * 146097 + dayOfEra - 719468;
}

// Reads the parts of an HTTP-date in order, exactly as the grammar spells them.
struct DateReader {
    const std::string& text;
    size_t at = 0;

    bool AtEnd() const { return at == text.size(); }
    // On a mismatch the position stays where it was, which lets Name and Month try one literal
    // after another and lets the asctime branch test for an optional space.
    bool Take(const char* literal) {
        size_t n = std::char_traits<char>::length(literal);
        if (text.compare(at, n, literal) != 0) return false;
        at += n;
        return true;
    }
    // Exactly `digits` decimal digits.
    bool Number(int digits, int& value) {
        // A failure part way leaves the position moved, so the caller has to give up the whole
        // date.
        value = 0;
        for (int i = 0; i < digits; ++i, ++at) {
            if (at >= text.size() || !IsDigit(text[at])) return false;
            value = value * 10 + (text[at] - '0');
        }
        return true;
    }
    // One of `count` names, case-sensitive as the grammar is.
    bool Name(const char* const* names, int count) {
        for (int i = 0; i < count; ++i)
            if (Take(names[i])) return true;
        return false;
    }
    bool Month(int& month) {
        for (int i = 0; i < 12; ++i) {
            if (Take(kMonths[i])) {
                month = i + 1;
                return true;
            }
        }
        return false;
    }
    bool Time(int& hour, int& minute, int& second) {
        return Number(2, hour) && Take(":") && Number(2, minute) && Take(":") && Number(2, second);
    }
};

// "scheme:" at the start, when the location is absolute.
bool HasScheme(const std::string& location) {
    size_t colon = location.find(':');
    // A colon after a slash, question mark or hash belongs to the path, query or fragment: "/a:b"
    // has no scheme.
    if (colon == std::string::npos || colon == 0 || location.find_first_of("/?#") < colon) return false;
    return std::all_of(location.begin(), location.begin() + colon, IsSchemeCharacter);
}

}  // namespace

int ParseStatusCode(const std::string& text) {
    if (text.size() != 3 || !std::all_of(text.begin(), text.end(), IsDigit)) return 0;
    int code = (text[0] - '0') * 100 + (text[1] - '0') * 10 + (text[2] - '0');
    return code >= 100 && code <= 599 ? code : 0;
}

int64_t ParseContentLength(const std::string& text) {
    // Eighteen digits stay below 10^18, so the sum below cannot overflow int64_t. Leading zeros
    // count towards the limit.
    if (text.empty() || text.size() > 18 || !std::all_of(text.begin(), text.end(), IsDigit)) return -1;
    int64_t value = 0;
    for (char c : text) value = value * 10 + (c - '0');
    return value;
}

bool ParseHttpDate(const std::string& text, int64_t& seconds) {
    DateReader r{text};
    int day = 0, month = 0, year = 0, hour = 0, minute = 0, second = 0;
    bool read;
    // The comma's place tells the forms apart: directly after a three-letter day, further on after
    // a full day name, or absent.
    if (text.size() > 4 && text[3] == ',') {  // IMF-fixdate: "Sun, 06 Nov 1994 08:49:37 GMT"
        read = r.Name(kShortDays, 7) && r.Take(", ") && r.Number(2, day) && r.Take(" ") && r.Month(month) &&
               r.Take(" ") && r.Number(4, year) && r.Take(" ") && r.Time(hour, minute, second) && r.Take(" GMT");
    } else if (text.find(',') != std::string::npos) {  // RFC 850: "Sunday, 06-Nov-94 08:49:37 GMT"
        read = r.Name(kLongDays, 7) && r.Take(", ") && r.Number(2, day) && r.Take("-") && r.Month(month) &&
               r.Take("-") && r.Number(2, year) && r.Take(" ") && r.Time(hour, minute, second) && r.Take(" GMT");
        // Two-digit years from 70 to 99 fall in the 1900s and the rest in the 2000s: 94 becomes
        // 1994, 06 becomes 2006.
        year += year < 70 ? 2000 : 1900;
    } else {  // asctime: "Sun Nov  6 08:49:37 1994"
        // A day below 10 is padded with a second space, so after the month's own space another one
        // means a single digit follows.
        read = r.Name(kShortDays, 7) && r.Take(" ") && r.Month(month) && r.Take(" ") &&
               (r.Take(" ") ? r.Number(1, day) : r.Number(2, day)) && r.Take(" ") && r.Time(hour, minute, second) &&
               r.Take(" ") && r.Number(4, year);
    }
    // AtEnd refuses trailing text. Second 60 is let through for leap seconds and counts as the
    // first second of the next minute.
    if (!read || !r.AtEnd() || day < 1 || day > DaysInMonth(year, month) || hour > 23 || minute > 59 || second > 60)
        return false;
    // For 6 November 1994, 08:49:37, this is 9075 * 86400 + 31777 = 784111777.
    seconds = DaysFromCivil(year, month, day) * 86400 + hour * 3600 + minute * 60 + second;
    return true;
}

std::string RangeValidator(const std::string& etag, const std::string& lastModified, const std::string& date) {
    // A weak or malformed ETag names no exact version, and a date is only sent when the answer
    // has no ETag at all.
    if (!etag.empty()) return IsEntityTag(etag) ? etag : std::string();
    int64_t modified = 0, answered = 0;
    // An absent Date does not parse, so without it a Last-Modified is not used. With both present,
    // equal times are refused and a difference of one second is enough.
    bool strong = IsShortDate(lastModified) && ParseHttpDate(lastModified, modified) && ParseHttpDate(date, answered) &&
                  answered - modified >= 1;
    return strong ? lastModified : std::string();
}

bool UsableInIfRange(const std::string& validator) {
    int64_t seconds = 0;
    return IsEntityTag(validator) || (IsShortDate(validator) && ParseHttpDate(validator, seconds));
}

int64_t RetryAfterSeconds(const std::string& retryAfter, const std::string& date) {
    // A date contains characters other than digits, so it gives -1 here and goes on to be read as
    // a date; "120" returns 120 at once.
    int64_t seconds = ParseContentLength(retryAfter);  // 1*DIGIT, the same grammar
    if (seconds >= 0) return seconds;
    int64_t until = 0, answered = 0;
    if (!ParseHttpDate(retryAfter, until) || !ParseHttpDate(date, answered)) return -1;
    // Measuring from the server's own Date keeps the local clock out of the result.
    return std::max<int64_t>(until - answered, 0);
}

std::string RedirectTarget(const std::string& current, const std::string& location) {
    // A location that is only a fragment, such as "#top", becomes empty here and is refused below.
    std::string target = location.substr(0, location.find('#'));
    if (target.empty() || target.size() > kLongestAddress ||
        std::any_of(target.begin(), target.end(), [](char c) { return IsControl(c) || c == ' '; }))
        return {};
    if (HasScheme(target)) return target;
    size_t schemeEnd = current.find("://");
    if (schemeEnd == std::string::npos) return {};
    if (target.compare(0, 2, "//") == 0) return current.substr(0, schemeEnd + 1) + target;
    // The search starts past "://", so its slashes are not taken for the path. Without a path,
    // npos makes the origin the whole address.
    size_t pathStart = current.find('/', schemeEnd + 3);
    std::string origin = current.substr(0, pathStart);
    if (target[0] == '/') return origin + target;
    // Relative to the folder of the current path, its query left behind.
    std::string path = pathStart == std::string::npos ? "/" : current.substr(pathStart);
    // The query is cut before the last slash is looked for, since it may contain slashes itself.
    path = path.substr(0, path.find_first_of("?#"));
    return origin + path.substr(0, path.rfind('/') + 1) + target;
}

}  // namespace platform
