/*
 * Turns a release list into its text and back, with the same version and name checks in both
 * directions. ParseReleaseList takes the text line by line through NextLine, gives each file line
 * to ParseFileLine and hands the result to the caller only after NamesFitTogether has seen all the
 * names. FormatReleaseList answers any breach with an empty string, so a caller never gets part of
 * a list.
 */
#include "common/release_list.h"

#include <set>

#include "platform/folded_name.h"
#include "platform/zip/entry_name.h"

namespace common {
namespace {

constexpr std::string_view kHeader = "lumora-release-list 1\n";
constexpr std::string_view kVersionKey = "version ";
constexpr std::string_view kFileKey = "file ";
constexpr size_t kLongestVersion = 64;
constexpr char kHexDigits[] = "0123456789abcdef";

bool IsVersionText(std::string_view version) {
    if (version.empty() || version.size() > kLongestVersion) return false;
    for (char c : version)
        if (c <= ' ' || c > '~') return false;
    return true;
}

// Decimal without a leading zero, so that every size has one spelling.
bool ParseSize(std::string_view digits, uint64_t& size) {
    if (digits.empty() || (digits[0] == '0' && digits.size() > 1)) return false;
    uint64_t value = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return false;
        const uint64_t digit = static_cast<uint64_t>(c - '0');
        // Asks whether value * 10 + digit would still fit, without computing it. With value
        // 1844674407370955161 a digit 5 passes, as the bound is that same number, and gives
        // UINT64_MAX; a digit 6 lowers the bound to 1844674407370955160 and is refused.
        if (value > (UINT64_MAX - digit) / 10) return false;
        value = value * 10 + digit;
    }
    size = value;
    return true;
}

bool ParseDigest(std::string_view hex, std::array<unsigned char, 32>& digest) {
    // The exact length keeps 2 * i + 1 inside `hex` in the loop below.
    if (hex.size() != 2 * digest.size()) return false;
    auto nibble = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        // Uppercase digits end here too, so a digest has one spelling, as a size has.
        return -1;
    };
    for (size_t i = 0; i < digest.size(); ++i) {
        const int high = nibble(hex[2 * i]), low = nibble(hex[2 * i + 1]);
        if (high < 0 || low < 0) return false;
        digest[i] = static_cast<unsigned char>(high << 4 | low);
    }
    return true;
}

// UTF-16 code units (whatever the width of wchar_t) to UTF-8; false for a lone surrogate.
bool Utf8Of(const std::wstring& name, std::string& utf8) {
    utf8.clear();
    for (size_t i = 0; i < name.size(); ++i) {
        uint32_t code = static_cast<uint32_t>(name[i]) & 0xFFFF;
        if (code >= 0xD800 && code <= 0xDBFF && i + 1 < name.size()) {
            const uint32_t low = static_cast<uint32_t>(name[i + 1]) & 0xFFFF;
            if (low >= 0xDC00 && low <= 0xDFFF) {
                // Each half carries 10 bits: 0xD83D 0xDE00 gives 0x10000 + 0xF400 + 0x200 =
                // 0x1F600, which the last branch below writes as F0 9F 98 80.
                code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
                ++i;
            }
        }
        // A joined pair is at least 0x10000 by now, so a value still in this range is a half
        // without its partner, which UTF-8 cannot express.
        if (code >= 0xD800 && code <= 0xDFFF) return false;
        if (code < 0x80) {
            utf8 += static_cast<char>(code);
        } else if (code < 0x800) {
            utf8 += static_cast<char>(0xC0 | code >> 6);
            utf8 += static_cast<char>(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            utf8 += static_cast<char>(0xE0 | code >> 12);
            utf8 += static_cast<char>(0x80 | (code >> 6 & 0x3F));
            utf8 += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            utf8 += static_cast<char>(0xF0 | code >> 18);
            utf8 += static_cast<char>(0x80 | (code >> 12 & 0x3F));
            utf8 += static_cast<char>(0x80 | (code >> 6 & 0x3F));
            utf8 += static_cast<char>(0x80 | (code & 0x3F));
        }
    }
    return true;
}

// No name twice at any letter case, and no file where another's folder must be.
bool NamesFitTogether(const std::vector<ReleaseFile>& files) {
    std::set<std::wstring> folded;
    for (const ReleaseFile& file : files)
        if (!folded.insert(platform::FoldedName(file.name)).second) return false;
    // Looks up every folder a name runs through: for "a\b\c" these are "a" and "a\b", and a file
    // with either name is a clash. The folded set makes this hold at any letter case.
    for (const std::wstring& name : folded)
        for (size_t slash = name.find(L'\\'); slash != std::wstring::npos; slash = name.find(L'\\', slash + 1))
            if (folded.count(name.substr(0, slash))) return false;
    return true;
}

// The next line of `text` from `at`, without its "\n"; false when no "\n" ends it.
bool NextLine(std::string_view text, size_t& at, std::string_view& line) {
    // At the very end of the text nothing is found either, so a caller that needs a line fails
    // there instead of getting an empty one.
    const size_t end = text.find('\n', at);
    if (end == std::string_view::npos) return false;
    line = text.substr(at, end - at);
    at = end + 1;
    return true;
}

bool ParseFileLine(std::string_view line, ReleaseFile& file) {
    // On a line shorter than the key, substr just gives what there is, and the comparison fails
    // without an exception.
    if (line.substr(0, kFileKey.size()) != kFileKey) return false;
    line.remove_prefix(kFileKey.size());
    const size_t sizeEnd = line.find(' ');
    if (sizeEnd == std::string_view::npos || !ParseSize(line.substr(0, sizeEnd), file.size)) return false;
    line.remove_prefix(sizeEnd + 1);
    // Only the first two spaces separate; whatever follows the second, further spaces included, is
    // the name.
    const size_t digestEnd = line.find(' ');
    if (digestEnd == std::string_view::npos || !ParseDigest(line.substr(0, digestEnd), file.sha256)) return false;
    line.remove_prefix(digestEnd + 1);
    return platform::zip::DecodeUtf8Name(std::string(line), file.name) && IsListableName(file.name);
}

}  // namespace

bool IsListableName(const std::wstring& name) {
    platform::zip::EntryPath path;
    // The normal form only: a name SafeRelativePath would have to tidy up is refused.
    return platform::zip::SafeRelativePath(name, path) && !path.isFolder && path.relative == name;
}

std::string FormatReleaseList(const ReleaseList& list) {
    if (!IsVersionText(list.version) || !NamesFitTogether(list.files)) return {};
    std::string text(kHeader);
    text.append(kVersionKey).append(list.version) += '\n';
    for (const ReleaseFile& file : list.files) {
        std::string name;
        if (!IsListableName(file.name) || !Utf8Of(file.name, name)) return {};
        text.append(kFileKey).append(std::to_string(file.size)) += ' ';
        for (unsigned char byte : file.sha256) {
            text += kHexDigits[byte >> 4];
            text += kHexDigits[byte & 0xF];
        }
        text.append(" ").append(name) += '\n';
        // Tested after each line, so the text never outgrows the limit by more than one line
        // before the loop stops.
        if (text.size() > kMaxReleaseListBytes) return {};
    }
    return text;
}

bool ParseReleaseList(std::string_view text, ReleaseList& list) {
    if (text.size() > kMaxReleaseListBytes || text.substr(0, kHeader.size()) != kHeader) return false;
    size_t at = kHeader.size();
    std::string_view line;
    if (!NextLine(text, at, line) || line.substr(0, kVersionKey.size()) != kVersionKey) return false;
    // Filled apart from `list`, which must stay as it was when a later line turns out bad.
    ReleaseList parsed;
    parsed.version = std::string(line.substr(kVersionKey.size()));
    if (!IsVersionText(parsed.version)) return false;
    // A list without any file line is valid. An extra "\n" at the end is not: it makes an empty
    // line, which ParseFileLine refuses.
    while (at < text.size()) {
        ReleaseFile file;
        if (!NextLine(text, at, line) || !ParseFileLine(line, file)) return false;
        parsed.files.push_back(std::move(file));
    }
    // Has to wait for the last line, since a file "a" may come after "a\b".
    if (!NamesFitTogether(parsed.files)) return false;
    list = std::move(parsed);
    return true;
}

}  // namespace common
