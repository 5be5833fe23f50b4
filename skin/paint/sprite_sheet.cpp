#include "skin/paint/sprite_sheet.h"

#include <iterator>

namespace skin {

CaptionColumn CaptionColumnOf(int32_t kind) {
    // Kind 6 has a cell although no frame gets such a button; unknown kinds show help's.
    static constexpr CaptionColumn kColumns[] = {
        {0, 27},    // 0: none
        {162, 40},  // 1: close
        {135, 27},  // 2: restore
        {108, 27},  // 3: maximize
        {81, 27},   // 4: minimize
        {54, 27},   // 5: main menu
        {27, 27},   // 6
        {0, 27},    // 7: help
    };
    if (kind < 0 || kind >= static_cast<int32_t>(std::size(kColumns))) return kColumns[0];
    return kColumns[kind];
}

}  // namespace skin
