// What every path below the destination must look like, whoever worked it out.
#pragma once
#include <cstdint>
#include <regex>
#include <string>

#include "platform/zip/entry_name.h"
#include "tests/fuzz/fuzz_check.h"

// A component of short-name (8.3 alias) shape, as a pattern rather than the parser's scan: 1 to 6
// characters, "~" and digits before the first dot, at most 3 characters after it.
inline bool ShapedLikeShortName(const std::wstring& component) {
    static const std::wregex shape(L"[^.]{1,6}~[0-9]+(\\.[\\s\\S]{0,3})?");
    return std::regex_match(component, shape);
}

inline void CheckRelativePath(const platform::zip::EntryPath& path) {
    FUZZ_CHECK(path.isFolder || !path.relative.empty());
    const std::wstring& relative = path.relative;
    FUZZ_CHECK(relative.find_first_of(L"/:") == std::wstring::npos);
    // Components joined by single separators, none empty, none "." or "..", none that Windows
    // would change by dropping a trailing dot or space, none that may alias another's long name.
    size_t start = 0;
    while (!relative.empty() && start <= relative.size()) {
        size_t end = relative.find(L'\\', start);
        if (end == std::wstring::npos) end = relative.size();
        const std::wstring component = relative.substr(start, end - start);
        FUZZ_CHECK(!component.empty() && component != L"." && component != L"..");
        FUZZ_CHECK(component.back() != L'.' && component.back() != L' ');
        FUZZ_CHECK(!ShapedLikeShortName(component));
        for (wchar_t c : component) FUZZ_CHECK(static_cast<uint32_t>(c) >= 0x20);
        start = end + 1;
    }
}
