// Start-up benchmark: time from process start to a visible main window, for Lumora影视.exe with
// the portal answering, refusing and silent, each against a minimal Win32 window program started
// the same way in the same run.
//   startup_bench <program folder> <bench folder> [runs]
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/text.h"
#include "tests/support/portal_client.h"
#include "tests/support/program_runner.h"

namespace {

double Milliseconds(LARGE_INTEGER from, LARGE_INTEGER to) {
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    return 1000.0 * static_cast<double>(to.QuadPart - from.QuadPart) / static_cast<double>(frequency.QuadPart);
}

// Median time until the program shows a visible window of the class, or -1 when it never does.
double MedianStartMs(const std::wstring& exe, const wchar_t* windowClass, int runs) {
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        LARGE_INTEGER began, shown;
        QueryPerformanceCounter(&began);
        testsupport::RunningProgram program(exe);
        if (!program.WaitForWindow(windowClass, 20000, 2)) return -1;
        QueryPerformanceCounter(&shown);
        times.push_back(Milliseconds(began, shown));
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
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
    double reference = MedianStartMs(minimalExe, L"BenchMinimal", runs);
    struct Case { const char* name; const char* knobs; } cases[] = {
        {"portal answering", "{}"},
        {"portal refusing", R"({"refuse":true})"},
        {"portal silent", R"({"path":"/update.txt","silent":true})"},
    };
    std::printf("start-up to visible window, median of %d runs\n", runs);
    std::printf("  %-22s %8.0f ms  (reference)\n", "minimal Win32 window", reference);
    for (const Case& c : cases) {
        testsupport::PortalReset();
        testsupport::PortalKnobs(c.knobs);
        double ms = MedianStartMs(mainExe, L"LumoraForm", runs);
        std::printf("  %-22s %8.0f ms  %5.2fx the reference\n", c.name, ms, ms / reference);
    }
    testsupport::PortalReset();
    return 0;
}
