// Addresses on the portal server, from the build's base URL.
#pragma once
#include <string>

namespace lumora {

std::string PortalAddress(const std::string& path);  // base URL + path
// The portal's host (with its port, when the base URL names one), without scheme or path.
std::string PortalHost();

extern const char kHomePagePath[];  // "/ttv/ty.htm"

}  // namespace lumora
