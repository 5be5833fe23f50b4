#include "platform/ini.h"

#include <windows.h>

#include "platform/file_moves.h"
#include "platform/files.h"
#include "platform/folder_tree.h"
#include "platform/handles.h"
#include "platform/ini_text.h"

namespace platform {
namespace {

// Below 0x40, so never the second byte of a character.
bool HoldsLineEnd(const std::string& text) { return text.find_first_of("\r\n") != std::string::npos; }

bool WriteWholeFile(const std::wstring& path, const std::string& bytes) {
    UniqueHandle file(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    DWORD written = 0;
    bool whole = file && WriteFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
                 written == bytes.size() && FlushFileBuffers(file.get());
    file.reset();
    if (!whole) DeleteFileW(path.c_str());
    return whole;
}

}  // namespace

std::string IniRead(const std::wstring& file, const std::string& section, const std::string& key,
                    const std::string& defaultValue) {
    std::string text, value;
    if (!ReadWholeFile(file, text) || !FindIniValue(text, section, key, value)) return defaultValue;
    return value;
}

bool IniWrite(const std::wstring& file, const std::string& section, const std::string& key,
              const std::string& value) {
    if (HoldsLineEnd(section) || HoldsLineEnd(key) || HoldsLineEnd(value)) return false;
    std::string text;
    if (!ReadWholeFile(file, text) && IsFile(file)) return false;  // there, but not readable
    const std::wstring fresh = file + L".new";
    if (!WriteWholeFile(fresh, SetIniValue(text, section, key, value))) return false;
    if (MoveReplacing(fresh, file)) return true;
    DeleteFileW(fresh.c_str());
    return false;
}

}  // namespace platform
