// The size and SHA-256 of a file's bytes, read through a handle its caller holds: what is
// measured is what that handle keeps from changing.
#pragma once
#include <windows.h>

#include <cstdint>

#include "platform/sha256.h"

namespace platform {

struct FileDigest {
    uint64_t size = 0;
    Sha256Digest sha256{};
};

// Reads the file from its first byte to its end at explicit offsets, so the handle's own
// position does not matter. False when a read fails or the hash cannot be made.
bool DigestOfFile(HANDLE file, FileDigest& digest);

}  // namespace platform
