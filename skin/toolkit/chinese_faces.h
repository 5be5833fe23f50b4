// The font families the system has for simplified Chinese: where to look for a face that can
// write the skin's labels when the Song face is missing under every name it goes by.
#pragma once
#include <string>
#include <vector>

namespace skin {

// The families GDI lists for GB2312_CHARSET, in its order, each once, without the vertical
// ('@') variants, which lay text on its side.
std::vector<std::wstring> InstalledChineseFaces();

}  // namespace skin
