// The resume record on disk, beside the file it describes ("<file>.resume").
#pragma once
#include <string>

#include "resume_record.h"

namespace platform::download {

std::wstring ResumeRecordPath(const std::wstring& savePath);
// Where a new record is written before it replaces the old one ("<file>.resume.new").
std::wstring FreshResumeRecordPath(const std::wstring& savePath);
// The record beside `savePath` when it is whole, names `address`, a validator that may go into
// If-Range and a file that is still there at its length and still lacks something.
bool ReadResumeRecord(const std::wstring& savePath, const std::string& address, ResumeRecord& record);
// Written under a new name and renamed over the old one: a kill leaves one record or the other.
bool SaveResumeRecord(const std::wstring& savePath, const ResumeRecord& record);

}  // namespace platform::download
