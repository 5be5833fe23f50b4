// Where the tests stand a power cut in: the process ends on the spot, as if the machine had lost
// power, right after the N-th journal record is on disk (PIRVEX_END_AFTER_JOURNAL_RECORD=N) or
// right before the N-th file step of a swap, an undo or a finish (PIRVEX_END_AT_FILE_STEP=N).
// Without either setting these are no-ops.
#pragma once

namespace common {

// Apart from every result a run of the programs or the tests' runners gives.
constexpr unsigned kPowerCutExitCode = 0xC0DE;

enum class PowerCutPoint { JournalRecord, FileStep };

// Counts one point of `kind`; ends the process when it is the one the setting names.
void PassPowerCutPoint(PowerCutPoint kind);

}  // namespace common
