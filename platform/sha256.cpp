/*
 * Runs a CNG hash from construction through any number of Add calls to one Finish. An empty
 * `hash_` marks an object that failed to start or is already finished, and Add and Finish then
 * return false.
 */
#include "platform/sha256.h"

#include <algorithm>
#include <limits>

namespace platform {

Sha256::Sha256() {
    BCRYPT_ALG_HANDLE algorithm = nullptr;
    if (!BCRYPT_SUCCESS(BCryptOpenAlgorithmProvider(&algorithm, BCRYPT_SHA256_ALGORITHM, nullptr, 0))) return;
    algorithm_.reset(algorithm);
    BCRYPT_HASH_HANDLE hash = nullptr;
    // No object buffer of ours: since Windows 7 the provider keeps the hash state itself.
    if (BCRYPT_SUCCESS(BCryptCreateHash(algorithm_.get(), &hash, nullptr, 0, nullptr, 0, 0))) hash_.reset(hash);
}

bool Sha256::Add(const void* bytes, size_t size) {
    auto* next = static_cast<unsigned char*>(const_cast<void*>(bytes));
    while (size > 0) {
        // BCryptHashData takes a 32-bit length, so larger input goes in pieces of at most
        // 4294967295 bytes.
        const ULONG piece = static_cast<ULONG>(std::min<size_t>(size, std::numeric_limits<ULONG>::max()));
        if (!hash_ || !BCRYPT_SUCCESS(BCryptHashData(hash_.get(), next, piece, 0))) return false;
        next += piece;
        size -= piece;
    }
    return static_cast<bool>(hash_);
}

bool Sha256::Finish(Sha256Digest& digest) {
    if (!hash_) return false;
    const bool done =
        BCRYPT_SUCCESS(BCryptFinishHash(hash_.get(), digest.data(), static_cast<ULONG>(digest.size()), 0));
    // Dropped even on failure, since a finished hash object takes no more data.
    hash_.reset();
    return done;
}

}  // namespace platform
