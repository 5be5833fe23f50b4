// What every path below the destination must look like, whoever worked it out.
#pragma once
#include <cstdint>
#include <string>

#include "platform/zip/entry_name.h"
#include "tests/fuzz/fuzz_check.h"

inline void CheckRelativePath(const platform::zip::EntryPath& path) {
    FUZZ_CHECK(path.isFolder || !path.relative.empty());
    const std::wstring& relative = path.relative;
    FUZZ_CHECK(relative.find_first_of(L"/:") == std::wstring::npos);
    // Components joined by single separators, none empty, none "." or "..", none that Windows
    // would change by dropping a trailing dot or space.
    size_t start = 0;
    while (!relative.empty() && start <= relative.size()) {
        size_t end = relative.find(L'\\', start);
        if (end == std::wstring::npos) end = relative.size();
        const std::wstring component = relative.substr(start, end - start);
        FUZZ_CHECK(!component.empty() && component != L"." && component != L"..");
        FUZZ_CHECK(component.back() != L'.' && component.back() != L' ');
        for (wchar_t c : component) FUZZ_CHECK(static_cast<uint32_t>(c) >= 0x20);
        start = end + 1;
    }
}
