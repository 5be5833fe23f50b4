// The temporary name a file is written under before it goes in place: "~lumora-<process
// id>-<count>.tmp" in the folder of its real name. Its longest form counts against the path limit.
#pragma once
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <limits>

namespace platform::zip {

constexpr wchar_t kStagedNamePrefix[] = L"~lumora-";
constexpr wchar_t kStagedNameSuffix[] = L".tmp";
// The process id and the count are both 32 bits wide: ten digits each at most, with a "-" between.
constexpr size_t kLongestNumber = std::numeric_limits<uint32_t>::digits10 + 1;
constexpr size_t kLongestStagedName =
    std::size(kStagedNamePrefix) - 1 + kLongestNumber + 1 + kLongestNumber + std::size(kStagedNameSuffix) - 1;

}  // namespace platform::zip
