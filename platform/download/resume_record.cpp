/*
 * Turns a resume record into lines of text and back, and works out from its finished ranges what
 * still has to be fetched. Writer and parser share the header and the order of the keys, so a
 * change to one needs the same change in the other. Parsing fills a local record and hands it over
 * only after the last check, so the caller's record stays untouched on false.
 */
#include "resume_record.h"

#include <utility>

namespace platform::download {
namespace {

const char kHeader[] = "lumora download record 1";

bool ReadNumber(const std::string& text, int64_t& value) {
    // Eighteen digits stay below 10^18 and fit int64_t, so stoll cannot throw. "0" passes, but
    // "007" does not, since to_string never writes leading zeros.
    if (text.empty() || text.size() > 18 || text.find_first_not_of("0123456789") != std::string::npos ||
        (text[0] == '0' && text.size() > 1))
        return false;
    value = std::stoll(text);
    return true;
}

// "key value" with exactly one space; the value may hold spaces (a Last-Modified date does).
bool ReadField(const std::string& line, const std::string& key, std::string& value) {
    if (line.compare(0, key.size() + 1, key + " ") != 0) return false;
    value = line.substr(key.size() + 1);
    return true;
}

// Every line ends with '\n'; false for text that does not.
bool SplitLines(const std::string& text, std::vector<std::string>& lines) {
    size_t at = 0;
    for (size_t end; (end = text.find('\n', at)) != std::string::npos; at = end + 1)
        lines.push_back(text.substr(at, end - at));
    // Text cut off within a line leaves `at` short of the size: "a\nb" stops at 2 of 3.
    return at == text.size();
}

bool Printable(const std::string& text) {
    // Without the cast, a signed char would put bytes from 0x80 up below 0x20 and refuse them.
    for (char c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return false;
    return true;
}

}  // namespace

std::string FormatResumeRecord(const ResumeRecord& record) {
    std::string text = std::string(kHeader) + "\naddress " + record.address + "\nvalidator " +
                       record.validator + "\ntotal " + std::to_string(record.total) + "\n";
    for (const ByteRange& r : record.done)
        text += "done " + std::to_string(r.begin) + " " + std::to_string(r.end) + "\n";
    return text;
}

bool ParseResumeRecord(const std::string& text, ResumeRecord& record) {
    std::vector<std::string> lines;
    std::string total;
    ResumeRecord r;
    if (!SplitLines(text, lines) || lines.size() < 4 || lines[0] != kHeader ||
        !ReadField(lines[1], "address", r.address) || !ReadField(lines[2], "validator", r.validator) ||
        !ReadField(lines[3], "total", total) || !ReadNumber(total, r.total))
        return false;
    if (r.address.empty() || r.validator.empty() || !Printable(r.address) || !Printable(r.validator)) return false;
    int64_t reached = -1;  // the end of the range before: the next starts past it
    for (size_t i = 4; i < lines.size(); ++i) {
        std::string range;
        ByteRange next{};
        size_t space;
        // After "done 0 100", a range from 100 touches and is refused, while one from 101 passes.
        if (!ReadField(lines[i], "done", range) || (space = range.find(' ')) == std::string::npos ||
            !ReadNumber(range.substr(0, space), next.begin) || !ReadNumber(range.substr(space + 1), next.end) ||
            next.begin <= reached || next.end <= next.begin || next.end > r.total)
            return false;
        r.done.push_back(next);
        reached = next.end;
    }
    record = std::move(r);
    return true;
}

std::vector<ByteRange> MissingRanges(const ResumeRecord& record) {
    std::vector<ByteRange> missing;
    int64_t from = 0;
    // Relies on ranges in file order: total 100 with {0, 40} and {60, 80} done leaves {40, 60} and
    // {80, 100}.
    for (const ByteRange& r : record.done) {
        if (r.begin > from) missing.push_back({from, r.begin});
        from = r.end;
    }
    if (from < record.total) missing.push_back({from, record.total});
    return missing;
}

}  // namespace platform::download
