// The record a download leaves beside its file, as a damaged disk or another program may leave
// it: whatever is accepted describes the file exactly and is written back byte for byte.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/download/resume_record.h"
#include "tests/fuzz/fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace platform::download;
    const std::string text(reinterpret_cast<const char*>(data), size);
    ResumeRecord record;
    if (!ParseResumeRecord(text, record)) return 0;
    FUZZ_CHECK(FormatResumeRecord(record) == text);
    // Done and missing ranges alternate and cover the file once, in order.
    std::vector<ByteRange> missing = MissingRanges(record);
    int64_t covered = 0, at = 0;
    size_t d = 0, m = 0;
    while (d < record.done.size() || m < missing.size()) {
        const ByteRange* next = nullptr;
        if (d < record.done.size() && record.done[d].begin == at) next = &record.done[d++];
        else if (m < missing.size() && missing[m].begin == at) next = &missing[m++];
        FUZZ_CHECK(next != nullptr && next->end > next->begin);
        covered += next->end - next->begin;
        at = next->end;
    }
    FUZZ_CHECK(at == record.total && covered == record.total);
    return 0;
}
