// Frame painting costs in one run, as medians: at 800 x 600 and 1920 x 1080 a first composition
// (nothing kept from an earlier one), a forced composition at the same size, one full-window
// BitBlt of the same size (the reference), forced composition plus that present, a hover
// repaint of one toolbar item and a WM_PAINT served from the cache; then a live resize of the
// 1920 x 1080 frame by its right edge, its bottom edge and its corner, one pixel a step through
// SetWindowPos and the frame procedure's WM_SIZE, each step painted on the window, next to a
// plain window resized the same way. Then the 1920 x 1080 frame once more at 200 % (192 DPI,
// as a WM_DPICHANGED leaves it): compose+present and the hover repaint as a share of a
// composition.
// paint_bench [RUNS]; run through bench/paint-bench, which gives it a screen big enough.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

#include "skin/toolkit/icon_from_ico.h"
#include "skin/assets/embedded_images.h"
#include "skin/paint/frame_surfaces.h"
#include "skin/state/lifecycle.h"
#include "skin/paint/paint_frame.h"
#include "skin/paint/redraw_item.h"
#include "skin/state/state.h"
#include "tests/support/test_frame.h"

using namespace skin;

namespace {

double NowMs() {
    static const double frequency = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return static_cast<double>(f.QuadPart);
    }();
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return static_cast<double>(now.QuadPart) * 1000.0 / frequency;
}

double Median(std::vector<double> times) {
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// Each run ends with GdiFlush so that queued drawing is paid for inside the run.
double MedianMs(int runs, const std::function<void()>& work) {
    work();  // warm-up
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        const double start = NowMs();
        work();
        GdiFlush();
        times.push_back(NowMs() - start);
    }
    return Median(std::move(times));
}

struct Figures {
    int width, height, dpi;
    double first, compose, blit, composeAndPresent, hover, paint;
};

void PumpMessages() {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
}

// A shown frame as the main window looks: caption, twelve channel items, a status text. The
// last item's position comes back through `lastItem`.
HWND MainLikeFrame(int width, int height, HICON icon, int* lastItem = nullptr) {
    skintest::FrameSetup setup;
    setup.width = width;
    setup.height = height;
    setup.caption = "Lumora影视";
    setup.visible = true;
    HWND frame = skintest::CreateTestFrame(setup);
    int item = 0;
    for (int i = 0; i < 12; ++i) item = skintest::AddTestToolbarItem(frame, "在线电视", icon);
    WindowRecord& record = *LookupWindowRecord(frame);
    record.item(record.statusItem)->text = "Lumora影视：为你提供方便";
    PaintFrame(frame, 1);
    UpdateWindow(frame);
    PumpMessages();
    if (lastItem) *lastItem = item;
    return frame;
}

struct Drag {
    const char* what;
    int dx, dy;            // pixels a step
    double step = 0;       // median of one step of the frame, milliseconds
    double plainStep = 0;  // the same of the plain window
};

constexpr int kDragSteps = 60;

// The reference for a live-resize step: a plain window resized the same way, whose paint is one
// BitBlt from a picture it already has. What a step of the frame costs beyond it is the frame's.
HDC g_plainPicture = nullptr;

LRESULT CALLBACK PlainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_ERASEBKGND) return 1;
    if (message != WM_PAINT) return DefWindowProcA(window, message, wParam, lParam);
    PAINTSTRUCT paint;
    const HDC dc = BeginPaint(window, &paint);
    const RECT& area = paint.rcPaint;
    BitBlt(dc, area.left, area.top, area.right - area.left, area.bottom - area.top, g_plainPicture,
           area.left, area.top, SRCCOPY);
    EndPaint(window, &paint);
    return 0;
}

HWND PlainWindow(int width, int height) {
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = PlainWindowProc;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = "PaintBenchPlain";
    RegisterClassA(&windowClass);
    HWND window = CreateWindowExA(0, "PaintBenchPlain", "plain", WS_POPUP | WS_VISIBLE, 0, 0, width,
                                  height, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    UpdateWindow(window);
    PumpMessages();
    return window;
}

// Each drag goes out one pixel a step and back in: every step is SetWindowPos (for the frame,
// its frame procedure's WM_SIZE, which recomposes) and a paint of the window. Returns the median
// step of each drag, in order.
std::vector<double> MeasureLiveResize(HWND window, int width, int height, const Drag* drags,
                                      int count) {
    auto step = [window](int w, int h) {
        const double start = NowMs();
        SetWindowPos(window, nullptr, 0, 0, w, h, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        UpdateWindow(window);
        GdiFlush();
        return NowMs() - start;
    };
    std::vector<double> medians;
    for (const Drag* drag = drags; drag != drags + count; ++drag) {
        std::vector<double> times;
        for (int i = 1; i <= kDragSteps; ++i)
            times.push_back(step(width + i * drag->dx, height + i * drag->dy));
        for (int i = kDragSteps - 1; i >= 0; --i)
            times.push_back(step(width + i * drag->dx, height + i * drag->dy));
        medians.push_back(Median(std::move(times)));
    }
    PumpMessages();
    return medians;
}

void MeasureLiveResizes(int width, int height, HICON icon, Drag* drags, int count) {
    HWND frame = MainLikeFrame(width, height, icon);
    const std::vector<double> framed = MeasureLiveResize(frame, width, height, drags, count);
    DestroyWindow(frame);

    const HDC screen = GetDC(nullptr);
    g_plainPicture = CreateCompatibleDC(screen);
    const HBITMAP picture =
        CreateCompatibleBitmap(screen, width + kDragSteps, height + kDragSteps);
    ReleaseDC(nullptr, screen);
    const HGDIOBJ displaced = SelectObject(g_plainPicture, picture);
    PatBlt(g_plainPicture, 0, 0, width + kDragSteps, height + kDragSteps, WHITENESS);
    HWND plain = PlainWindow(width, height);
    const std::vector<double> plainMedians = MeasureLiveResize(plain, width, height, drags, count);
    DestroyWindow(plain);
    SelectObject(g_plainPicture, displaced);
    DeleteObject(picture);
    DeleteDC(g_plainPicture);

    for (int i = 0; i < count; ++i) {
        drags[i].step = framed[i];
        drags[i].plainStep = plainMedians[i];
    }
}

// The frame at `dpi` as a move to a monitor of that scale leaves it, in the same rectangle.
void Rescale(HWND frame, int dpi) {
    if (dpi == platform::kDesignDpi) return;
    RECT place{};
    GetWindowRect(frame, &place);
    SendMessageA(frame, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&place));
    PumpMessages();
}

Figures Measure(int width, int height, int runs, HICON icon, int dpi = platform::kDesignDpi) {
    int item = 0;
    HWND frame = MainLikeFrame(width, height, icon, &item);
    Rescale(frame, dpi);
    WindowRecord& record = *LookupWindowRecord(frame);

    Figures f{width, height, dpi, 0, 0, 0, 0, 0, 0};
    f.first = MedianMs(runs, [&] {
        ReleaseFrameSurfaces(frame);
        PaintFrame(frame, 1);
    });
    const HDC cache = GetFrameSurfaces(frame).cache;
    const HDC screen = GetDC(frame);
    f.compose = MedianMs(runs, [&] { PaintFrame(frame, 1); });
    f.blit = MedianMs(runs, [&] { BitBlt(screen, 0, 0, width, height, cache, 0, 0, SRCCOPY); });
    f.composeAndPresent = MedianMs(runs, [&] {
        PaintFrame(frame, 1);
        BitBlt(screen, 0, 0, width, height, GetFrameSurfaces(frame).cache, 0, 0, SRCCOPY);
    });
    SkinItem& hovered = *record.item(item);
    f.hover = MedianMs(runs * 4, [&] {
        hovered.hover = !hovered.hover;
        RedrawItem(record, item);
    });
    f.paint = MedianMs(runs, [&] {
        InvalidateRect(frame, nullptr, FALSE);
        UpdateWindow(frame);
    });
    ReleaseDC(frame, screen);
    DestroyWindow(frame);
    return f;
}

}  // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(3, std::atoi(argv[1])) : 25;
    StartSkinEngine(StartPhase::Objects);
    StartSkinEngine(StartPhase::Resources);
    const platform::UniqueIcon icon = IconFromIcoBytes(DefaultItemIco(), 0);
    const Figures sizes[] = {Measure(800, 600, runs, icon.get()), Measure(1920, 1080, runs, icon.get())};
    const Figures scaled = Measure(1920, 1080, runs, icon.get(), 192);
    Drag drags[] = {{"right edge", 1, 0}, {"bottom edge", 0, 1}, {"corner", 1, 1}};
    MeasureLiveResizes(1920, 1080, icon.get(), drags, 3);
    std::printf("paint_bench: medians of %d runs, milliseconds\n", runs);
    std::printf("%-10s %9s %9s %9s %16s %10s %9s\n", "size", "first", "compose", "BitBlt",
                "compose+present", "hover", "WM_PAINT");
    for (const Figures& f : sizes) {
        char size[16];
        std::snprintf(size, sizeof size, "%dx%d", f.width, f.height);
        std::printf("%-10s %9.3f %9.3f %9.3f %16.3f %10.3f %9.3f\n", size, f.first, f.compose,
                    f.blit, f.composeAndPresent, f.hover, f.paint);
    }
    for (const Figures& f : sizes)
        std::printf("%dx%d ratios to one full-window BitBlt: first %.1f, compose %.1f, hover %.2f,"
                    " WM_PAINT %.2f; hover / first %.4f\n",
                    f.width, f.height, f.first / f.blit, f.compose / f.blit, f.hover / f.blit,
                    f.paint / f.blit, f.hover / f.first);
    const Figures& big = sizes[1];
    // Against a first composition: a forced one at the same size reuses what the last drew.
    std::printf("goal hover <= 5%% of a first composition at 1920x1080: %.2f%% %s\n",
                100 * big.hover / big.first, big.hover <= 0.05 * big.first ? "met" : "MISSED");
    std::printf("goal compose+present <= 16 ms at 1920x1080: %.3f ms %s\n", big.composeAndPresent,
                big.composeAndPresent <= 16 ? "met" : "MISSED");
    std::printf("at 200 %% (%d DPI), 1920x1080: first %.3f, compose %.3f, compose+present %.3f,"
                " hover %.3f ms\n",
                scaled.dpi, scaled.first, scaled.compose, scaled.composeAndPresent, scaled.hover);
    std::printf("goal compose+present <= 16 ms at 1920x1080 and 200%%: %.3f ms %s\n",
                scaled.composeAndPresent, scaled.composeAndPresent <= 16 ? "met" : "MISSED");
    // As at 100 %: against a first composition (a forced one reuses what the last drew).
    std::printf("goal hover < 5%% of a first composition at 1920x1080 and 200%%: %.2f%% %s"
                " (%.2f%% of a forced one)\n",
                100 * scaled.hover / scaled.first, scaled.hover < 0.05 * scaled.first ? "met" : "MISSED",
                100 * scaled.hover / scaled.compose);
    std::printf("live resize from 1920x1080, %d steps of 1 px out and %d back, median per step;\n"
                "reference: a plain window resized the same way, painting by one BitBlt:\n",
                kDragSteps, kDragSteps);
    double worst = 0;
    for (const Drag& drag : drags) {
        std::printf("  %-12s %9.3f ms  %6.1f BitBlts   plain window %7.3f ms, frame / plain %.2f\n",
                    drag.what, drag.step, drag.step / big.blit, drag.plainStep,
                    drag.step / drag.plainStep);
        worst = std::max(worst, drag.step);
    }
    std::printf("goal live-resize step <= 16 ms: worst %.3f ms %s\n", worst,
                worst <= 16 ? "met" : "MISSED");
    StopSkinEngine();
    return 0;
}
