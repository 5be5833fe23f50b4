// Start-up benchmark, each figure against two references started the same way in the same run: a
// minimal Win32 window program, and a program that shows only the main window's browser box
// navigated to the home page (what no skin, channel bar or update check costs):
//  - process start to a visible main window, for Lumora影视.exe with the portal answering,
//    refusing and silent;
//  - process start to the skinned window with its channel bar on the screen (portal answering);
//  - the working set once the program waits for input, next to the references'.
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

// One program and the sign that it is up.
struct Subject {
    std::wstring exe;
    Ready ready;
};

// Medians of each subject's runs; the subjects take turns, so that all see the machine in the
// same state. Empty when one of them never got ready.
std::vector<Run> MeasureInTurns(const std::vector<Subject>& subjects, int runs) {
    std::vector<std::vector<double>> times(subjects.size()), workingSets(subjects.size());
    for (int i = 0; i < runs; ++i)
        for (size_t k = 0; k < subjects.size(); ++k) {
            const Run run = MeasureOnce(subjects[k].exe, subjects[k].ready);
            if (run.startMs < 0) return {};
            times[k].push_back(run.startMs);
            workingSets[k].push_back(run.workingSetMb);
        }
    std::vector<Run> medians;
    for (size_t k = 0; k < subjects.size(); ++k)
        medians.push_back(Run{Median(times[k]), Median(workingSets[k])});
    return medians;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: startup_bench <program folder> <bench folder> [runs]\n");
        return 2;
    }
    std::wstring programs = platform::WideFromAnsi(argv[1]), bench = platform::WideFromAnsi(argv[2]);
    int runs = argc > 3 ? std::max(1, std::atoi(argv[3])) : 7;
    std::wstring mainExe = programs + L"\\Lumora影视.exe";
    const Subject minimal{bench + L"\\minimal_window.exe", VisibleWindowOf(L"BenchMinimal")};
    const Subject browserBox{bench + L"\\browser_box_window.exe", VisibleWindowOf(L"BenchBrowserBox")};

    testsupport::PortalReset();
    testsupport::PortalPutFile("/update.txt", "Lumora|3.18|" + testsupport::PortalUrl() + "/none.zip");
    MeasureOnce(mainExe, SkinnedWithChannelBar);  // Wine's services and the file cache warmed up
    MeasureOnce(browserBox.exe, browserBox.ready);
    // The goal row: what the user waits for, against what the browser box alone takes.
    struct Case { const char* name; const char* knobs; Ready ready; bool goal; } cases[] = {
        {"visible, portal answering", "{}", VisibleWindowOf(L"LumoraForm"), false},
        {"visible, portal refusing", R"({"refuse":true})", VisibleWindowOf(L"LumoraForm"), false},
        {"visible, portal silent", R"({"path":"/update.txt","silent":true})", VisibleWindowOf(L"LumoraForm"), false},
        {"skinned, channel bar", "{}", SkinnedWithChannelBar, true},
    };
    std::printf("The main program from process start, against a minimal Win32 window program and a program\n"
                "showing only the browser box on the home page (both until visible), started in turns,\n"
                "median of %d runs each; working sets once waiting for input\n", runs);
    std::printf("  %-27s %9s %9s %9s %7s %7s   %s\n", "until", "main", "minimal", "box", "/min", "/box",
                "working set, main / minimal / box");
    double skinnedToBox = -1;
    for (const Case& c : cases) {
        testsupport::PortalReset();
        testsupport::PortalKnobs(c.knobs);
        const std::vector<Run> f = MeasureInTurns({Subject{mainExe, c.ready}, minimal, browserBox}, runs);
        if (f.empty()) {
            std::printf("  %-27s never ready\n", c.name);
            continue;
        }
        const Run &ours = f[0], &least = f[1], &box = f[2];
        std::printf("  %-27s %6.0f ms %6.0f ms %6.0f ms %6.2fx %6.2fx   %5.1f / %5.1f / %5.1f MB\n", c.name,
                    ours.startMs, least.startMs, box.startMs, ours.startMs / least.startMs, ours.startMs / box.startMs,
                    ours.workingSetMb, least.workingSetMb, box.workingSetMb);
        if (c.goal) skinnedToBox = ours.startMs / box.startMs;
    }
    if (skinnedToBox > 0)
        std::printf("goal skinned window with its bar painted <= 1.2x the browser box: %.2fx %s\n", skinnedToBox,
                    skinnedToBox <= 1.2 ? "met" : "MISSED");
    testsupport::PortalReset();
    return 0;
}
