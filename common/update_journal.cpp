#include "common/update_journal.h"

#include <windows.h>

#include <algorithm>
#include <cstdlib>

namespace common {
namespace {

const char kLineEnd[] = "\r\n";

platform::UniqueHandle OpenHeld(const std::wstring& path, DWORD disposition) {
    // Others may read it (to see how far a swap got) but neither write nor remove it.
    return platform::UniqueHandle(CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE | DELETE, FILE_SHARE_READ,
                                              nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr));
}

// The tests stand a power cut in for by ending the process right after record N is on disk:
// PIRVEX_END_AFTER_JOURNAL_RECORD=N.
long EndAfterRecordSetting() {
    char value[16] = {};
    DWORD n = GetEnvironmentVariableA("PIRVEX_END_AFTER_JOURNAL_RECORD", value, sizeof value);
    return n > 0 && n < sizeof value ? std::strtol(value, nullptr, 10) : 0;
}

}  // namespace

bool UpdateJournal::Create(const std::wstring& path) {
    path_ = path;
    records_.clear();
    file_ = OpenHeld(path, CREATE_NEW);
    endAfterRecord_ = EndAfterRecordSetting();
    return static_cast<bool>(file_);
}

UpdateJournal::Found UpdateJournal::Open(const std::wstring& path) {
    path_ = path;
    records_.clear();
    file_ = OpenHeld(path, OPEN_EXISTING);
    if (!file_) return GetLastError() == ERROR_SHARING_VIOLATION ? Found::Busy : Found::None;
    // Records are appended after the last complete one, never after a torn one.
    LARGE_INTEGER end;
    end.QuadPart = static_cast<LONGLONG>(ReadRecords());
    SetFilePointerEx(file_.get(), end, nullptr, FILE_BEGIN);
    SetEndOfFile(file_.get());
    return Found::Opened;
}

size_t UpdateJournal::ReadRecords() {
    std::string text;
    char buffer[4096];
    DWORD got = 0;
    while (ReadFile(file_.get(), buffer, sizeof buffer, &got, nullptr) && got > 0) text.append(buffer, got);
    size_t start = 0;
    for (size_t end; (end = text.find(kLineEnd, start)) != std::string::npos; start = end + 2)
        records_.push_back(text.substr(start, end - start));
    return start;
}

bool UpdateJournal::Append(const std::string& record) {
    std::string line = record + kLineEnd;
    DWORD written = 0;
    if (!file_ || !WriteFile(file_.get(), line.data(), static_cast<DWORD>(line.size()), &written, nullptr) ||
        written != line.size() || !FlushFileBuffers(file_.get()))
        return false;
    records_.push_back(record);
    if (endAfterRecord_ > 0 && records_.size() == static_cast<size_t>(endAfterRecord_))
        TerminateProcess(GetCurrentProcess(), 3);
    return true;
}

bool UpdateJournal::Has(const std::string& record) const {
    return std::find(records_.begin(), records_.end(), record) != records_.end();
}

bool UpdateJournal::Remove() {
    if (!file_) return false;
    FILE_DISPOSITION_INFO disposition{TRUE};
    bool removed = SetFileInformationByHandle(file_.get(), FileDispositionInfo, &disposition, sizeof disposition);
    file_.reset();
    return removed || DeleteFileW(path_.c_str()) || GetFileAttributesW(path_.c_str()) == INVALID_FILE_ATTRIBUTES;
}

}  // namespace common
