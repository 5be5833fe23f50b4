// Times one download by our component and prints the milliseconds and the bytes this run fetched,
// for bench/download-bench, which times aria2c on the same server in turns with it and compares
// the files. Resumable, as the updater's: a file stopped at STOP_AT bytes is continued by the next
// run for the same SAVE_PATH.
//   download_bench URL SAVE_PATH CONNECTIONS [STOP_AT]
// Exit status 1 when the file did not arrive whole (or, with STOP_AT, ended before that point);
// the saved file is left for the comparison.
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
int64_t gStopAt = -1;
int64_t gWritten = 0;

void OnEvent(int code, intptr_t, intptr_t length, intptr_t, platform::DownloadHandle) {
    std::lock_guard<std::mutex> guard(gLock);
    if (code == platform::kDownloadBlockWritten) {
        gWritten += length;
        if (gStopAt >= 0 && gWritten >= gStopAt) gChanged.notify_all();
        return;
    }
    if (code != platform::kDownloadFailed && code != platform::kDownloadEnded) return;
    if (code == platform::kDownloadFailed) gFailed = true;
    if (code == platform::kDownloadEnded) gEnded = true;
    gChanged.notify_all();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4 && argc != 5) {
        std::fprintf(stderr, "usage: download_bench URL SAVE_PATH CONNECTIONS [STOP_AT]\n");
        return 2;
    }
    platform::DownloadTask task;
    task.url = argv[1];
    task.savePath = platform::WideFromAnsi(argv[2]);
    task.connections = std::atoi(argv[3]);
    task.resumable = true;
    task.onEvent = OnEvent;
    if (argc == 5) gStopAt = std::atoll(argv[4]);
    platform::DownloadHandle handle = 0;
    auto began = std::chrono::steady_clock::now();
    if (!platform::AddDownloadTask(handle, task)) return 1;
    bool stopped = false;
    {
        std::unique_lock<std::mutex> lock(gLock);
        gChanged.wait(lock, [] { return gEnded || (gStopAt >= 0 && gWritten >= gStopAt); });
        stopped = !gEnded;
    }
    double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began).count();
    bool whole = !gFailed && platform::GetDoneLength(handle) == platform::FileSize(task.savePath);
    platform::StopDownload(handle);
    if (!stopped && !whole) {
        std::printf("the download did not complete\n");
        return 1;
    }
    if (stopped != (gStopAt >= 0)) {
        std::printf("the download ended before its stop\n");
        return 1;
    }
    std::printf("%.0f %lld\n", ms, static_cast<long long>(gWritten));
    return 0;
}
