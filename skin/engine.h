// `SkinEngine`, the skin object: the programs' only way into the engine. It has no fields; every
// operation works on the engine state. Operations are virtual and keep their fixed order.
#pragma once
#include <windows.h>

#include <memory>
#include <optional>
#include <string>

#include "skin/frame/attach.h"
#include "skin/toolkit/bytes.h"
#include "skin/toolkit/gdiplus_api.h"
#include "skin/state/records.h"

namespace skin {

// SetFaceColor's stand-in for the system's button-face colour.
inline constexpr COLORREF kSystemFaceColor = static_cast<COLORREF>(-1);

class SkinEngine {
public:
    SkinEngine() = default;
    virtual ~SkinEngine();
    virtual std::unique_ptr<SkinEngine> Copy() const;
    virtual bool LoadBackgroundFromBytes(ByteSpan bytes);
    virtual bool LoadBackgroundFromFile(const std::string& path);
    virtual void ApplyBackground();
    // The image drawn into a single pixel with GDI+'s default settings.
    virtual COLORREF GetAverageColor(GpImage* image);
    virtual int SetThemeColor(COLORREF colour);
    virtual bool AttachWindow(HWND window, const AttachSettings& settings = {});
    virtual void EnableChildSkinning();
    virtual void RepaintAll();
    virtual void SetStatusText(HWND window, const std::string& text);
    // Four icon bytes are an icon handle as they are; other bytes an .ico file.
    virtual int AddToolbarItem(HWND window, const std::string& text, ByteSpan iconBytes,
                               HWND pageWindow = nullptr, Procedure callback = nullptr);
    virtual bool SelectToolbarItem(HWND window, const std::string& text);
    virtual bool RemoveToolbarItem(HWND window, const std::string& text);
    virtual int AddItem(WindowRecord& record, ItemType type, CaptionKind kind, int x, int y,
                        int width, int height, const std::string& text, HICON icon = nullptr);
    virtual void SetHelpClickHandler(HWND window, Procedure procedure);
    virtual void SetMainMenuClickHandler(HWND window, Procedure procedure);
    virtual bool EnableResize(HWND window, std::optional<int> minWidth = {},
                              std::optional<int> minHeight = {});
    virtual void SetFaceColor(COLORREF colour);
    virtual COLORREF GetFaceColor();
    // The frame's child window that screen readers get as the frame's content, after its items
    // and status text; null for none. False when the frame is not attached.
    virtual bool SetContentWindow(HWND window, HWND content);
};

}  // namespace skin
