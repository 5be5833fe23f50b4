#include "updater/download_progress.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <thread>
#include <vector>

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

// Five connections offer readouts while the window's thread (this one) is busy elsewhere: when
// it comes back, one readout waits, holding the last figures offered.
TEST(ReadoutRelay, KeepsAtMostOneReadoutWaitingAndItsFiguresCurrent) {
    constexpr UINT kReadout = WM_APP + 1;
    HWND window = CreateWindowW(L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    ASSERT_TRUE(window);
    pirvex::ReadoutRelay relay;
    auto offer = [&](const pirvex::DownloadReadout& readout) {
        if (relay.Offer(readout)) PostMessageW(window, kReadout, 0, 0);
    };
    std::vector<std::thread> connections;
    for (int connection = 0; connection < 5; ++connection)
        connections.emplace_back([&] {
            for (int percent = 0; percent < 100; ++percent)
                for (int block = 0; block < 20; ++block) offer({percent, 4096});
        });
    for (std::thread& connection : connections) connection.join();
    offer({100, 2048});  // the last block, while a readout still waits

    auto waitingReadouts = [&] {
        int count = 0;
        MSG message;
        while (PeekMessageW(&message, window, kReadout, kReadout, PM_REMOVE)) ++count;
        return count;
    };
    EXPECT_EQ(waitingReadouts(), 1);
    pirvex::DownloadReadout shown = relay.Take();
    EXPECT_EQ(shown.percent, 100);
    EXPECT_EQ(shown.speedFigure, 2048);

    // Once the window has taken it, the next block posts again.
    offer({100, 0});
    EXPECT_EQ(waitingReadouts(), 1);
    DestroyWindow(window);
}

// Connections report side by side; one that computed its figure before another's newer one may
// offer it after. The bar keeps the larger percent, and the latest speed figure.
TEST(ReadoutRelay, AnOlderPercentOfferedLateDoesNotMoveTheBarBack) {
    pirvex::ReadoutRelay relay;
    relay.Offer({60, 4096});
    relay.Offer({40, 1024});
    pirvex::DownloadReadout shown = relay.Take();
    EXPECT_EQ(shown.percent, 60);
    EXPECT_EQ(shown.speedFigure, 1024);
    relay.Offer({61, 0});
    EXPECT_EQ(relay.Take().percent, 61);
}

}  // namespace
