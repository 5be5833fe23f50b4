// The pin of the key a certificate names, computed the way tools/publisher-pin computes it from
// the certificate's PEM file, so a pin printed at release time matches what the updater finds.
#pragma once
#include <windows.h>
#include <wincrypt.h>

#include "platform/key_pins.h"

namespace platform {

// SHA-256 of the DER of the certificate's SubjectPublicKeyInfo; false when it cannot be encoded
// or hashed.
bool KeyPinOf(const CERT_CONTEXT& certificate, KeyPin& pin);

}  // namespace platform
