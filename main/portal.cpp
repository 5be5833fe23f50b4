/*
 * Joins paths onto the build's base URL and cuts the host out of that URL by plain string search.
 */
#include "main/portal.h"

#include "lumora_settings.h"

namespace lumora {

const char kHomePagePath[] = "/ttv/ty.htm";

std::string PortalAddress(const std::string& path) { return LUMORA_PORTAL_URL + path; }

std::string PortalHost() {
    std::string url = LUMORA_PORTAL_URL;
    size_t scheme = url.find("://");
    std::string rest = scheme == std::string::npos ? url : url.substr(scheme + 3);
    // With no slash left, find gives npos and substr keeps everything.
    return rest.substr(0, rest.find('/'));
}

}  // namespace lumora
