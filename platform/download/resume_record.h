// What an interrupted download leaves beside its file, so that a later task for the same address
// fetches only what the file still lacks: the address, the version of the file that the server
// named (the If-Range validator), its length and the byte ranges already in the file.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "byte_ranges.h"

namespace platform::download {

struct ResumeRecord {
    std::string address;
    std::string validator;
    int64_t total = 0;
    std::vector<ByteRange> done;  // in file order, apart from each other, none empty, within total
};

// Text lines: a header, "address", "validator", "total", then one "done BEGIN END" per range.
std::string FormatResumeRecord(const ResumeRecord& record);
// Strict: false for anything FormatResumeRecord would not have written, ranges out of order,
// overlapping, touching or beyond the total included.
bool ParseResumeRecord(const std::string& text, ResumeRecord& record);
// The parts of [0, total) that `done` does not cover, in file order.
std::vector<ByteRange> MissingRanges(const ResumeRecord& record);

}  // namespace platform::download
