// The manifest split and the package address, on any body the portal might send.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "common/manifest_fields.h"
#include "tests/fuzz/fuzz_check.h"

namespace {

// Where each character of code page 936 text starts: a byte of 0x80 or more leads a pair.
std::vector<bool> CharacterStarts(const std::string& text) {
    std::vector<bool> starts(text.size() + 1, false);
    for (size_t i = 0; i < text.size(); i += static_cast<unsigned char>(text[i]) >= 0x80 ? 2 : 1)
        starts[i] = true;
    return starts;
}

bool IsControl(char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    common::Manifest manifest;
    manifest.text.assign(reinterpret_cast<const char*>(data), size);
    manifest.fields = common::SplitManifest(manifest.text);
    const std::string& text = manifest.text;
    FUZZ_CHECK(text.empty() == manifest.fields.empty());

    // Nothing is lost or trimmed, and every separator is a "|" of its own, not a trail byte:
    // the fields and their separators are the text, give or take a trailing "|".
    const std::vector<bool> starts = CharacterStarts(text);
    size_t at = 0;
    for (size_t i = 0; i < manifest.fields.size(); ++i) {
        const std::string& field = manifest.fields[i];
        FUZZ_CHECK(text.compare(at, field.size(), field) == 0);
        at += field.size();
        if (i + 1 < manifest.fields.size() || at < text.size()) {
            FUZZ_CHECK(at < text.size() && text[at] == '|' && starts[at]);
            ++at;
        }
    }
    FUZZ_CHECK(at == text.size());

    std::string address;
    if (common::PackageAddress(manifest, address)) {
        FUZZ_CHECK(!address.empty() && common::Field(manifest, 3).find(address) != std::string::npos);
        for (char c : address) FUZZ_CHECK(!IsControl(c));
        FUZZ_CHECK(address.front() != ' ' && address.back() != ' ');
    }
    return 0;
}
