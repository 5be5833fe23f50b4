#include "updater/download_progress.h"

#include <gtest/gtest.h>

namespace {

TEST(DownloadPercent, IsTheFlooredShareOfThePackageSize) {
    struct Case { int64_t done, size; int percent; } cases[] = {
        {0, 1000, 0},
        {500, 1000, 50},          // half the size
        {999, 1000, 99},          // floored, never rounded up to 100 early
        {1000, 1000, 100},
        {1, 3, 33},
        {2, 3, 66},
        {3000000000LL, 6000000000LL, 50},  // packages beyond 32 bits
        {6000000000LL, 6000000000LL, 100},
    };
    for (const Case& c : cases)
        EXPECT_EQ(pirvex::DownloadPercent(c.done, c.size), c.percent) << c.done << " of " << c.size;
}

TEST(DownloadPercent, IsZeroWhenThereIsNoSizeToDivideBy) {
    for (int64_t size : {0LL, -1LL}) EXPECT_EQ(pirvex::DownloadPercent(4096, size), 0) << size;
}

TEST(SpeedText, ShowsTheBytesOfOneIntervalInHundredsFloored) {
    struct Case { int64_t figure; const char* text; } cases[] = {
        {2048, "下载速度20kb/秒"},
        {0, "下载速度0kb/秒"},
        {99, "下载速度0kb/秒"},
        {100, "下载速度1kb/秒"},
        {20480, "下载速度204kb/秒"},
        {5000000000LL, "下载速度50000000kb/秒"},
    };
    for (const Case& c : cases) EXPECT_EQ(pirvex::SpeedText(c.figure), c.text) << c.figure;
}

}  // namespace
