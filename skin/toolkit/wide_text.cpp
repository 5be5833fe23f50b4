#include "skin/toolkit/wide_text.h"

#include "platform/text.h"

namespace skin {

std::wstring AnsiToWide(const std::string& text) {
    // GDI+ reads up to the first NUL, so that is where the text ends.
    return platform::WideFromAnsi(text.substr(0, text.find('\0')));
}

}  // namespace skin
