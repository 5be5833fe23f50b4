#include "trust.h"

#include <windows.h>
#include <softpub.h>
#include <wincrypt.h>
#include <wintrust.h>

#include <algorithm>

#include "certificate_key.h"
#include "text.h"

namespace platform {
namespace {

// One WinVerifyTrust verification whose provider state is always closed again.
class TrustVerification {
public:
    explicit TrustVerification(const LockedFile& file) {
        file_.cbStruct = sizeof file_;
        file_.pcwszFilePath = file.path().c_str();
        file_.hFile = file.handle();
        data_.cbStruct = sizeof data_;
        data_.dwUIChoice = WTD_UI_NONE;
        // No revocation lookups: the updater must decide without reaching a CRL server.
        data_.fdwRevocationChecks = WTD_REVOKE_NONE;
        data_.dwUnionChoice = WTD_CHOICE_FILE;
        data_.pFile = &file_;
        data_.dwStateAction = WTD_STATEACTION_VERIFY;
        status_ = WinVerifyTrust(nullptr, &action_, &data_);
    }
    ~TrustVerification() {
        data_.dwStateAction = WTD_STATEACTION_CLOSE;
        WinVerifyTrust(nullptr, &action_, &data_);
    }
    TrustVerification(const TrustVerification&) = delete;
    TrustVerification& operator=(const TrustVerification&) = delete;

    bool Succeeded() const { return status_ == ERROR_SUCCESS; }

    // The signer's certificate, valid while this object lives; null when the signature is not
    // valid or its chain reports any error. Wine accepts an untrusted root here where Windows
    // does not, so the chain's own status decides.
    PCCERT_CONTEXT TrustedSigner() const {
        if (!Succeeded()) return nullptr;
        CRYPT_PROVIDER_DATA* provider = WTHelperProvDataFromStateData(data_.hWVTStateData);
        CRYPT_PROVIDER_SGNR* signer = provider ? WTHelperGetProvSignerFromChain(provider, 0, FALSE, 0) : nullptr;
        if (!signer || !signer->pChainContext) return nullptr;
        if (signer->pChainContext->TrustStatus.dwErrorStatus != CERT_TRUST_NO_ERROR) return nullptr;
        CRYPT_PROVIDER_CERT* certificate = WTHelperGetProvCertFromChain(signer, 0);
        return certificate ? certificate->pCert : nullptr;
    }

private:
    GUID action_ = WINTRUST_ACTION_GENERIC_VERIFY_V2;
    WINTRUST_FILE_INFO file_{};
    WINTRUST_DATA data_{};
    LONG status_;
};

std::wstring SimpleDisplayName(PCCERT_CONTEXT certificate) {
    DWORD size = CertGetNameStringW(certificate, CERT_NAME_SIMPLE_DISPLAY_TYPE, 0, nullptr, nullptr, 0);
    if (size <= 1) return {};
    std::wstring name(size, L'\0');
    CertGetNameStringW(certificate, CERT_NAME_SIMPLE_DISPLAY_TYPE, 0, nullptr, name.data(), size);
    name.resize(size - 1);
    return name;
}

bool KeyIsPinned(PCCERT_CONTEXT certificate, const std::vector<KeyPin>& keyPins) {
    if (keyPins.empty()) return true;
    KeyPin key;
    return KeyPinOf(*certificate, key) && std::find(keyPins.begin(), keyPins.end(), key) != keyPins.end();
}

}  // namespace

bool VerifyPublisherSignature(const LockedFile& file, const std::string& expectedPublisher,
                              const std::vector<KeyPin>& keyPins) {
    if (!file.handle() || expectedPublisher.empty()) return false;
    // The provider reads the handle from where it stands.
    LARGE_INTEGER start{};
    if (!SetFilePointerEx(file.handle(), start, nullptr, FILE_BEGIN)) return false;
    TrustVerification verification(file);
    PCCERT_CONTEXT signer = verification.TrustedSigner();
    return signer && SimpleDisplayName(signer) == WideFromAnsi(expectedPublisher) && KeyIsPinned(signer, keyPins);
}

}  // namespace platform
