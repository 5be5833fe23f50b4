// The file moves an update is made of, each one on disk before it returns: a power cut after a
// call finds the move done or not done, never half of it.
#pragma once
#include <windows.h>

#include <string>

namespace platform {

// `from` renamed to `to`, replacing a file there (read-only or not); same volume only.
bool MoveReplacing(const std::wstring& from, const std::wstring& to);
// A copy of `from` at `to` (replacing one there), with its attributes, flushed to disk.
bool CopyDurably(const std::wstring& from, const std::wstring& to);
// A file removed, read-only or not; true also when there was none.
bool RemoveFileAt(const std::wstring& path);

// Which file a path names: two paths name one and the same file when their identities are equal,
// whatever the names. Taken of a running program's file before it is renamed, it still tells
// that file apart afterwards.
struct FileIdentity {
    unsigned long volume = 0, indexHigh = 0, indexLow = 0;
    bool known = false;  // false: no such file
    bool operator==(const FileIdentity& other) const {
        return known && other.known && volume == other.volume && indexHigh == other.indexHigh &&
               indexLow == other.indexLow;
    }
};
FileIdentity IdentityOf(const std::wstring& path);
FileIdentity IdentityOf(HANDLE file);
// The file this process was started from, as it was called at the start.
std::wstring RunningProgramPath();

}  // namespace platform
