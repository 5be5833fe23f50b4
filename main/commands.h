// The "文件" menu, its commands, the caption-button procedures and the close confirmation.
#pragma once
#include <string>

#include "platform/controls/menu.h"

namespace lumora {

extern const platform::MenuItem kFileMenu[];
extern const size_t kFileMenuCount;
constexpr size_t kFileMenuTopIndex = 0;  // "文件" on the menu bar

void StartUpdater();
void OpenExternalPage(const std::string& address);
void ShowFileMenu();
void ShowVersionBox();
bool OnCloseQuery();

}  // namespace lumora
