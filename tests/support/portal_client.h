// Drives the test portal's control port from a test: knobs, served files, request log.
#pragma once
#include <string>
#include <vector>

namespace testsupport {

std::string PortalUrl();  // the portal the programs under test were built against

void PortalReset();
// A JSON object of knobs, e.g. R"({"path":"/update.txt","status":404})".
void PortalKnobs(const std::string& json);
void PortalPutFile(const std::string& path, const std::string& bytes);
// Paths of the GET requests received since the last reset, in order.
std::vector<std::string> PortalRequestedPaths();
// For each request for `path` since the last reset, in order: the body bytes the portal sent,
// or -1 while that answer has not ended.
std::vector<long long> PortalBytesSent(const std::string& path);
// The raw JSON request log.
std::string PortalLog();

}  // namespace testsupport
