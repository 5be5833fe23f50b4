// Where each entry goes, worked out before anything is written, so that the threads that unpack
// entries never look at names.
#pragma once
#include <string>
#include <vector>

#include "central_directory.h"
#include "entry_name.h"

namespace platform::zip {

struct ExtractionPlan {
    std::vector<EntryPath> paths;  // in directory order, up to the first entry that cannot be
    bool complete = false;         // extracted; true when that is none
};

// Entries whose name does not decode or would leave the destination, entries in a format we
// cannot read, and entries whose path runs through a file that an earlier entry puts in place end
// the plan: the extraction stops there as it would on a damaged entry. The last kind would fail
// anyway once that file is in place; stopping early keeps a folder made for the later entry from
// taking the place of the earlier file while both are under way.
ExtractionPlan PlanExtraction(const CentralDirectory& directory);

}  // namespace platform::zip
