/*
 * Keeps the same records in a file and in memory: Append writes and flushes a line, then adds it
 * to records_, which Has searches. Create starts with none, while Open loads those of an existing
 * file. One of the two must succeed before Append or Remove can, as both need the handle in file_.
 */
#include "common/update_journal.h"

#include <windows.h>

#include <algorithm>

#include "common/journal_records.h"
#include "common/power_cut.h"

namespace common {
namespace {

const char kLineEnd[] = "\r\n";

// DELETE access is asked for here because Remove marks the file for deletion through this same
// handle.
platform::UniqueHandle OpenHeld(const std::wstring& path, DWORD disposition) {
    // Others may read it (to see how far a swap got) but neither write nor remove it.
    return platform::UniqueHandle(CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE | DELETE, FILE_SHARE_READ,
                                              nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr));
}

}  // namespace

bool UpdateJournal::Create(const std::wstring& path) {
    path_ = path;
    records_.clear();
    file_ = OpenHeld(path, CREATE_NEW);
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
    // Reading has moved the position past everything read, and SetEndOfFile cuts at the current
    // position, so it must go back first.
    SetFilePointerEx(file_.get(), end, nullptr, FILE_BEGIN);
    SetEndOfFile(file_.get());
    return Found::Opened;
}

size_t UpdateJournal::ReadRecords() {
    std::string text;
    char buffer[4096];
    DWORD got = 0;
    while (ReadFile(file_.get(), buffer, sizeof buffer, &got, nullptr) && got > 0) text.append(buffer, got);
    size_t used = 0;
    records_ = SplitJournalRecords(text, used);
    return used;
}

bool UpdateJournal::Append(const std::string& record) {
    std::string line = record + kLineEnd;
    DWORD written = 0;
    if (!file_ || !WriteFile(file_.get(), line.data(), static_cast<DWORD>(line.size()), &written, nullptr) ||
        written != line.size() || !FlushFileBuffers(file_.get()))
        return false;
    // Added only after the flush, so Has does not find a record whose write failed.
    records_.push_back(record);
    PassPowerCutPoint(PowerCutPoint::JournalRecord);
    return true;
}

bool UpdateJournal::Has(const std::string& record) const {
    return std::find(records_.begin(), records_.end(), record) != records_.end();
}

bool UpdateJournal::Remove() {
    if (!file_) return false;
    FILE_DISPOSITION_INFO disposition{TRUE};
    bool removed = SetFileInformationByHandle(file_.get(), FileDispositionInfo, &disposition, sizeof disposition);
    // Closing comes before the attempt by path: this handle does not share deletion, so
    // DeleteFileW would fail while it is open.
    file_.reset();
    return removed || DeleteFileW(path_.c_str()) || GetFileAttributesW(path_.c_str()) == INVALID_FILE_ATTRIBUTES;
}

}  // namespace common
