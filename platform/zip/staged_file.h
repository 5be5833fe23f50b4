// A file written under a temporary name and moved to its real name only when complete, so a
// failure never leaves a half-written file where the real one belongs.
#pragma once
#include <cstddef>
#include <string>

#include "platform/handles.h"

namespace platform::zip {

class StagedFile {
public:
    StagedFile() = default;
    ~StagedFile();  // removes the temporary file unless it was committed
    StagedFile(const StagedFile&) = delete;
    StagedFile& operator=(const StagedFile&) = delete;
    // Written on one thread and committed on another: ownership moves with it.
    StagedFile(StagedFile&& other) noexcept;
    StagedFile& operator=(StagedFile&& other) noexcept;

    // Creates a new, empty temporary file in `folder`.
    bool Create(const std::wstring& folder);
    bool Write(const void* data, size_t size);
    // Puts the complete file on disk. Done where it was written, not where it is committed: a
    // flush mostly waits for the disk, and several side by side share its journal commits.
    bool Seal();
    // Moves the sealed file to `target`, replacing an existing file even when read-only, and
    // closes it. False for a file that was not sealed.
    bool Commit(const std::wstring& target);

private:
    void Discard();

    std::wstring tempPath_;
    UniqueHandle file_;
    bool sealed_ = false;
};

}  // namespace platform::zip
