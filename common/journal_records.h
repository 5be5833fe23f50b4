// The update journal's text, apart from the file it lives in: records are lines ending in CR LF,
// in UTF-8, so every file name survives whatever the ANSI code page. The journal is read back
// after a power cut or from a folder others can write, so everything here takes any bytes.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

namespace common {

// Every complete record of `text`; `used` is the bytes they take (a torn last line is none).
std::vector<std::string> SplitJournalRecords(const std::string& text, size_t& used);

// One entry of the swap's plan as the journal holds it.
struct PlanRecord {
    enum class Kind { Folder, File, Drop } kind = Kind::File;
    bool replaces = false;  // a file: one of that name was in the program folder
    std::string relative;   // UTF-8, "\\"-separated, below the program folder
};

enum class RecordKind { Other, Plan, UnsafePlan };
// A plan record is "folder NAME", "file 0 NAME", "file 1 NAME" or "drop NAME"; it is safe when
// NAME is a plain relative path: no empty, "." or ".." part, no "/", ":" or control character,
// and no leading separator. `entry` is set for Plan.
RecordKind ParsePlanRecord(const std::string& record, PlanRecord& entry);

}  // namespace common
