#include "skin/frame/maximised_place.h"

#include <shellapi.h>

#include <optional>

namespace skin {
namespace {

SIZE SizeOf(const RECT& r) { return SIZE{r.right - r.left, r.bottom - r.top}; }

std::optional<MONITORINFO> InfoOf(HMONITOR monitor) {
    MONITORINFO info{};
    info.cbSize = sizeof info;
    if (!GetMonitorInfoA(monitor, &info)) return std::nullopt;
    return info;
}

std::optional<MONITORINFO> PrimaryInfo() {
    return InfoOf(MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY));
}

// The restored rectangle on the screen. The placement gives it from the primary's work area
// (workspace coordinates) unless the frame is a tool window.
RECT RestoredRect(HWND frame) {
    WINDOWPLACEMENT placement{};
    placement.length = sizeof placement;
    if (!GetWindowPlacement(frame, &placement)) {
        RECT rect{};
        GetWindowRect(frame, &rect);
        return rect;
    }
    RECT rect = placement.rcNormalPosition;
    if (GetWindowLongA(frame, GWL_EXSTYLE) & WS_EX_TOOLWINDOW) return rect;
    if (const auto primary = PrimaryInfo())
        OffsetRect(&rect, primary->rcWork.left - primary->rcMonitor.left,
                   primary->rcWork.top - primary->rcMonitor.top);
    return rect;
}

// ABM_GETAUTOHIDEBAREX, which the headers show only to programs that need Windows 8.
constexpr DWORD kGetAutoHideBarOfMonitor = 0x0000000b;

// The taskbar says which edges of a monitor it hides on. Systems before Windows 8 answer only
// for the primary monitor, which is the only one with a taskbar there.
unsigned AutoHideEdgesOf(const MONITORINFO& monitor) {
    static constexpr struct {
        UINT edge;
        unsigned bit;
    } kEdges[] = {{ABE_LEFT, kAutoHideLeft}, {ABE_TOP, kAutoHideTop},
                  {ABE_RIGHT, kAutoHideRight}, {ABE_BOTTOM, kAutoHideBottom}};
    const bool primary = (monitor.dwFlags & MONITORINFOF_PRIMARY) != 0;
    unsigned edges = 0;
    for (const auto& each : kEdges) {
        APPBARDATA bar{};
        bar.cbSize = sizeof bar;
        bar.uEdge = each.edge;
        bar.rc = monitor.rcMonitor;
        if (SHAppBarMessage(kGetAutoHideBarOfMonitor, &bar) ||
            (primary && SHAppBarMessage(ABM_GETAUTOHIDEBAR, &bar)))
            edges |= each.bit;
    }
    return edges;
}

struct MonitorPlace {
    RECT place;
    RECT monitor;
};

std::optional<MonitorPlace> PlaceOn(HMONITOR handle) {
    const auto monitor = InfoOf(handle);
    if (!monitor) return std::nullopt;
    return MonitorPlace{PlaceLeavingAutoHideStrips(monitor->rcWork, AutoHideEdgesOf(*monitor)),
                        monitor->rcMonitor};
}

}  // namespace

RECT PlaceLeavingAutoHideStrips(const RECT& work, unsigned autoHideEdges) {
    RECT place = work;
    if (autoHideEdges & kAutoHideLeft) place.left += kAutoHideStrip;
    if (autoHideEdges & kAutoHideTop) place.top += kAutoHideStrip;
    if (autoHideEdges & kAutoHideRight) place.right -= kAutoHideStrip;
    if (autoHideEdges & kAutoHideBottom) place.bottom -= kAutoHideStrip;
    return place;
}

SIZE MaxSizeForPrimary(SIZE place, SIZE monitor, SIZE primary) {
    const auto atLeastPrimary = [primary](SIZE size) {
        return size.cx >= primary.cx && size.cy >= primary.cy;
    };
    const SIZE lessened{place.cx - (monitor.cx - primary.cx), place.cy - (monitor.cy - primary.cy)};
    return atLeastPrimary(lessened) || atLeastPrimary(place) ? lessened : place;
}

void SetMaximisedPlace(HWND frame, MINMAXINFO& info) {
    // Not from the placement: reading it while the system restores a minimised window to
    // maximised makes the minimised rectangle the restored one.
    const auto place = PlaceOn(MonitorFromWindow(frame, MONITOR_DEFAULTTONEAREST));
    const auto primary = PrimaryInfo();
    if (!place || !primary) return;
    const SIZE size =
        MaxSizeForPrimary(SizeOf(place->place), SizeOf(place->monitor), SizeOf(primary->rcMonitor));
    info.ptMaxSize = POINT{size.cx, size.cy};
    // From the monitor's corner: the system moves it onto the frame's monitor.
    info.ptMaxPosition =
        POINT{place->place.left - place->monitor.left, place->place.top - place->monitor.top};
}

void HoldMaximisedPlace(HWND frame, WINDOWPOS& position) {
    constexpr UINT kNeitherMovedNorSized = SWP_NOMOVE | SWP_NOSIZE;
    if ((position.flags & kNeitherMovedNorSized) == kNeitherMovedNorSized || !IsZoomed(frame)) return;
    // A maximised window belongs to the monitor it restores to, wherever the system put it.
    const RECT restored = RestoredRect(frame);
    const auto place = PlaceOn(MonitorFromRect(&restored, MONITOR_DEFAULTTONEAREST));
    if (!place) return;
    const RECT& r = place->place;
    position.x = r.left;
    position.y = r.top;
    position.cx = r.right - r.left;
    position.cy = r.bottom - r.top;
    position.flags &= ~kNeitherMovedNorSized;
}

}  // namespace skin
