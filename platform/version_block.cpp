#include "platform/version_block.h"

#include <cstdint>
#include <initializer_list>
#include <utility>

namespace platform {
namespace {

// Every node of the block: wLength, wValueLength, wType, then its key, value and children, each
// starting on a four-byte boundary of the block.
constexpr uint64_t kNodeHeaderSize = 6;
constexpr uint16_t kTextValue = 1;  // wValueLength counts UTF-16 units, not bytes

uint64_t Aligned(uint64_t offset) { return (offset + 3) & ~uint64_t{3}; }

bool ReadWord(const ByteSource& block, uint64_t offset, uint16_t& word) {
    unsigned char bytes[2];
    if (!block.ReadAt(offset, bytes, sizeof bytes)) return false;
    word = static_cast<uint16_t>(bytes[0] | bytes[1] << 8);
    return true;
}

struct Node {
    uint64_t end = 0;          // the node's bytes are [start, end), within its parent's
    uint64_t value = 0;        // where the value starts
    uint64_t valueBytes = 0;   // as the node states it: not checked against `end`
    uint64_t children = 0;     // where the first child starts
    std::u16string key;
};

// The node at `start`, which must lie inside [.., parentEnd).
bool ReadNode(const ByteSource& block, uint64_t start, uint64_t parentEnd, Node& node) {
    uint16_t length = 0, valueLength = 0, type = 0;
    if (start >= parentEnd || !ReadWord(block, start, length) || !ReadWord(block, start + 2, valueLength) ||
        !ReadWord(block, start + 4, type))
        return false;
    if (length < kNodeHeaderSize || length > parentEnd - start) return false;
    node.end = start + length;
    node.key.clear();
    uint64_t at = start + kNodeHeaderSize;
    for (uint16_t unit = 0;; at += 2) {
        if (at + 2 > node.end || !ReadWord(block, at, unit)) return false;  // a key with no end
        if (unit == 0) break;
        node.key += static_cast<char16_t>(unit);
    }
    node.value = Aligned(at + 2);
    node.valueBytes = static_cast<uint64_t>(valueLength) * (type == kTextValue ? 2 : 1);
    node.children = Aligned(node.value + node.valueBytes);
    return true;
}

bool SameKey(const std::u16string& key, const char16_t* wanted) {
    auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c; };
    size_t i = 0;
    for (; i < key.size() && wanted[i]; ++i)
        if (lower(key[i]) != lower(wanted[i])) return false;
    return i == key.size() && !wanted[i];
}

// The first child of `parent` with the key `wanted`. The search stops at a child it cannot read,
// since the next one is found only through that one's length.
bool FindChild(const ByteSource& block, const Node& parent, const char16_t* wanted, Node& child) {
    for (uint64_t at = parent.children; at < parent.end;) {
        if (!ReadNode(block, at, parent.end, child)) return false;
        if (SameKey(child.key, wanted)) return true;
        at = Aligned(child.end);
    }
    return false;
}

// The path from the root, one key per step.
bool FindPath(const ByteSource& block, const Node& root, std::initializer_list<const char16_t*> path, Node& found) {
    found = root;
    Node child;
    for (const char16_t* key : path) {
        if (!FindChild(block, found, key, child)) return false;
        found = child;
    }
    return true;
}

// The value's bytes that lie inside its node: a stated length past the node's end is cut there.
uint64_t ValueBytesInside(const Node& node) {
    if (node.value >= node.end) return 0;
    return node.valueBytes < node.end - node.value ? node.valueBytes : node.end - node.value;
}

// "llllcccc": the table name of a language and code page, as VerQueryValueW's callers spell it.
std::u16string TableName(uint16_t language, uint16_t codePage) {
    const char* const kHex = "0123456789abcdef";
    std::u16string name;
    for (uint16_t number : {language, codePage})
        for (int shift = 12; shift >= 0; shift -= 4) name += static_cast<char16_t>(kHex[number >> shift & 0xF]);
    return name;
}

}  // namespace

bool ProductVersionInBlock(const ByteSource& block, std::u16string& version) {
    Node root;
    // The root is held to the bytes there are; its own key is whatever it is.
    if (!ReadNode(block, 0, block.Size(), root)) return false;

    Node translation;
    uint16_t language = 0, codePage = 0;
    if (!FindPath(block, root, {u"VarFileInfo", u"Translation"}, translation) || ValueBytesInside(translation) < 4 ||
        !ReadWord(block, translation.value, language) || !ReadWord(block, translation.value + 2, codePage))
        return false;

    const std::u16string table = TableName(language, codePage);
    Node productVersion;
    if (!FindPath(block, root, {u"StringFileInfo", table.c_str(), u"ProductVersion"}, productVersion)) return false;
    std::u16string text;
    const uint64_t end = productVersion.value + ValueBytesInside(productVersion);
    for (uint64_t at = productVersion.value; at + 2 <= end; at += 2) {
        uint16_t unit = 0;
        if (!ReadWord(block, at, unit) || unit == 0) break;
        text += static_cast<char16_t>(unit);
    }
    if (text.empty()) return false;
    version = std::move(text);
    return true;
}

}  // namespace platform
