// UTF-16 as Windows has it: high surrogates followed by low ones, and nothing else of them.
#pragma once
#include <cstdint>
#include <string>

inline bool IsWellFormedUtf16(const std::wstring& units) {
    for (size_t i = 0; i < units.size(); ++i) {
        const uint32_t unit = static_cast<uint32_t>(units[i]);
        if (unit > 0xFFFF) return false;
        if (unit >= 0xDC00 && unit <= 0xDFFF) return false;
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            if (i + 1 == units.size()) return false;
            const uint32_t low = static_cast<uint32_t>(units[++i]);
            if (low < 0xDC00 || low > 0xDFFF) return false;
        }
    }
    return true;
}
