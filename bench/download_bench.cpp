// Times one download by our component and prints the milliseconds, for bench/download-bench,
// which times aria2c on the same server in turns with it and compares the files.
//   download_bench URL SAVE_PATH CONNECTIONS
// Exit status 1 when the file did not arrive whole; the saved file is left for the comparison.
#include <windows.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>

#include "platform/download/download.h"
#include "platform/files.h"
#include "platform/text.h"

namespace {

std::mutex gLock;
std::condition_variable gChanged;
bool gEnded = false;
bool gFailed = false;

void OnEvent(int code, intptr_t, intptr_t, intptr_t, platform::DownloadHandle) {
    if (code != platform::kDownloadFailed && code != platform::kDownloadEnded) return;
    std::lock_guard<std::mutex> guard(gLock);
    if (code == platform::kDownloadFailed) gFailed = true;
    if (code == platform::kDownloadEnded) gEnded = true;
    gChanged.notify_all();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: download_bench URL SAVE_PATH CONNECTIONS\n");
        return 2;
    }
    platform::DownloadTask task;
    task.url = argv[1];
    task.savePath = platform::WideFromAnsi(argv[2]);
    task.connections = std::atoi(argv[3]);
    task.onEvent = OnEvent;
    DeleteFileW(task.savePath.c_str());
    platform::DownloadHandle handle = 0;
    auto began = std::chrono::steady_clock::now();
    if (!platform::AddDownloadTask(handle, task)) return 1;
    {
        std::unique_lock<std::mutex> lock(gLock);
        gChanged.wait(lock, [] { return gEnded; });
    }
    double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began).count();
    bool whole = !gFailed && platform::GetDoneLength(handle) == platform::FileSize(task.savePath);
    platform::StopDownload(handle);
    if (!whole) {
        std::printf("the download did not complete\n");
        return 1;
    }
    std::printf("%.0f\n", ms);
    return 0;
}
