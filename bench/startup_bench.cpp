// Start-up benchmark, each figure against a minimal Win32 window program started the same way in
// the same run:
//  - process start to a visible main window, for Lumora影视.exe with the portal answering,
//    refusing and silent;
//  - process start to the skinned window with its channel bar on the screen (portal answering);
//  - the working set once the program waits for input, next to the minimal program's.
//   startup_bench <program folder> <bench folder> [runs]
#include <windows.h>
#include <psapi.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "platform/handles.h"
#include "platform/text.h"
#include "tests/support/portal_client.h"
#include "tests/support/program_runner.h"

namespace {

constexpr DWORD kStartDeadlineMs = 20000;
constexpr DWORD kPollMs = 5;  // the polls read the screen: more often would slow what they watch

double Milliseconds(LARGE_INTEGER from, LARGE_INTEGER to) {
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    return 1000.0 * static_cast<double>(to.QuadPart - from.QuadPart) / static_cast<double>(frequency.QuadPart);
}

COLORREF ScreenPixel(HWND window, int x, int y) {
    RECT r{};
    GetWindowRect(window, &r);
    HDC screen = GetDC(nullptr);
    COLORREF colour = GetPixel(screen, r.left + x, r.top + y);
    ReleaseDC(nullptr, screen);
    return colour;
}

// A sign that the program is where the user sees it.
using Ready = std::function<bool(DWORD pid)>;

Ready VisibleWindowOf(const wchar_t* windowClass) {
    return [windowClass](DWORD pid) { return testsupport::FindTopLevel(pid, windowClass) != nullptr; };
}

// The skinned main window on the screen: no system caption, and the selected channel item (the
// twelfth, x 687 to 747, y 27 to 79) drawn on its own background, unlike the banner in the
// two-pixel gap before it. Before the first paint both places show the same.
bool SkinnedWithChannelBar(DWORD pid) {
    HWND window = testsupport::FindTopLevel(pid, L"LumoraForm");
    if (!window || (GetWindowLongW(window, GWL_STYLE) & WS_CAPTION)) return false;
    return ScreenPixel(window, 692, 40) != ScreenPixel(window, 686, 40);
}

double WorkingSetMb(DWORD pid) {
    platform::UniqueHandle process(OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, pid));
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof counters;
    if (!process || !GetProcessMemoryInfo(process.get(), &counters, sizeof counters)) return -1;
    return static_cast<double>(counters.WorkingSetSize) / (1024.0 * 1024.0);
}

struct Run {
    double startMs = -1;       // -1 when the program never got ready
    double workingSetMb = -1;  // once the program waits for input
};

Run MeasureOnce(const std::wstring& exe, const Ready& ready) {
    LARGE_INTEGER began, shown;
    QueryPerformanceCounter(&began);
    testsupport::RunningProgram program(exe);
    for (DWORD startTick = GetTickCount(); !ready(program.pid()); Sleep(kPollMs))
        if (GetTickCount() - startTick > kStartDeadlineMs) return {};
    QueryPerformanceCounter(&shown);
    platform::UniqueHandle process(OpenProcess(SYNCHRONIZE | PROCESS_QUERY_INFORMATION, FALSE, program.pid()));
    if (process) WaitForInputIdle(process.get(), 5000);
    return Run{Milliseconds(began, shown), WorkingSetMb(program.pid())};
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

struct Figures {
    Run subject, reference;  // medians
};

// The subject and the reference take turns, so that both see the machine in the same state.
Figures MeasurePair(const std::wstring& exe, const Ready& ready, const std::wstring& referenceExe,
                    const Ready& referenceReady, int runs) {
    std::vector<double> times[2], workingSets[2];
    for (int i = 0; i < runs; ++i) {
        Run pair[2] = {MeasureOnce(exe, ready), MeasureOnce(referenceExe, referenceReady)};
        for (int k = 0; k < 2; ++k) {
            if (pair[k].startMs < 0) return {};
            times[k].push_back(pair[k].startMs);
            workingSets[k].push_back(pair[k].workingSetMb);
        }
    }
    return Figures{Run{Median(times[0]), Median(workingSets[0])}, Run{Median(times[1]), Median(workingSets[1])}};
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: startup_bench <program folder> <bench folder> [runs]\n");
        return 2;
    }
    std::wstring programs = platform::WideFromAnsi(argv[1]), bench = platform::WideFromAnsi(argv[2]);
    int runs = argc > 3 ? std::max(1, std::atoi(argv[3])) : 7;
    std::wstring mainExe = programs + L"\\Lumora影视.exe", minimalExe = bench + L"\\minimal_window.exe";

    testsupport::PortalReset();
    testsupport::PortalPutFile("/update.txt", "Lumora|3.18|" + testsupport::PortalUrl() + "/none.zip");
    const Ready minimalReady = VisibleWindowOf(L"BenchMinimal");
    MeasureOnce(mainExe, SkinnedWithChannelBar);  // Wine's services and the file cache warmed up
    struct Case { const char* name; const char* knobs; Ready ready; } cases[] = {
        {"visible, portal answering", "{}", VisibleWindowOf(L"LumoraForm")},
        {"visible, portal refusing", R"({"refuse":true})", VisibleWindowOf(L"LumoraForm")},
        {"visible, portal silent", R"({"path":"/update.txt","silent":true})", VisibleWindowOf(L"LumoraForm")},
        {"skinned, channel bar", "{}", SkinnedWithChannelBar},
    };
    std::printf("The main program from process start, against a minimal Win32 window program (visible),\n"
                "started in turns, median of %d runs each; working set once waiting for input\n", runs);
    std::printf("  %-27s %9s %9s %7s   %s\n", "until", "main", "minimal", "ratio", "working set, main / minimal");
    for (const Case& c : cases) {
        testsupport::PortalReset();
        testsupport::PortalKnobs(c.knobs);
        Figures f = MeasurePair(mainExe, c.ready, minimalExe, minimalReady, runs);
        if (f.subject.startMs < 0) {
            std::printf("  %-27s never ready\n", c.name);
            continue;
        }
        std::printf("  %-27s %6.0f ms %6.0f ms %6.2fx   %5.1f MB / %5.1f MB (%.1fx)\n", c.name, f.subject.startMs,
                    f.reference.startMs, f.subject.startMs / f.reference.startMs, f.subject.workingSetMb,
                    f.reference.workingSetMb, f.subject.workingSetMb / f.reference.workingSetMb);
    }
    testsupport::PortalReset();
    return 0;
}
