/*
 * Sends each command to the test portal as one blocking HTTP request on the local machine and
 * returns the reply body as text. The commands that change the portal drop that reply. The log
 * readers fetch the whole log anew on each call and pick fields out of it by plain string search,
 * so they depend on the exact spacing and key order the portal writes.
 */
#include "tests/support/portal_client.h"

#include <windows.h>
#include <wininet.h>

#include <stdexcept>

#include "lumora_settings.h"
#include "lumora_test_settings.h"

namespace testsupport {
namespace {

// The HTTP status is not looked at: whatever body the portal answers with is the reply.
std::string Control(const char* verb, const std::string& object, const std::string& body) {
    HINTERNET session = InternetOpenA("lumora-test", INTERNET_OPEN_TYPE_DIRECT, nullptr, nullptr, 0);
    HINTERNET connection = InternetConnectA(session, "127.0.0.1", LUMORA_TEST_CONTROL_PORT, nullptr,
                                            nullptr, INTERNET_SERVICE_HTTP, 0, 0);
    HINTERNET request = HttpOpenRequestA(connection, verb, object.c_str(), nullptr, nullptr, nullptr,
                                         INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE, 0);
    std::string reply;
    bool sent = request && HttpSendRequestA(request, nullptr, 0, const_cast<char*>(body.data()),
                                            static_cast<DWORD>(body.size()));
    char buffer[8192];
    DWORD got = 0;
    while (sent && InternetReadFile(request, buffer, sizeof buffer, &got) && got) reply.append(buffer, got);
    if (request) InternetCloseHandle(request);
    if (connection) InternetCloseHandle(connection);
    if (session) InternetCloseHandle(session);
    // Thrown only after the raw handles are closed, since no destructor would close them.
    if (!sent) throw std::runtime_error("test portal control port does not answer");
    return reply;
}

}  // namespace

std::string PortalUrl() { return LUMORA_PORTAL_URL; }
void PortalReset() { Control("POST", "/reset", ""); }
void PortalKnobs(const std::string& json) { Control("POST", "/knobs", json); }
void PortalPutFile(const std::string& path, const std::string& bytes) {
    Control("POST", "/file?path=" + path, bytes);
}
std::string PortalLog() { return Control("GET", "/log", ""); }

std::vector<std::string> PortalRequestedPaths() {
    // The log is JSON written by our own fixture: each entry starts with "method" then "path".
    std::vector<std::string> paths;
    std::string log = PortalLog();
    const std::string key = "\"path\": \"";
    for (size_t at = log.find(key); at != std::string::npos; at = log.find(key, at)) {
        // Moves past the key, so that the next search cannot find the same match again.
        at += key.size();
        size_t end = log.find('"', at);
        paths.push_back(log.substr(at, end - at));
    }
    return paths;
}

std::vector<long long> PortalBytesSent(const std::string& path) {
    std::vector<long long> sent;
    std::string log = PortalLog();
    // The closing quote in pathKey makes the match exact at its end: "/a" does not match an entry
    // for "/a.txt".
    const std::string entryStart = "{\"method\": ", pathKey = "\"path\": \"" + path + "\"", sentKey = "\"sent\": ";
    for (size_t at = log.find(entryStart); at != std::string::npos;) {
        size_t next = log.find(entryStart, at + 1);
        std::string entry = log.substr(at, next == std::string::npos ? std::string::npos : next - at);
        // Advanced before the continue below, or an entry for another path would be looked at
        // forever.
        at = next;
        if (entry.find(pathKey) == std::string::npos) continue;
        size_t value = entry.find(sentKey);
        // stoll stops at the first character after the digits, so the rest of the entry may
        // follow: 512} gives 512.
        sent.push_back(value == std::string::npos ? -1 : std::stoll(entry.substr(value + sentKey.size())));
    }
    return sent;
}

}  // namespace testsupport
