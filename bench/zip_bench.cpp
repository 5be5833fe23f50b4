// Extracts one archive with the ZIP component and prints how long the call took and how much
// memory the process needed: zip_bench ARCHIVE FOLDER. Run through bench/zip-bench, which
// compares the figures with Info-ZIP unzip on the same archive.
#include <windows.h>
#include <psapi.h>

#include <cstdio>

#include "platform/text.h"
#include "platform/zip/zip.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: zip_bench ARCHIVE FOLDER\n");
        return 2;
    }
    PROCESS_MEMORY_COUNTERS before{}, after{};
    GetProcessMemoryInfo(GetCurrentProcess(), &before, sizeof before);
    LARGE_INTEGER frequency, start, end;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&start);
    int result = platform::ExtractArchive(platform::WideFromAnsi(argv[1]), platform::WideFromAnsi(argv[2]));
    QueryPerformanceCounter(&end);
    GetProcessMemoryInfo(GetCurrentProcess(), &after, sizeof after);
    double seconds = static_cast<double>(end.QuadPart - start.QuadPart) / static_cast<double>(frequency.QuadPart);
    std::printf("result=%d seconds=%.4f peak_bytes=%llu growth_bytes=%llu\n", result, seconds,
                static_cast<unsigned long long>(after.PeakWorkingSetSize),
                static_cast<unsigned long long>(after.PeakWorkingSetSize - before.WorkingSetSize));
    return result == platform::kExtractSucceeded ? 0 : 1;
}
