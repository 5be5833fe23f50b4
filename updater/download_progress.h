// What the updater's window shows of a running download.
#pragma once
#include <cstdint>
#include <string>

namespace pirvex {

// The part of the package done in whole per cents: done / size * 100 in double precision,
// floored. A package size that is not positive (file missing or still empty) gives 0.
int DownloadPercent(int64_t doneLength, int64_t packageSize);

// "下载速度<n>kb/秒", n being the bytes of one notification interval divided by 100, floored.
std::string SpeedText(int64_t speedFigure);

}  // namespace pirvex
