#include "platform/certificate_key.h"

#include <bcrypt.h>

#include "platform/handles.h"

namespace platform {
namespace {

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

struct LocalMemoryTraits {
    static BYTE* invalid() { return nullptr; }
    static bool valid(BYTE* v) { return v != nullptr; }
    static void close(BYTE* v) { LocalFree(v); }
};

bool Sha256(const BYTE* bytes, DWORD size, KeyPin& digest) {
    BCRYPT_ALG_HANDLE algorithmHandle = nullptr;
    if (!BCRYPT_SUCCESS(BCryptOpenAlgorithmProvider(&algorithmHandle, BCRYPT_SHA256_ALGORITHM, nullptr, 0)))
        return false;
    Owned<BCRYPT_ALG_HANDLE, AlgorithmTraits> algorithm(algorithmHandle);
    BCRYPT_HASH_HANDLE hashHandle = nullptr;
    // No object buffer of ours: since Windows 7 the provider keeps the hash state itself.
    if (!BCRYPT_SUCCESS(BCryptCreateHash(algorithm.get(), &hashHandle, nullptr, 0, nullptr, 0, 0))) return false;
    Owned<BCRYPT_HASH_HANDLE, HashTraits> hash(hashHandle);
    return BCRYPT_SUCCESS(BCryptHashData(hash.get(), const_cast<BYTE*>(bytes), size, 0)) &&
           BCRYPT_SUCCESS(BCryptFinishHash(hash.get(), digest.data(), static_cast<ULONG>(digest.size()), 0));
}

}  // namespace

bool KeyPinOf(const CERT_CONTEXT& certificate, KeyPin& pin) {
    if (!certificate.pCertInfo) return false;
    // Encoded anew from the decoded certificate: DER has one encoding, the one the PEM file holds.
    BYTE* encoded = nullptr;
    DWORD size = 0;
    if (!CryptEncodeObjectEx(X509_ASN_ENCODING, X509_PUBLIC_KEY_INFO, &certificate.pCertInfo->SubjectPublicKeyInfo,
                             CRYPT_ENCODE_ALLOC_FLAG, nullptr, &encoded, &size))
        return false;
    Owned<BYTE*, LocalMemoryTraits> owned(encoded);
    return Sha256(owned.get(), size, pin);
}

}  // namespace platform
