#include "staged_file.h"

#include <windows.h>

#include <atomic>
#include <utility>
#include <vector>

#include "staged_name.h"

namespace platform::zip {
namespace {

// Under Wine every lookup of a name that does not exist yet walks the whole path, so a file
// costs one lookup to create and one to rename, and the target is inspected only when the
// rename is refused.
bool RenameOpenFile(HANDLE file, const std::wstring& target) {
    std::vector<unsigned char> buffer(sizeof(FILE_RENAME_INFO) + target.size() * sizeof(wchar_t));
    auto* info = reinterpret_cast<FILE_RENAME_INFO*>(buffer.data());
    info->ReplaceIfExists = TRUE;
    info->RootDirectory = nullptr;
    info->FileNameLength = static_cast<DWORD>(target.size() * sizeof(wchar_t));
    target.copy(info->FileName, target.size());  // the buffer's spare element ends it with a zero
    return SetFileInformationByHandle(file, FileRenameInfo, info, static_cast<DWORD>(buffer.size())) != FALSE;
}

// A read-only file in the way is replaced all the same; a folder in the way is not.
bool ClearReadOnly(const std::wstring& target) {
    DWORD attributes = GetFileAttributesW(target.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) ||
        !(attributes & FILE_ATTRIBUTE_READONLY))
        return false;
    return SetFileAttributesW(target.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY) != FALSE;
}

}  // namespace

StagedFile::~StagedFile() { Discard(); }

StagedFile::StagedFile(StagedFile&& other) noexcept
    : tempPath_(std::move(other.tempPath_)), file_(std::move(other.file_)), sealed_(other.sealed_) {
    other.tempPath_.clear();
    other.sealed_ = false;
}

StagedFile& StagedFile::operator=(StagedFile&& other) noexcept {
    if (this != &other) {
        Discard();
        tempPath_ = std::move(other.tempPath_);
        file_ = std::move(other.file_);
        sealed_ = std::exchange(other.sealed_, false);
        other.tempPath_.clear();
    }
    return *this;
}

void StagedFile::Discard() {
    file_.reset();
    if (!tempPath_.empty()) DeleteFileW(tempPath_.c_str());
    tempPath_.clear();
    sealed_ = false;
}

bool StagedFile::Create(const std::wstring& folder) {
    Discard();
    static std::atomic<uint32_t> counter{0};
    static_assert(sizeof(DWORD) == sizeof(uint32_t), "kLongestStagedName counts ten digits for the process id");
    std::wstring prefix = folder + L"\\" + kStagedNamePrefix + std::to_wstring(GetCurrentProcessId()) + L"-";
    // CREATE_NEW never takes over a file that is already there, whoever made it.
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::wstring path = prefix + std::to_wstring(++counter) + kStagedNameSuffix;
        file_.reset(CreateFileW(path.c_str(), GENERIC_WRITE | DELETE, 0, nullptr, CREATE_NEW,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
        if (file_) {
            tempPath_ = path;
            return true;
        }
        if (GetLastError() != ERROR_FILE_EXISTS) return false;
    }
    return false;
}

bool StagedFile::Write(const void* data, size_t size) {
    const char* bytes = static_cast<const char*>(data);
    while (size > 0) {
        DWORD want = size > 0x40000000 ? 0x40000000 : static_cast<DWORD>(size);
        DWORD written = 0;
        if (!WriteFile(file_.get(), bytes, want, &written, nullptr) || written == 0) return false;
        bytes += written;
        size -= written;
    }
    return true;
}

bool StagedFile::Seal() {
    sealed_ = file_ && FlushFileBuffers(file_.get());
    return sealed_;
}

bool StagedFile::Commit(const std::wstring& target) {
    // On disk before it has its name: an update's swap journals its moves of this file, and a
    // power cut must not leave a name whose bytes were still in the cache.
    if (!file_ || !sealed_) return false;
    if (!RenameOpenFile(file_.get(), target) &&
        !(ClearReadOnly(target) && RenameOpenFile(file_.get(), target)))
        return false;
    tempPath_.clear();
    file_.reset();
    sealed_ = false;
    return true;
}

}  // namespace platform::zip
