/*
 * Reads and replaces whole INI files, while finding and editing an entry is done on the text in
 * memory. Reading and writing a value both go through ReadIniFile, whose result keeps a missing
 * file, which a write may create, apart from one that cannot be read, which a write must leave
 * alone. A write puts the new text in a ".new" file beside the old one and then moves it over.
 */
#include "platform/ini.h"

#include <windows.h>

#include <utility>

#include "platform/file_moves.h"
#include "platform/handles.h"
#include "platform/ini_text.h"

namespace platform {
namespace {

// Below 0x40, so never the second byte of a character.
bool HoldsLineEnd(const std::string& text) { return text.find_first_of("\r\n") != std::string::npos; }

// The byte count and the flush are part of success, so the caller moves the file into place only
// after its bytes were written out.
bool WriteWholeFile(const std::wstring& path, const std::string& bytes) {
    UniqueHandle file(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    DWORD written = 0;
    bool whole = file && WriteFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
                 written == bytes.size() && FlushFileBuffers(file.get());
    // Closed before the delete: the handle shares nothing, so the file could not be deleted by
    // path while it is open.
    file.reset();
    if (!whole) DeleteFileW(path.c_str());
    return whole;
}

}  // namespace

IniFileRead ReadIniFile(const std::wstring& file, std::string& text) {
    text.clear();
    UniqueHandle handle(CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_EXISTING, 0, nullptr));
    if (!handle) {
        const DWORD error = GetLastError();
        return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? IniFileRead::Missing
                                                                              : IniFileRead::Unreadable;
    }
    // Room for one byte beyond the cap: reading it tells a file too large, whatever size it states.
    std::string bytes(kLargestIniFile + 1, '\0');
    size_t have = 0;
    for (;;) {
        DWORD got = 0;
        if (!ReadFile(handle.get(), &bytes[have], static_cast<DWORD>(bytes.size() - have), &got, nullptr))
            return IniFileRead::Unreadable;
        // Zero bytes means the end of the file, never a full buffer: `have` is at most the cap
        // here, one less than the buffer's size.
        if (got == 0) break;
        have += got;
        if (have > kLargestIniFile) return IniFileRead::TooLarge;
    }
    bytes.resize(have);
    text = std::move(bytes);
    return IniFileRead::Read;
}

std::string IniRead(const std::wstring& file, const std::string& section, const std::string& key,
                    const std::string& defaultValue) {
    std::string text, value;
    if (ReadIniFile(file, text) != IniFileRead::Read || !FindIniValue(text, section, key, value)) return defaultValue;
    return value;
}

bool IniWrite(const std::wstring& file, const std::string& section, const std::string& key,
              const std::string& value) {
    if (HoldsLineEnd(section) || HoldsLineEnd(key) || HoldsLineEnd(value)) return false;
    std::string text;
    const IniFileRead read = ReadIniFile(file, text);
    // A missing file goes on with empty text, so the new file holds just the section line and the
    // entry.
    if (read != IniFileRead::Read && read != IniFileRead::Missing) return false;
    const std::wstring fresh = file + L".new";
    if (!WriteWholeFile(fresh, SetIniValue(text, section, key, value))) return false;
    if (MoveReplacing(fresh, file)) return true;
    DeleteFileW(fresh.c_str());
    return false;
}

}  // namespace platform
