// Where each entry's data lies in the archive, and the check that every entry has bytes of its
// own: entries that overlap, or that name one compressed stream twice, would let a small archive
// unpack to many times its size.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/byte_source.h"
#include "central_directory.h"

namespace platform::zip {

// The offset of each entry's data, in directory order, read from the local headers. False when a
// local header is damaged, data would run into the central directory, or two entries' records
// (local header and data) share any byte.
bool LayOutEntries(const ByteSource& archive, const CentralDirectory& directory,
                   std::vector<uint64_t>& dataOffsets);

}  // namespace platform::zip
