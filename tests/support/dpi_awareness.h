// The display DPI a test runs at and the per-monitor awareness the programs declare in their
// manifests, for test programs (which carry no manifest) that check the scaled skin.
#pragma once

namespace testsupport {

// LUMORA_TEST_DPI as tests/fixtures/dpi-prefix sets it, else 96.
int ExpectedDisplayDpi();

// Makes this process per-monitor (v2) aware, as the programs' manifests make them; false when
// the system refused or has no such call.
bool BecomePerMonitorAware();

}  // namespace testsupport
