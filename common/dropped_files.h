// What an update must take away: the files the installed release consists of that the new one
// no longer has, so the program folder does not end up as the old release plus the new.
#pragma once
#include <string>
#include <vector>

#include "common/release_list.h"

namespace common {

// The names `installed` lists and `next` does not (letter case aside), in the order `installed`
// lists them. Never the main program, nor anything under a name of the update's own
// (UpdateLayout::IsReservedName): a list that names one does not get it removed.
std::vector<std::wstring> DroppedFiles(const ReleaseList& installed, const ReleaseList& next);

}  // namespace common
