/*
 * Reads the list resource out of a program file, capped at kMaxReleaseListBytes, and parses it
 * only after that succeeds.
 */
#include "common/embedded_release_list.h"

#include "platform/program_resource.h"

namespace common {

bool ReadEmbeddedReleaseList(const std::wstring& programPath, ReleaseList& list) {
    std::string text;
    return platform::ReadDataResource(programPath, kReleaseListResource, kMaxReleaseListBytes, text) &&
           ParseReleaseList(text, list);
}

}  // namespace common
