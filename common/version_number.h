// Versions as the programs compare them: decimal numbers, so 3.2 is newer than 3.18. Pure text
// work, shared by the programs and the version fuzz target.
#pragma once
#include <string>

namespace common {

// The number at the start of `text`, read the way the Windows C library's atof reads it: after
// blanks, an optional sign, digits with an optional point, and an optional exponent after "e" or
// "d" (either case). Anything else ends the number; no number is 0. Read here rather than by the
// C library, whose atof reads "inf", "nan" and "0x10" as 0 on Windows but not elsewhere, so the
// programs and the fuzz target read every text alike.
double VersionNumber(const std::string& text);

// True when the server's version is newer than the local one by more than a rounding error.
bool IsNewerVersion(const std::string& serverText, const std::string& localText);

}  // namespace common
