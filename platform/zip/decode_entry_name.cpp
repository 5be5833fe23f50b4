#include "entry_name.h"
#include "platform/text.h"

namespace platform::zip {

bool DecodeEntryName(const ZipEntry& entry, std::wstring& name) {
    name.clear();
    if (entry.rawName.empty()) return false;
    if (entry.NameIsUtf8()) return DecodeUtf8Name(entry.rawName, name);
    // A name that is not wholly code page 936 is refused, never taken with marks in it.
    return WideFromAnsi(entry.rawName, name);
}

}  // namespace platform::zip
