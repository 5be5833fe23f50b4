// SHA-256 through the system's CNG provider, fed piece by piece.
#pragma once
#include <windows.h>
#include <bcrypt.h>

#include <array>
#include <cstddef>

#include "platform/handles.h"

namespace platform {

using Sha256Digest = std::array<unsigned char, 32>;

class Sha256 {
public:
    Sha256();  // check ok() before use: the provider may refuse
    bool ok() const { return static_cast<bool>(hash_); }
    bool Add(const void* bytes, size_t size);
    // The digest of everything added; the object is spent afterwards.
    bool Finish(Sha256Digest& digest);

private:
    struct AlgorithmTraits {
        static BCRYPT_ALG_HANDLE invalid() { return nullptr; }
        static bool valid(BCRYPT_ALG_HANDLE v) { return v != nullptr; }
        static void close(BCRYPT_ALG_HANDLE v) { BCryptCloseAlgorithmProvider(v, 0); }
    };
    struct HashTraits {
        static BCRYPT_HASH_HANDLE invalid() { return nullptr; }
        static bool valid(BCRYPT_HASH_HANDLE v) { return v != nullptr; }
        static void close(BCRYPT_HASH_HANDLE v) { BCryptDestroyHash(v); }
    };
    Owned<BCRYPT_ALG_HANDLE, AlgorithmTraits> algorithm_;
    Owned<BCRYPT_HASH_HANDLE, HashTraits> hash_;  // declared last: destroyed before its provider
};

}  // namespace platform
