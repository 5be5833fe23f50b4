#include "resume_file.h"

#include <windows.h>

#include "platform/file_moves.h"
#include "platform/files.h"
#include "platform/handles.h"
#include "platform/http_fields.h"

namespace platform::download {
namespace {

// A record lists a few ranges per connection; anything much longer is not one of ours.
constexpr DWORD kLargestRecord = 64 * 1024;

}  // namespace

std::wstring ResumeRecordPath(const std::wstring& savePath) { return savePath + L".resume"; }
std::wstring FreshResumeRecordPath(const std::wstring& savePath) { return ResumeRecordPath(savePath) + L".new"; }

bool ReadResumeRecord(const std::wstring& savePath, const std::string& address, ResumeRecord& record) {
    UniqueHandle file(CreateFileW(ResumeRecordPath(savePath).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                  OPEN_EXISTING, 0, nullptr));
    if (!file) return false;
    std::string text(kLargestRecord + 1, '\0');
    DWORD got = 0;
    if (!ReadFile(file.get(), text.data(), static_cast<DWORD>(text.size()), &got, nullptr) || got > kLargestRecord)
        return false;
    text.resize(got);
    ResumeRecord read;
    // A validator that may not go into If-Range (a weak ETag, say, of an older record) names no
    // version that the server could be asked for.
    if (!ParseResumeRecord(text, read) || read.address != address || !UsableInIfRange(read.validator) ||
        FileSize(savePath) != read.total || MissingRanges(read).empty())
        return false;
    record = std::move(read);
    return true;
}

bool SaveResumeRecord(const std::wstring& savePath, const ResumeRecord& record) {
    const std::wstring path = ResumeRecordPath(savePath), fresh = FreshResumeRecordPath(savePath);
    const std::string text = FormatResumeRecord(record);
    {
        UniqueHandle file(CreateFileW(fresh.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                                      nullptr));
        DWORD written = 0;
        if (!file || !WriteFile(file.get(), text.data(), static_cast<DWORD>(text.size()), &written, nullptr) ||
            written != text.size()) {
            file.reset();
            DeleteFileW(fresh.c_str());
            return false;
        }
    }
    return MoveReplacing(fresh, path);
}

}  // namespace platform::download
