// A file name as Windows compares names, for keys of sets and maps.
#pragma once
#include <string>

namespace platform {

// `name` with letter case folded: two names are one file's when their folded forms are equal.
std::wstring FoldedName(std::wstring name);

}  // namespace platform
