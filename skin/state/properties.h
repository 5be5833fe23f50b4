// The window properties in which the engine keeps per-window state. A property that was never
// set reads 0; the engine sets properties to 0 instead of removing them.
#pragma once
#include <windows.h>

#include <cstdint>

namespace skin {

// On an attached frame window.
inline constexpr char Skorvane_WndProc[] = "Skorvane_WndProc";  // also on skinned children
inline constexpr char Velkin_DUIIndex[] = "Velkin_DUIIndex";
inline constexpr char Velkin_BannerHeight[] = "Velkin_BannerHeight";
inline constexpr char Velkin_StatusHeight[] = "Velkin_StatusHeight";
inline constexpr char Velkin_MaximizeBox[] = "Velkin_MaximizeBox";
inline constexpr char Velkin_bSizeBox[] = "Velkin_bSizeBox";
inline constexpr char Velkin_MinWidth[] = "Velkin_MinWidth";
inline constexpr char Velkin_MinHeight[] = "Velkin_MinHeight";
inline constexpr char Velkin_Maximize[] = "Velkin_Maximize";
inline constexpr char Velkin_Dpi[] = "Velkin_Dpi";  // the DPI the frame is drawn at; 0 reads as 96
inline constexpr char Velkin_bMinimize[] = "Velkin_bMinimize";
inline constexpr char Velkin_bTracking[] = "Velkin_bTracking";
inline constexpr char Velkin_Event_HelpClick[] = "Velkin_Event_HelpClick";
inline constexpr char Velkin_Event_MainMenuClick[] = "Velkin_Event_MainMenuClick";
inline constexpr char Velkin_hWndChild[] = "Velkin_hWndChild";
inline constexpr char Velkin_nWidth[] = "Velkin_nWidth";
inline constexpr char Velkin_nHeight[] = "Velkin_nHeight";
inline constexpr char VelkinCacheDC[] = "VelkinCacheDC";
inline constexpr char VelkinBackDC[] = "VelkinBackDC";
inline constexpr char VelkinCacheBitmap[] = "VelkinCacheBitmap";
inline constexpr char VelkinCacheOldBitmap[] = "VelkinCacheOldBitmap";
inline constexpr char VelkinBackBitmap[] = "VelkinBackBitmap";
inline constexpr char VelkinBackOldBitmap[] = "VelkinBackOldBitmap";

// On a skinned child button.
inline constexpr char Velkin_WindowType[] = "Velkin_WindowType";
inline constexpr char Velkin_bCheck[] = "Velkin_bCheck";
inline constexpr char Velkin_bTrackMouseEvent[] = "Velkin_bTrackMouseEvent";
inline constexpr char Velkin_DrawState[] = "Velkin_DrawState";

// Numbers, flags, handles and procedure addresses all travel in the pointer-sized handle slot.
intptr_t GetWindowValue(HWND window, const char* name);
void SetWindowValue(HWND window, const char* name, intptr_t value);

}  // namespace skin
