// Times our download component over one and over five connections against a loopback server
// that throttles each connection, and prints the ratios, also against a reference time of
// another downloader measured by the caller on the same server in the same run.
//   download_bench URL FOLDER [REFERENCE_MS [REFERENCE_NAME]]
#include <windows.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>

#include "platform/download/download.h"
#include "platform/files.h"

namespace {

std::mutex gLock;
std::condition_variable gChanged;
bool gEnded = false;
bool gFailed = false;

void OnEvent(int code, intptr_t, intptr_t, intptr_t, platform::DownloadHandle) {
    std::lock_guard<std::mutex> guard(gLock);
    if (code == platform::kDownloadFailed) gFailed = true;
    if (code == platform::kDownloadEnded) gEnded = true;
    gChanged.notify_all();
}

// Milliseconds for one whole download, or -1 when it did not arrive complete.
double TimeDownload(const std::string& url, const std::string& path, int connections) {
    DeleteFileA(path.c_str());
    {
        std::lock_guard<std::mutex> guard(gLock);
        gEnded = gFailed = false;
    }
    platform::DownloadTask task;
    task.url = url;
    task.savePath = path;
    task.connections = connections;
    task.onEvent = OnEvent;
    platform::DownloadHandle handle = 0;
    auto began = std::chrono::steady_clock::now();
    if (!platform::AddDownloadTask(handle, task)) return -1;
    {
        std::unique_lock<std::mutex> lock(gLock);
        gChanged.wait(lock, [] { return gEnded; });
    }
    double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began).count();
    bool whole = !gFailed && platform::GetDoneLength(handle) == platform::FileSize(path);
    platform::StopDownload(handle);
    DeleteFileA(path.c_str());
    return whole ? ms : -1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: download_bench URL FOLDER [REFERENCE_MS [REFERENCE_NAME]]\n");
        return 2;
    }
    std::string url = argv[1], path = std::string(argv[2]) + "\\download_bench.bin";
    double one = TimeDownload(url, path, 1);
    double five = TimeDownload(url, path, 5);
    if (one < 0 || five < 0) {
        std::printf("a download did not complete\n");
        return 1;
    }
    std::printf("ours, 1 connection:   %8.0f ms\n", one);
    std::printf("ours, 5 connections:  %8.0f ms\n", five);
    std::printf("5 vs 1 connection:    %8.2fx (goal >= 4)\n", one / five);
    if (argc >= 4) {
        double reference = std::atof(argv[3]);
        const char* name = argc >= 5 ? argv[4] : "reference";
        std::printf("%s: %8.0f ms\n", name, reference);
        std::printf("ours (5) vs %s: %8.2fx (goal >= 0.95; above 1 is faster)\n", name, reference / five);
    }
    return 0;
}
