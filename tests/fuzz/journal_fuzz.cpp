// The update journal as a power cut, a damaged disk or someone with write access to the program
// folder may leave it: the records are exactly the complete lines, and a plan record is taken
// only with a name that stays below the program folder, and reads back as written.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "common/journal_records.h"
#include "tests/fuzz/fuzz_check.h"

namespace {

std::string Format(const common::PlanRecord& entry) {
    using Kind = common::PlanRecord::Kind;
    const char* head = entry.kind == Kind::Folder ? "folder " : entry.kind == Kind::Drop ? "drop "
                       : entry.replaces                  ? "file 1 "
                                                         : "file 0 ";
    return head + entry.relative;
}

void CheckPlainRelative(const std::string& name) {
    FUZZ_CHECK(!name.empty() && name.front() != '\\' && name.back() != '\\');
    FUZZ_CHECK(name.find('/') == std::string::npos && name.find(':') == std::string::npos);
    FUZZ_CHECK(name.find("\\\\") == std::string::npos);
    const std::string wrapped = "\\" + name + "\\";
    FUZZ_CHECK(wrapped.find("\\..\\") == std::string::npos && wrapped.find("\\.\\") == std::string::npos);
    for (unsigned char c : name) FUZZ_CHECK(c >= 0x20 && c != 0x7F);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    size_t used = 0;
    const std::vector<std::string> records = common::SplitJournalRecords(text, used);
    FUZZ_CHECK(used <= text.size());
    std::string joined;
    for (const std::string& record : records) {
        FUZZ_CHECK(record.find("\r\n") == std::string::npos);
        joined += record + "\r\n";
        common::PlanRecord entry;
        if (common::ParsePlanRecord(record, entry) != common::RecordKind::Plan) continue;
        CheckPlainRelative(entry.relative);
        FUZZ_CHECK(Format(entry) == record);
    }
    FUZZ_CHECK(joined == text.substr(0, used));
    FUZZ_CHECK(text.find("\r\n", used) == std::string::npos);
    return 0;
}
