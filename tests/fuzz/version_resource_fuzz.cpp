// The ProductVersion reader on any version block a file might carry, against a model that reads
// the whole tree off the buffer first and looks the path up afterwards.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "platform/memory_source.h"
#include "platform/version_block.h"
#include "tests/fuzz/fuzz_check.h"

namespace {

struct Tree {
    std::u16string key;
    std::vector<uint8_t> value;  // the stated value, cut at the node's end
    std::vector<Tree> children;  // those before the first one that does not read
};

class TreeReader {
public:
    explicit TreeReader(const uint8_t* data) : data_(data) {}

    // The node at `start` within [start, limit), with `depth` levels of children below it.
    bool Read(size_t start, size_t limit, int depth, Tree& tree) const {
        if (start + 6 > limit) return false;
        const size_t length = Word(start), valueLength = Word(start + 2), type = Word(start + 4);
        if (length < 6 || start + length > limit) return false;
        const size_t end = start + length;
        size_t at = start + 6;
        while (at + 2 <= end && Word(at) != 0) tree.key += static_cast<char16_t>(Word(at)), at += 2;
        if (at + 2 > end) return false;
        const size_t value = Align(at + 2);
        const size_t valueBytes = valueLength * (type == 1 ? 2 : 1);
        for (size_t i = value; i < value + valueBytes && i < end; ++i) tree.value.push_back(data_[i]);
        if (depth == 0) return true;
        for (size_t child = Align(value + valueBytes); child < end;) {
            Tree next;
            if (!Read(child, end, depth - 1, next)) break;
            child = Align(child + Word(child));
            tree.children.push_back(std::move(next));
        }
        return true;
    }

private:
    static size_t Align(size_t offset) { return (offset + 3) / 4 * 4; }
    size_t Word(size_t at) const { return data_[at] | data_[at + 1] << 8; }

    const uint8_t* data_;
};

std::u16string Lower(std::u16string text) {
    for (char16_t& c : text)
        if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c + 32);
    return text;
}

const Tree* Child(const Tree* tree, const std::u16string& key) {
    if (!tree) return nullptr;
    for (const Tree& child : tree->children)
        if (Lower(child.key) == Lower(key)) return &child;
    return nullptr;
}

bool ModelProductVersion(const uint8_t* data, size_t size, std::u16string& version) {
    Tree root;
    if (!TreeReader(data).Read(0, size, 3, root)) return false;
    const Tree* translation = Child(Child(&root, u"VarFileInfo"), u"Translation");
    if (!translation || translation->value.size() < 4) return false;
    const std::vector<uint8_t>& pair = translation->value;
    char name[9];
    std::snprintf(name, sizeof name, "%04x%04x", pair[0] | pair[1] << 8, pair[2] | pair[3] << 8);
    const Tree* text = Child(Child(Child(&root, u"StringFileInfo"), std::u16string(name, name + 8)), u"ProductVersion");
    if (!text) return false;
    version.clear();
    for (size_t i = 0; i + 1 < text->value.size(); i += 2) {
        const char16_t unit = static_cast<char16_t>(text->value[i] | text->value[i + 1] << 8);
        if (unit == 0) break;
        version += unit;
    }
    return !version.empty();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::u16string version = u"untouched";
    const bool found = platform::ProductVersionInBlock(platform::MemorySource(data, size), version);
    std::u16string modelVersion;
    const bool modelFound = ModelProductVersion(data, size, modelVersion);
    FUZZ_CHECK(found == modelFound);
    FUZZ_CHECK(found ? version == modelVersion : version == u"untouched");
    if (!found) return 0;
    FUZZ_CHECK(!version.empty() && version.find(u'\0') == std::u16string::npos && 2 * version.size() < size);
    // Bytes after the block change nothing: its own lengths, not the buffer's, bound it.
    std::vector<uint8_t> longer(data, data + size);
    longer.resize(size + 64, 0x41);
    std::u16string again;
    FUZZ_CHECK(platform::ProductVersionInBlock(platform::MemorySource(longer.data(), longer.size()), again));
    FUZZ_CHECK(again == version);
    return 0;
}
