// Code-signature check of a program file before it is started.
#pragma once
#include <string>
#include <vector>

#include "platform/key_pins.h"
#include "platform/locked_file.h"

namespace platform {

// True only when the file carries a valid Authenticode signature whose certificate chain ends in
// a trusted root with no chain error, and whose signer's simple display name equals
// `expectedPublisher` exactly (code page 936). When `keyPins` is not empty, the signer's public
// key must also be one of them: a CA that issues our name to someone else, or a root planted in
// the store, does not pass then. The check reads through the file's own handle, so it judges the
// bytes that stay locked in place until the program is started.
bool VerifyPublisherSignature(const LockedFile& file, const std::string& expectedPublisher,
                              const std::vector<KeyPin>& keyPins);

}  // namespace platform
