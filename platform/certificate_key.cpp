#include "platform/certificate_key.h"

#include "platform/handles.h"
#include "platform/sha256.h"

namespace platform {
namespace {

struct LocalMemoryTraits {
    static BYTE* invalid() { return nullptr; }
    static bool valid(BYTE* v) { return v != nullptr; }
    static void close(BYTE* v) { LocalFree(v); }
};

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
    Sha256 hash;
    return hash.Add(owned.get(), size) && hash.Finish(pin);
}

}  // namespace platform
