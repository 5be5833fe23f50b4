/*
 * Ends the process at the N-th point of a kind, with N read from the environment once, at the
 * first call; the two kinds count apart.
 */
#include "common/power_cut.h"

#include <windows.h>

#include <atomic>
#include <cstdlib>

namespace common {
namespace {

long Setting(const char* name) {
    char value[16] = {};
    DWORD n = GetEnvironmentVariableA(name, value, sizeof value);
    // For a value that does not fit, n is the size needed, so above 15: it counts as unset.
    return n > 0 && n < sizeof value ? std::strtol(value, nullptr, 10) : 0;
}

struct Counter {
    long endAt;
    std::atomic<long> passed{0};
};

}  // namespace

void PassPowerCutPoint(PowerCutPoint kind) {
    static Counter records{Setting("PIRVEX_END_AFTER_JOURNAL_RECORD")};
    static Counter steps{Setting("PIRVEX_END_AT_FILE_STEP")};
    Counter& counter = kind == PowerCutPoint::JournalRecord ? records : steps;
    if (counter.endAt > 0 && ++counter.passed == counter.endAt) TerminateProcess(GetCurrentProcess(), kPowerCutExitCode);
}

}  // namespace common
