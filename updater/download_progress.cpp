#include "updater/download_progress.h"

#include <windows.h>
#include <wininet.h>

#include <cmath>

namespace pirvex {

int DownloadPercent(int64_t doneLength, int64_t packageSize) {
    // Dividing by a size of 0 or -1 would give no number at all to show.
    if (packageSize <= 0) return 0;
    return static_cast<int>(std::floor(static_cast<double>(doneLength) / static_cast<double>(packageSize) * 100.0));
}

std::string SpeedText(int64_t speedFigure) {
    auto hundreds = static_cast<int64_t>(std::floor(static_cast<double>(speedFigure) / 100.0));
    return "下载速度" + std::to_string(hundreds) + "kb/秒";
}

std::string DownloadFailureMessage(intptr_t reason) {
    const std::string code = "(" + std::to_string(reason) + ")";
    if (reason == 401 || reason == 407) return "服务器要求登录" + code + "，无法下载更新包。更新已停止。";
    if (reason >= 400 && reason < 600) return "服务器拒绝提供更新包" + code + "。更新已停止。";
    switch (reason) {
    case ERROR_HTTP_REDIRECT_FAILED:
        return "服务器把更新包的下载转向了不安全或不被接受的地址，已拒绝。更新已停止。";
    case ERROR_FILE_TOO_LARGE: return "更新包大于允许的大小，已停止下载。";
    case ERROR_DISK_FULL: return "磁盘空间不足，无法下载更新包。更新已停止。";
    case ERROR_INVALID_DATA: return "服务器发来的更新包前后不一致，已停止下载。";
    default: return "无法下载更新包" + code + "，请检查网络连接后重新运行升级程序。";
    }
}

bool ReadoutRelay::Offer(const DownloadReadout& readout) {
    // Connections offer side by side: a slower one's older figure must not move the bar back.
    int shown = percent_;
    while (readout.percent > shown && !percent_.compare_exchange_weak(shown, readout.percent)) {
    }
    speedFigure_ = readout.speedFigure;
    // Stored before the flag: a Take that has cleared it reads these figures or newer ones.
    return !waiting_.exchange(true);
}

DownloadReadout ReadoutRelay::Take() {
    // Cleared before reading: figures offered from here on post a readout of their own.
    waiting_ = false;
    DownloadReadout readout;
    readout.percent = percent_;
    readout.speedFigure = speedFigure_;
    return readout;
}

}  // namespace pirvex
