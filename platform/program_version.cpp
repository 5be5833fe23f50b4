#include "platform/program_version.h"

#include <windows.h>

#include <vector>

#include "platform/memory_source.h"
#include "platform/text.h"
#include "platform/version_block.h"

namespace platform {

bool ReadProductVersion(const std::wstring& programPath, std::string& version) {
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(programPath.c_str(), &ignored);
    if (size == 0) return false;
    std::vector<char> info(size);
    if (!GetFileVersionInfoW(programPath.c_str(), 0, size, info.data())) return false;
    // Our own reader, not VerQueryValueW: that one believes every length the file's block states.
    std::u16string text;
    if (!ProductVersionInBlock(MemorySource(info.data(), info.size()), text)) return false;
    version = AnsiFromWide(std::wstring(text.begin(), text.end()));
    return true;
}

}  // namespace platform
