// Code-signature check of a program file before it is started.
#pragma once
#include <string>

namespace platform {

// True only when `filePath` carries a valid Authenticode signature whose certificate chain ends
// in a trusted root with no chain error, and whose signer's simple display name equals
// `expectedPublisher` exactly (both code page 936).
bool VerifyPublisherSignature(const std::string& filePath, const std::string& expectedPublisher);

}  // namespace platform
