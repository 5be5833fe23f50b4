// The release list's parser, on any text a main program might carry: what it accepts is written
// back byte for byte, so it has one spelling, and every name stays inside the program folder.
#include <cstddef>
#include <cstdint>
#include <string>

#include "common/release_list.h"
#include "tests/fuzz/fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    common::ReleaseList list;
    list.version = "untouched";
    if (!common::ParseReleaseList(text, list)) {
        FUZZ_CHECK(list.version == "untouched" && list.files.empty());
        return 0;
    }
    FUZZ_CHECK(text.size() <= common::kMaxReleaseListBytes);
    FUZZ_CHECK(!list.version.empty() && list.version.size() <= 64);
    for (const common::ReleaseFile& file : list.files) {
        FUZZ_CHECK(common::IsListableName(file.name));
        FUZZ_CHECK(file.name.find_first_of(L"/:") == std::wstring::npos);
        FUZZ_CHECK(file.name.front() != L'\\' && file.name.back() != L'\\');
        FUZZ_CHECK(file.name.find(L"\\\\") == std::wstring::npos);
    }
    FUZZ_CHECK(common::FormatReleaseList(list) == text);
    return 0;
}
