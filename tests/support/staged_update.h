// The swap's input as the updater's check makes it, taken here straight from a staging folder:
// for tests that stage files by hand.
#pragma once
#include <string>

#include "common/update_swap.h"

namespace testsupport {

// Every file under "<programFolder>\update", with its identity now.
common::StagedUpdate StagedUpdateIn(const std::wstring& programFolder, const std::string& version);

}  // namespace testsupport
