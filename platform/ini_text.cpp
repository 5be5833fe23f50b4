#include "platform/ini_text.h"

#include <string_view>

#include "platform/folder_tree.h"
#include "platform/text.h"

namespace platform {
namespace {

struct Line {
    size_t begin, end;  // the line's text, without its line end
    size_t next;        // where the next line starts
};

Line LineAt(const std::string& text, size_t begin) {
    size_t feed = text.find('\n', begin);
    size_t next = feed == std::string::npos ? text.size() : feed + 1;
    size_t end = feed == std::string::npos ? text.size() : feed;
    if (end > begin && text[end - 1] == '\r') --end;
    return Line{begin, end, next};
}

std::string_view Trimmed(std::string_view s) {
    const char* blanks = " \t";
    size_t first = s.find_first_not_of(blanks);
    if (first == std::string_view::npos) return {};
    return s.substr(first, s.find_last_not_of(blanks) - first + 1);
}

// Where `wanted` stands in `s`, stepping over double-byte characters: their second byte may equal
// an ASCII character such as ']'.
size_t FindByte(std::string_view s, char wanted) {
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == wanted) return i;
        if (static_cast<unsigned char>(s[i]) >= 0x81) ++i;
    }
    return std::string_view::npos;
}

// Letter case ignored as the profile functions ignore it: per character, not per byte.
bool SameIniName(std::string_view a, std::string_view b) {
    return SameName(WideFromAnsi(Trimmed(a)), WideFromAnsi(Trimmed(b)));
}

// The name of a "[section]" line; false for any other line.
bool SectionName(std::string_view line, std::string_view& name) {
    line = Trimmed(line);
    if (line.empty() || line[0] != '[') return false;
    line.remove_prefix(1);
    name = line.substr(0, FindByte(line, ']'));
    return true;
}

// Key and value of a "key=value" line; false for any other line.
bool Entry(std::string_view line, std::string_view& key, std::string_view& value) {
    size_t equals = line.find('=');  // below 0x40, so never the second byte of a character
    if (equals == std::string_view::npos) return false;
    key = Trimmed(line.substr(0, equals));
    value = Trimmed(line.substr(equals + 1));
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    return true;
}

struct Place {
    bool sectionFound = false;
    bool keyFound = false;
    size_t keyLine = 0;         // the key's line, when found
    size_t afterLastEntry = 0;  // where a new key of the section goes
};

Place Locate(const std::string& text, std::string_view section, std::string_view key) {
    Place place;
    bool inSection = false;
    for (size_t at = 0; at < text.size();) {
        Line line = LineAt(text, at);
        std::string_view content(text.data() + line.begin, line.end - line.begin);
        std::string_view name, entryKey, value;
        if (SectionName(content, name)) {
            if (place.sectionFound) break;  // the first section of that name only
            inSection = SameIniName(name, section);
            if (inSection) {
                place.sectionFound = true;
                place.afterLastEntry = line.next;
            }
        } else if (inSection && Entry(content, entryKey, value)) {
            place.afterLastEntry = line.next;
            if (SameIniName(entryKey, key)) {
                place.keyFound = true;
                place.keyLine = line.begin;
                return place;
            }
        }
        at = line.next;
    }
    return place;
}

// Ends the last line of `text` when it has no line end. A CR it ends in already reads as one (see
// LineAt), so that gets its LF: another CR would become part of the line's text.
void EndLastLine(std::string& text) {
    if (text.empty() || text.back() == '\n') return;
    text += text.back() == '\r' ? "\n" : "\r\n";
}

}  // namespace

bool FindIniValue(const std::string& text, const std::string& section, const std::string& key, std::string& value) {
    Place place = Locate(text, section, key);
    if (!place.keyFound) return false;
    Line line = LineAt(text, place.keyLine);
    std::string_view entryKey, entryValue;
    Entry(std::string_view(text.data() + line.begin, line.end - line.begin), entryKey, entryValue);
    value.assign(entryValue);
    return true;
}

std::string SetIniValue(const std::string& text, const std::string& section, const std::string& key,
                        const std::string& value) {
    const std::string entry = key + "=" + value;
    Place place = Locate(text, section, key);
    if (place.keyFound) {
        Line line = LineAt(text, place.keyLine);
        return text.substr(0, line.begin) + entry + text.substr(line.end);
    }
    if (place.sectionFound) {
        std::string before = text.substr(0, place.afterLastEntry);
        EndLastLine(before);
        return before + entry + "\r\n" + text.substr(place.afterLastEntry);
    }
    std::string whole = text;
    EndLastLine(whole);
    return whole + "[" + section + "]\r\n" + entry + "\r\n";
}

}  // namespace platform
