/*
 * Cuts journal text into records and sorts each into a plan entry, an unsafe one or something
 * else, judging paths by their bytes alone, without touching the disk.
 */
#include "common/journal_records.h"

namespace common {
namespace {

const char kLineEnd[] = "\r\n";

bool PlainRelative(const std::string& name) {
    if (name.empty() || name.size() > 32767) return false;
    size_t start = 0;
    for (;;) {
        size_t end = name.find('\\', start);
        std::string part = name.substr(start, end == std::string::npos ? std::string::npos : end - start);
        // An empty part also betrays a leading, doubled or trailing backslash: `a\` splits into
        // `a` and nothing.
        if (part.empty() || part == "." || part == "..") return false;
        if (end == std::string::npos) break;
        start = end + 1;
    }
    // Unsigned, so that UTF-8 bytes from 0x80 up cannot turn negative and be refused as below
    // 0x20.
    for (unsigned char c : name)
        if (c < 0x20 || c == 0x7F || c == '/' || c == ':') return false;
    return true;
}

bool StartsWith(const std::string& text, const char* prefix, std::string& rest) {
    const std::string head(prefix);
    if (text.compare(0, head.size(), head) != 0) return false;
    rest = text.substr(head.size());
    return true;
}

}  // namespace

std::vector<std::string> SplitJournalRecords(const std::string& text, size_t& used) {
    std::vector<std::string> records;
    size_t start = 0;
    // `A`, CR LF, `B` gives the one record `A` and `used` 3.
    for (size_t end; (end = text.find(kLineEnd, start)) != std::string::npos; start = end + 2)
        records.push_back(text.substr(start, end - start));
    used = start;
    return records;
}

RecordKind ParsePlanRecord(const std::string& record, PlanRecord& entry) {
    using Kind = PlanRecord::Kind;
    std::string name;
    if (StartsWith(record, "folder ", name))
        entry = {Kind::Folder, false, name};
    else if (StartsWith(record, "file 0 ", name))
        entry = {Kind::File, false, name};
    else if (StartsWith(record, "file 1 ", name))
        entry = {Kind::File, true, name};
    else if (StartsWith(record, "drop ", name))
        entry = {Kind::Drop, false, name};
    else
        return RecordKind::Other;
    // `entry` is already overwritten when the path proves unsafe, so callers must go by the
    // returned kind.
    return PlainRelative(entry.relative) ? RecordKind::Plan : RecordKind::UnsafePlan;
}

}  // namespace common
