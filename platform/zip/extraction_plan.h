// Where each entry goes, worked out before anything is written, so that the threads that unpack
// entries never look at names.
#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "central_directory.h"
#include "entry_name.h"

namespace platform::zip {

// Windows' classic path limit (MAX_PATH), the terminating zero included, in UTF-16 units: what
// we unpack is opened, moved and removed by calls that take no longer path.
constexpr size_t kLongestPath = 260;
// Components below the destination. No package nests deeper, and each level is a folder that a
// failed run must take back.
constexpr size_t kDeepestPath = 32;

enum class PlanEnd {
    AllEntries,  // every entry has its place
    BadEntry,    // the paths stop before the first entry that cannot be extracted
    OverLimit,   // an entry's name or path is too long, or its path too deep: no path is given
    Stopped,     // the stop came while planning: no path is given
};

struct ExtractionPlan {
    std::vector<EntryPath> paths;  // in directory order
    PlanEnd end = PlanEnd::AllEntries;
};

// Asked before each entry; true ends the plan.
using PlanStop = std::function<bool()>;

// Entries whose name does not decode or would leave the destination, entries in a format we
// cannot read, and entries whose path runs through a file that an earlier entry puts in place end
// the plan: the extraction stops there as it would on a damaged entry. The last kind would fail
// anyway once that file is in place; stopping early keeps a folder made for the later entry from
// taking the place of the earlier file while both are under way.
// An entry whose name or full path (`destination`, a separator and its path), with a terminating
// zero, needs more than kLongestPath units, or that lies more than kDeepestPath levels below
// `destination`, ends the plan with no path at all: a name like that is no package of ours, so
// nothing of it is unpacked. So does one whose full path with `pathGrowth` units added (where the
// caller later moves or copies what is unpacked: a folder of a longer name), or, for a file, the
// full path of the temporary file it is written to first (in its folder, kLongestStagedName
// units at most), would need more. A name is decoded only when it has fewer bytes than three
// times kLongestPath and taken apart only when it is shorter than kLongestPath: the work grows
// with the number of names, not with their length.
ExtractionPlan PlanExtraction(const CentralDirectory& directory, const std::wstring& destination,
                              size_t pathGrowth, const PlanStop& stopped = nullptr);

}  // namespace platform::zip
