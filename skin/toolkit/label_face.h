// The face the skin writes its caption, item labels and status text in.
#pragma once
#include <string>

namespace skin {

// The Song face by the names Windows lists it under on any display language, "宋体" on a
// Chinese one and "SimSun" on others; without either, the first Chinese family installed
// (InstalledChineseFaces) that GDI+ takes, so that the labels are always written. Empty when
// GDI+ takes none.
std::wstring LabelFace();

}  // namespace skin
