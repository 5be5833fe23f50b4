#include "platform/download/download.h"

#include <gtest/gtest.h>
#include <windows.h>
#include <wininet.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "lumora_test_settings.h"
#include "platform/download/byte_ranges.h"
#include "platform/download/content_range.h"
#include "platform/download/done_ranges.h"
#include "platform/download/fetch_range.h"
#include "platform/download/resume_file.h"
#include "platform/download/resume_record.h"
#include "platform/download/save_file.h"
#include "platform/download/shared_ranges.h"
#include "platform/files.h"
#include "platform/http_fields.h"
#include "platform/text.h"
#include "tests/support/portal_client.h"

using namespace platform;
using platform::download::ByteRange;
using platform::download::kToTheEnd;

namespace {

// ---- pure helpers -------------------------------------------------------------------------

TEST(SplitIntoRanges, CoversTheFileOnceInNearEqualParts) {
    using Ranges = std::vector<ByteRange>;
    const int64_t part = download::kSmallestPart;
    struct Case { int64_t total; bool ranged; int connections; Ranges expected; } cases[] = {
        {600000, true, 5, {{0, 120000}, {120000, 240000}, {240000, 360000}, {360000, 480000}, {480000, 600000}}},
        {600000, false, 5, {{0, 600000}}},               // no ranges: one connection
        {-1, true, 5, {{0, kToTheEnd}}},                 // no length: read to the end
        {0, true, 5, {{0, 0}}},
        {10, true, 3, {{0, 10}}},                         // too small to share
        {2 * part + 1, true, 5, {{0, part + 1}, {part + 1, 2 * part + 1}}},
        {7 * part + 2, true, 3, {{0, 76460}, {76460, 152919}, {152919, 7 * part + 2}}},  // spare bytes go first
    };
    for (const Case& c : cases)
        EXPECT_EQ(download::SplitIntoRanges(c.total, c.ranged, c.connections), c.expected)
            << c.total << " bytes, " << c.connections << " connections";
}

TEST(SharedRanges, ADoneConnectionTakesTheBackHalfOfTheLargestRangeLeft) {
    const int64_t m = download::kSmallestTakeover;
    download::SharedRanges ranges;
    ranges.Lay({{0, 4 * m}, {4 * m, 10 * m}, {10 * m, 13 * m}}, true);
    int64_t end = 0;
    EXPECT_EQ(ranges.Claim(1, 4 * m + 7, end), 4 * m);  // a block past the range's end is cut
    EXPECT_EQ(end, 4 * m);
    ASSERT_TRUE(ranges.TakeOver(1));
    EXPECT_EQ(ranges.Left(1), (ByteRange{7 * m, 10 * m}));
    EXPECT_EQ(ranges.Left(2), (ByteRange{4 * m, 7 * m}));
    // The owner of the range taken stops at the new end.
    EXPECT_EQ(ranges.Claim(2, 3 * m - 1, end), 3 * m - 1);
    EXPECT_EQ(end, 7 * m);
    EXPECT_EQ(ranges.Claim(2, 2, end), 1);
    EXPECT_EQ(ranges.Claim(2, 2, end), 0);
    // Left: 3m (connection 1), 0, 3m (connection 3); connection 2 takes half of the first.
    ASSERT_TRUE(ranges.TakeOver(2));
    EXPECT_EQ(ranges.Left(1), (ByteRange{7 * m, 8 * m + m / 2}));
    EXPECT_EQ(ranges.Left(2), (ByteRange{8 * m + m / 2, 10 * m}));
}

TEST(SharedRanges, NothingIsTakenOverBelowTwiceTheSmallestHalfOrWithoutRanges) {
    const int64_t m = download::kSmallestTakeover;
    struct Case { int64_t left; bool splittable; bool taken; } cases[] = {
        {2 * m, true, true},
        {2 * m - 1, true, false},
        {10 * m, false, false},  // a server without ranges, or a length unknown
    };
    for (const Case& c : cases) {
        download::SharedRanges ranges;
        ranges.Lay({{0, 0}, {0, c.left}}, c.splittable);
        EXPECT_EQ(ranges.TakeOver(1), c.taken) << c.left << (c.splittable ? "" : " unsplittable");
        EXPECT_EQ(ranges.Left(2).end, c.taken ? c.left / 2 : c.left);
    }
}

TEST(ParseContentRange, ReadsTheThreeFormsAndRejectsTheRest) {
    struct Case { const char* text; bool ok; int64_t first, last, total; } cases[] = {
        {"bytes 0-99/1000", true, 0, 99, 1000},
        {"bytes 100-199/*", true, 100, 199, -1},
        {"bytes */0", true, -1, -1, 0},
        {"bytes 5000000000-5000000009/6000000000", true, 5000000000, 5000000009, 6000000000},
        {"bytes 0-99/50", false, 0, 0, 0},        // ends past the total
        {"bytes 9-1/10", false, 0, 0, 0},
        {"bytes */*", false, 0, 0, 0},
        {"bytes 0-99/1000x", false, 0, 0, 0},
        {"items 0-1/2", false, 0, 0, 0},
        {"bytes -5/10", false, 0, 0, 0},
        {"bytes 99999999999999999999-1/2", false, 0, 0, 0},
        {"", false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        download::ContentRange r;
        ASSERT_EQ(download::ParseContentRange(c.text, r), c.ok) << c.text;
        if (!c.ok) continue;
        EXPECT_EQ(r.first, c.first) << c.text;
        EXPECT_EQ(r.last, c.last) << c.text;
        EXPECT_EQ(r.total, c.total) << c.text;
    }
}

TEST(NumberedName, NumbersTheNameBeforeItsExtension) {
    struct Case { std::wstring path; int n; std::wstring expected; } cases[] = {
        {L"C:\\d\\pkg.exe", 1, L"C:\\d\\pkg(1).exe"},
        {L"C:\\d\\pkg.tar.gz", 12, L"C:\\d\\pkg.tar(12).gz"},
        {L"C:\\d.x\\pkg", 2, L"C:\\d.x\\pkg(2)"},          // a dot in the folder is no extension
        {L"C:\\d\\.profile", 1, L"C:\\d\\.profile(1)"},
        {L"pkg.zip", 3, L"pkg(3).zip"},
        {L"C:\\\x5f71\x89c6\\\x5347\x7ea7.exe", 1, L"C:\\\x5f71\x89c6\\\x5347\x7ea7(1).exe"},
    };
    for (const Case& c : cases) EXPECT_EQ(download::NumberedName(c.path, c.n), c.expected);
}

TEST(HttpFields, StatusLengthAndValidatorAreReadStrictly) {
    EXPECT_EQ(ParseStatusCode("206"), 206);
    for (const char* bad : {"", "20", "2066", " 206", "20a", "099", "600", "-20"}) EXPECT_EQ(ParseStatusCode(bad), 0) << bad;
    EXPECT_EQ(ParseContentLength("0"), 0);
    EXPECT_EQ(ParseContentLength("600000"), 600000);
    EXPECT_EQ(ParseContentLength("999999999999999999"), 999999999999999999);
    for (const char* bad : {"", "-1", "+5", " 5", "5 ", "1e6", "9999999999999999999"})
        EXPECT_EQ(ParseContentLength(bad), -1) << bad;
    const std::string date = "Wed, 16 Dec 2026 10:00:00 GMT", secondLater = "Wed, 16 Dec 2026 10:00:01 GMT";
    EXPECT_EQ(RangeValidator("\"a-1\"", date, secondLater), "\"a-1\"");  // a strong ETag first
    EXPECT_EQ(RangeValidator("\"a-1\"", "", ""), "\"a-1\"");
    // A weak ETag never matches a range, and a date is never sent beside an ETag (RFC 9110
    // §13.1.5); neither beside one that is no entity tag at all.
    EXPECT_EQ(RangeValidator("W/\"a-1\"", date, secondLater), "");
    EXPECT_EQ(RangeValidator("a-1", date, secondLater), "");
    // Last-Modified only where it is strong (§8.8.2.2): the answer's Date a second after it or more.
    EXPECT_EQ(RangeValidator("", date, secondLater), date);
    EXPECT_EQ(RangeValidator("", date, "Thu, 17 Dec 2026 10:00:00 GMT"), date);
    EXPECT_EQ(RangeValidator("", date, date), "");
    EXPECT_EQ(RangeValidator("", secondLater, date), "");  // modified after it was sent
    EXPECT_EQ(RangeValidator("", date, ""), "");           // no Date: nothing says it is strong
    EXPECT_EQ(RangeValidator("", date, "yesterday"), "");
    EXPECT_EQ(RangeValidator("", "16 Dec 2026", secondLater), "");
    EXPECT_EQ(RangeValidator("", ""), "");
    EXPECT_EQ(RangeValidator("", "bad\r\ndate", secondLater), "");
    // What a record may name in If-Range.
    EXPECT_TRUE(UsableInIfRange("\"a-1\""));
    EXPECT_TRUE(UsableInIfRange(date));
    for (const char* bad : {"", "W/\"a-1\"", "a-1", "\"a\"b\"", "16 Dec 2026"}) EXPECT_FALSE(UsableInIfRange(bad)) << bad;
}

TEST(HttpFields, DatesAreReadInTheThreeFormsHttpAllows) {
    struct Case { const char* text; bool ok; int64_t seconds; } cases[] = {
        {"Sun, 06 Nov 1994 08:49:37 GMT", true, 784111777},   // IMF-fixdate
        {"Sunday, 06-Nov-94 08:49:37 GMT", true, 784111777},  // RFC 850
        {"Sun Nov  6 08:49:37 1994", true, 784111777},        // asctime
        {"Thu, 01 Jan 1970 00:00:00 GMT", true, 0},
        {"Tue, 29 Feb 2028 23:59:59 GMT", true, 1835481599},
        {"Wed, 16 Dec 2026 10:00:00 GMT", true, 1797415200},
        {"Mon, 29 Feb 2027 00:00:00 GMT", false, 0},          // no such day
        {"Sun, 06 Nov 1994 24:00:00 GMT", false, 0},
        {"Sun, 06 Nov 1994 08:49:37 UTC", false, 0},
        {"Sun, 06 Nov 1994 08:49:37 GMT ", false, 0},
        {"sun, 06 Nov 1994 08:49:37 GMT", false, 0},
        {"Sun, 6 Nov 1994 08:49:37 GMT", false, 0},
        {"Sun, 06 Nov 94 08:49:37 GMT", false, 0},
        {"", false, 0},
    };
    for (const Case& c : cases) {
        int64_t seconds = -1;
        ASSERT_EQ(ParseHttpDate(c.text, seconds), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(seconds, c.seconds) << c.text;
        }
    }
    const std::string date = "Wed, 16 Dec 2026 10:00:00 GMT";
    EXPECT_EQ(RetryAfterSeconds("120", date), 120);
    EXPECT_EQ(RetryAfterSeconds("0", ""), 0);
    EXPECT_EQ(RetryAfterSeconds("Wed, 16 Dec 2026 10:00:30 GMT", date), 30);
    EXPECT_EQ(RetryAfterSeconds("Wed, 16 Dec 2026 09:00:00 GMT", date), 0);  // already past
    EXPECT_EQ(RetryAfterSeconds("Wed, 16 Dec 2026 10:00:30 GMT", ""), -1);  // past what?
    for (const char* bad : {"", "-1", "1.5", " 5", "soon"}) EXPECT_EQ(RetryAfterSeconds(bad, date), -1) << bad;
}

TEST(RetryPause, DoublesFromTheFirstPauseUpToTheCapAndHonoursWhatTheServerAsks) {
    using std::chrono::milliseconds;
    const DownloadTask defaults;
    EXPECT_EQ(defaults.retryFirstPauseMs, 1000);
    EXPECT_EQ(defaults.retryLongestPauseMs, 16000);
    EXPECT_EQ(defaults.retryGiveUpMs, 120000);
    EXPECT_EQ(defaults.keepFree, 0);
    const int first = defaults.retryFirstPauseMs, longest = defaults.retryLongestPauseMs;
    const int64_t expected[] = {1000, 2000, 4000, 8000, 16000, 16000, 16000};
    for (int retry = 1; retry <= 7; ++retry)
        EXPECT_EQ(download::RetryPause(retry, -1, first, longest), milliseconds(expected[retry - 1])) << retry;
    EXPECT_EQ(download::RetryPause(1000, -1, first, longest), milliseconds(16000));
    EXPECT_EQ(download::RetryPause(1, 5000, first, longest), milliseconds(5000));    // Retry-After: 5
    EXPECT_EQ(download::RetryPause(4, 5000, first, longest), milliseconds(8000));    // never shorter than the back-off
    EXPECT_EQ(download::RetryPause(1, 3600000, first, longest), milliseconds(16000));  // up to the cap
    EXPECT_EQ(download::RetryPause(2, -1, 50, 120), milliseconds(100));
    EXPECT_EQ(download::RetryPause(3, -1, 50, 120), milliseconds(120));
}

TEST(HttpFields, RedirectTargetsResolveAgainstTheCurrentAddress) {
    struct Case {
        const char *current, *location, *expected;
    } cases[] = {
        {"http://a:80/pkg/x.zip", "https://b/y.zip", "https://b/y.zip"},
        {"http://a:80/pkg/x.zip", "ftp://b/y.zip", "ftp://b/y.zip"},  // the caller refuses the scheme
        {"https://a:443/pkg/x.zip", "//b/y.zip", "https://b/y.zip"},
        {"http://a:80/pkg/x.zip?v=1", "/y.zip", "http://a:80/y.zip"},
        {"http://a:80/pkg/x.zip?v=/1", "y.zip#part", "http://a:80/pkg/y.zip"},
        {"http://a:80", "y.zip", "http://a:80/y.zip"},
        {"http://a:80/x", "", ""},
        {"http://a:80/x", "/y z", ""},
        {"http://a:80/x", "/y\r\nSet-Cookie: 1", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(RedirectTarget(c.current, c.location), c.expected) << c.location;
    EXPECT_EQ(RedirectTarget("http://a/x", "/" + std::string(3000, 'y')), "");
}

TEST(ResumeRecord, ReadsBackWhatItWritesAndNothingElse) {
    download::ResumeRecord record{"http://127.0.0.1:8970/pkg/a.zip", "Wed, 16 Dec 2026 10:00:00 GMT", 1000,
                                  {{0, 100}, {300, 400}, {900, 1000}}};
    std::string text = download::FormatResumeRecord(record);
    download::ResumeRecord read;
    ASSERT_TRUE(download::ParseResumeRecord(text, read));
    EXPECT_EQ(read.address, record.address);
    EXPECT_EQ(read.validator, record.validator);
    EXPECT_EQ(read.total, 1000);
    EXPECT_EQ(read.done, record.done);
    EXPECT_EQ(download::MissingRanges(read), (std::vector<ByteRange>{{100, 300}, {400, 900}}));

    auto with = [&](const std::string& from, const std::string& to) {
        std::string changed = text;
        changed.replace(changed.find(from), from.size(), to);
        return changed;
    };
    const std::string broken[] = {
        "", text.substr(0, text.size() - 1), "x" + text,
        with("done 300 400", "done 50 400"),    // overlaps the range before
        with("done 300 400", "done 100 400"),   // touches it: never written so
        with("done 900 1000", "done 900 1001"), // past the total
        with("done 300 400", "done 400 300"), with("done 300 400", "done 300 -400"),
        with("done 300 400", "gone 300 400"), with("total 1000", "total 1e3"),
        with("validator Wed", "validator \x01Wed"), with("total 1000", "total 01000"),
        text + "done 2000 3000\n",
    };
    for (const std::string& bad : broken) EXPECT_FALSE(download::ParseResumeRecord(bad, read)) << bad;
}

TEST(DoneRanges, NeighbouringWritesJoinUp) {
    download::DoneRanges done;
    done.Start({{0, 10}});
    for (auto [b, e] : std::vector<std::pair<int64_t, int64_t>>{{50, 60}, {10, 20}, {40, 50}, {20, 30}, {60, 70}, {90, 95}})
        done.Add(b, e);
    EXPECT_EQ(done.List(), (std::vector<ByteRange>{{0, 30}, {40, 70}, {90, 95}}));
    EXPECT_EQ(done.Bytes(), 65);
    done.Add(30, 40);
    EXPECT_EQ(done.List(), (std::vector<ByteRange>{{0, 70}, {90, 95}}));
}

TEST(SplitMissing, HalvesTheLargestGapsWhileConnectionsAreLeft) {
    constexpr int64_t k = download::kSmallestPart;
    EXPECT_EQ(download::SplitMissing({{0, 8 * k}}, 4),
              (std::vector<ByteRange>{{0, 2 * k}, {2 * k, 4 * k}, {4 * k, 6 * k}, {6 * k, 8 * k}}));
    EXPECT_EQ(download::SplitMissing({{0, k}, {5 * k, 9 * k}}, 3),
              (std::vector<ByteRange>{{0, k}, {5 * k, 7 * k}, {7 * k, 9 * k}}));
    // Too small to halve, and more gaps than connections: as they are.
    EXPECT_EQ(download::SplitMissing({{0, k + 1}}, 5), (std::vector<ByteRange>{{0, k + 1}}));
    std::vector<ByteRange> many{{0, 1}, {2, 3}, {4, 5}, {6, 7}};
    EXPECT_EQ(download::SplitMissing(many, 2), many);
}

TEST(SharedRanges, WaitingRangesGoToConnectionsDoneWithTheirsBeforeAnySplit) {
    download::SharedRanges ranges;
    ranges.Lay({{0, 100}, {200, 300}}, true, {{400, 500}, {600, 700}});
    EXPECT_TRUE(ranges.TakeOver(2));
    EXPECT_EQ(ranges.Left(2), (ByteRange{400, 500}));
    EXPECT_TRUE(ranges.TakeOver(1));
    EXPECT_EQ(ranges.Left(1), (ByteRange{600, 700}));
    EXPECT_FALSE(ranges.TakeOver(1));  // nothing waits, nothing is long enough to share
}

// ---- the component against the test portal ------------------------------------------------

struct Event {
    int code;
    intptr_t object, length;
    DownloadHandle task;
};

// Events arrive on the component's threads; the test reads them on its own.
struct EventLog {
    std::mutex lock;
    std::condition_variable changed;
    std::vector<Event> events;
    DownloadHandle stopFromInside = 0;  // StopDownload is called on it from the first block event
    bool holdFirstBlock = false;        // the first block event waits for another connection's
    bool anotherCameWhileHeld = false;
    int blockEventsRunning = 0;
    int blockEventsRunningAtEnd = 0;    // when the end event came
} gLog;

// Generous: with block events taking turns, another one never comes while the first is held.
constexpr auto kHoldBound = std::chrono::seconds(30);

void RecordEvent(int code, intptr_t object, intptr_t length, intptr_t data, DownloadHandle task) {
    DownloadHandle stop = 0;
    bool block = code == kDownloadBlockWritten;
    {
        std::unique_lock<std::mutex> lock(gLog.lock);
        gLog.events.push_back({code, object, length, task});
        if (code == kDownloadEnded) gLog.blockEventsRunningAtEnd = gLog.blockEventsRunning;
        if (block) {
            ++gLog.blockEventsRunning;
            std::swap(stop, gLog.stopFromInside);
            if (std::exchange(gLog.holdFirstBlock, false)) {
                gLog.changed.notify_all();
                gLog.anotherCameWhileHeld = gLog.changed.wait_for(lock, kHoldBound, [object] {
                    return std::any_of(gLog.events.begin(), gLog.events.end(), [object](const Event& e) {
                        return e.code == kDownloadBlockWritten && e.object != object;
                    });
                });
            }
        }
    }
    gLog.changed.notify_all();
    if (stop) StopDownload(stop);
    if (block) {
        std::lock_guard<std::mutex> guard(gLog.lock);
        --gLog.blockEventsRunning;
    }
}

// Pseudo-random bytes, so that a block written at a wrong offset cannot go unnoticed.
std::string TestBytes(size_t size, unsigned seed) {
    std::string bytes(size, '\0');
    for (char& b : bytes) {
        seed = seed * 1103515245u + 12345u;
        b = static_cast<char>(seed >> 16);
    }
    return bytes;
}

// Compares without printing hundreds of kilobytes when they differ.
void ExpectFileHolds(const std::wstring& path, const std::string& expected) {
    std::string actual = ReadWholeFile(path);
    ASSERT_EQ(actual.size(), expected.size()) << path;
    auto diff = std::mismatch(actual.begin(), actual.end(), expected.begin());
    EXPECT_TRUE(diff.first == actual.end()) << path << " differs from byte " << (diff.first - actual.begin());
}

// The Range headers of the requests for `path`, in order ("" for none).
std::vector<std::string> RangesRequested(const std::string& path) {
    std::vector<std::string> ranges;
    std::string log = testsupport::PortalLog();
    const std::string pathKey = "\"path\": \"" + path + "\"", rangeKey = "\"range\": ";
    for (size_t at = log.find(pathKey); at != std::string::npos; at = log.find(pathKey, at + 1)) {
        size_t value = log.find(rangeKey, at) + rangeKey.size();
        if (log.compare(value, 4, "null") == 0) {
            ranges.emplace_back();
        } else {
            size_t end = log.find('"', value + 1);
            ranges.push_back(log.substr(value + 1, end - value - 1));
        }
    }
    return ranges;
}

// The requests for `path` in the portal's log, each as its JSON text.
std::vector<std::string> RequestsFor(const std::string& path) {
    std::vector<std::string> found;
    std::string log = testsupport::PortalLog();
    const std::string entryStart = "{\"method\": ", pathKey = "\"path\": \"" + path + "\"";
    for (size_t at = log.find(entryStart); at != std::string::npos;) {
        size_t next = log.find(entryStart, at + 1);
        std::string entry = log.substr(at, next == std::string::npos ? std::string::npos : next - at);
        if (entry.find(pathKey) != std::string::npos) found.push_back(entry);
        at = next;
    }
    return found;
}

// A request header's value in one logged request, or "" when it was not sent.
std::string HeaderIn(const std::string& request, const std::string& name) {
    const std::string key = "\"" + name + "\": \"";
    size_t at = request.find(key);
    if (at == std::string::npos) return {};
    std::string value;
    for (at += key.size(); at < request.size() && request[at] != '"'; ++at) {
        if (request[at] == '\\') ++at;  // JSON escapes the ETag's quotes
        value += request[at];
    }
    return value;
}

// A number in one logged request ("time", "status", "sent"), or -1 when it is not there.
double NumberIn(const std::string& request, const std::string& name) {
    const std::string key = "\"" + name + "\": ";
    size_t at = request.rfind(key);  // the answer's fields come after the request's headers
    return at == std::string::npos ? -1 : std::strtod(request.c_str() + at + key.size(), nullptr);
}

// The statuses the portal answered the requests for `path` with, in order.
std::vector<int> StatusesOf(const std::string& path) {
    std::vector<int> statuses;
    for (const std::string& request : RequestsFor(path)) statuses.push_back(static_cast<int>(NumberIn(request, "status")));
    return statuses;
}

class DownloadTest : public testing::Test {
protected:
    void SetUp() override {
        testsupport::PortalReset();
        {
            std::lock_guard<std::mutex> guard(gLog.lock);
            gLog.events.clear();
            gLog.stopFromInside = 0;
            gLog.holdFirstBlock = gLog.anotherCameWhileHeld = false;
            gLog.blockEventsRunningAtEnd = 0;
        }
        folder_ = WideFromAnsi(LUMORA_TEST_WORK_DIR) + L"\\download";
        CreateDirectoryW(folder_.c_str(), nullptr);
        savePath_ = folder_ + L"\\Lumora影视升级程序.exe";
        for (const std::wstring& p : {savePath_, Numbered(1), Numbered(2), savePath_ + L".resume"}) DeleteFileW(p.c_str());
        task_.savePath = savePath_;
        task_.connections = 5;
        task_.onEvent = RecordEvent;
        // Far more than any task here takes to end once stopped, so that a stop returns at the
        // task's end: ExpectEndedOnceAndLast relies on it.
        task_.stopWaitMs = 60000;
        // Retries paced and bounded in tenths of the real seconds, so a server that stays away
        // fails the task in seconds.
        task_.retryFirstPauseMs = 50;
        task_.retryLongestPauseMs = 400;
        task_.retryGiveUpMs = 3000;
    }
    void TearDown() override {
        StopDownload(handle_);
        testsupport::PortalReset();
    }

    std::wstring Numbered(int n) const { return folder_ + L"\\Lumora影视升级程序(" + std::to_wstring(n) + L").exe"; }

    std::string Serve(const std::string& path, const std::string& bytes) {
        testsupport::PortalPutFile(path, bytes);
        return testsupport::PortalUrl() + path;
    }

    void Start(const std::string& url) {
        task_.url = url;
        ASSERT_TRUE(AddDownloadTask(handle_, task_));
        ASSERT_NE(handle_, 0u);
    }

    // Waits (bounded, so a broken component fails instead of hanging) for a matching event.
    template <typename Pred>
    bool WaitFor(Pred pred, DWORD ms = 60000) {
        std::unique_lock<std::mutex> lock(gLog.lock);
        return gLog.changed.wait_for(lock, std::chrono::milliseconds(ms), [&] {
            return std::any_of(gLog.events.begin(), gLog.events.end(), pred);
        });
    }
    bool WaitForEnd(DWORD ms = 60000) {
        return WaitFor([](const Event& e) { return e.code == kDownloadEnded; }, ms);
    }
    bool WaitForBytes(int64_t bytes) {
        for (int i = 0; i < 600 && GetDoneLength(handle_) < bytes; ++i) Sleep(50);
        return GetDoneLength(handle_) >= bytes;
    }
    // The portal has answered `path` and every answer has ended: no byte of it can come any more.
    static bool AnswersEnded(const std::string& path) {
        for (int i = 0; i < 400; ++i, Sleep(50)) {
            auto sent = testsupport::PortalBytesSent(path);
            if (!sent.empty() && std::all_of(sent.begin(), sent.end(), [](long long n) { return n >= 0; }))
                return true;
        }
        return false;
    }
    static bool Requested(const std::string& path) {
        for (int i = 0; i < 400; ++i, Sleep(50)) {
            auto paths = testsupport::PortalRequestedPaths();
            if (std::find(paths.begin(), paths.end(), path) != paths.end()) return true;
        }
        return false;
    }

    std::vector<Event> Events() {
        std::lock_guard<std::mutex> guard(gLog.lock);
        return gLog.events;
    }
    int CountOf(int code) {
        auto events = Events();
        return static_cast<int>(std::count_if(events.begin(), events.end(), [&](const Event& e) { return e.code == code; }));
    }
    // Code 4 came exactly once, as the last event, after every block event had returned, and
    // every event named this task. Called after the end event: stopping then frees the task once
    // it has ended, so a wrong later event would already be in the log.
    void ExpectEndedOnceAndLast() {
        StopDownload(handle_);
        auto events = Events();
        ASSERT_FALSE(events.empty());
        EXPECT_EQ(CountOf(kDownloadEnded), 1);
        EXPECT_EQ(events.back().code, kDownloadEnded);
        for (const Event& e : events) EXPECT_EQ(e.task, handle_);
        std::lock_guard<std::mutex> guard(gLog.lock);
        EXPECT_EQ(gLog.blockEventsRunningAtEnd, 0) << "the end event came during a block event";
    }
    int64_t BlockBytes() {
        int64_t sum = 0;
        for (const Event& e : Events())
            if (e.code == kDownloadBlockWritten) sum += e.length;
        return sum;
    }

    std::wstring folder_, savePath_;
    DownloadTask task_;
    DownloadHandle handle_ = 0;
};

TEST_F(DownloadTest, FiveConnectionsFetchTheirOwnRangesIntoOneIdenticalFile) {
    std::string bytes = TestBytes(600000, 1);
    Start(Serve("/pkg/five.zip", bytes));
    ASSERT_TRUE(WaitForEnd());
    EXPECT_EQ(GetDoneLength(handle_), 600000);
    ExpectEndedOnceAndLast();
    EXPECT_EQ(CountOf(kDownloadFailed), 0);
    ExpectFileHolds(savePath_, bytes);
    EXPECT_EQ(BlockBytes(), 600000);
    std::vector<std::string> ranges = RangesRequested("/pkg/five.zip");
    std::sort(ranges.begin(), ranges.end());
    EXPECT_EQ(ranges, (std::vector<std::string>{"bytes=0-1048575", "bytes=120000-239999", "bytes=240000-359999",
                                                "bytes=360000-479999", "bytes=480000-599999"}));
    std::set<intptr_t> connections;
    for (const Event& e : Events())
        if (e.code == kDownloadBlockWritten) connections.insert(e.object);
    EXPECT_EQ(connections, (std::set<intptr_t>{1, 2, 3, 4, 5}));
}

TEST_F(DownloadTest, ABlockEventNeverWaitsForAnotherConnectionsBlockEvent) {
    {
        std::lock_guard<std::mutex> guard(gLog.lock);
        gLog.holdFirstBlock = true;
    }
    std::string bytes = TestBytes(600000, 17);
    Start(Serve("/pkg/side.zip", bytes));
    ASSERT_TRUE(WaitForEnd());
    ExpectEndedOnceAndLast();
    {
        std::lock_guard<std::mutex> guard(gLog.lock);
        EXPECT_TRUE(gLog.anotherCameWhileHeld) << "block events took turns";
    }
    ExpectFileHolds(savePath_, bytes);
}

TEST_F(DownloadTest, AConnectionDoneEarlyTakesOverTheBackHalfOfTheLargestRangeLeft) {
    // Five ranges of 3.5 MiB; only the last one, connection 5's, is slow, so that the first
    // connection done finds most of it left, and after one takeover no half is long enough to
    // share again. A fast range that lags on a busy machine may be shared as well.
    const int64_t kPart = 7 << 19, kSize = 5 * kPart, kSlowFrom = 4 * kPart;
    testsupport::PortalKnobs(R"({"path":"/pkg/uneven.zip","throttle":262144,"throttle_from":)" +
                             std::to_string(kSlowFrom) + "}");
    std::string bytes = TestBytes(kSize, 18);
    Start(Serve("/pkg/uneven.zip", bytes));
    ASSERT_TRUE(WaitForEnd());
    ExpectEndedOnceAndLast();
    EXPECT_EQ(CountOf(kDownloadFailed), 0);
    ExpectFileHolds(savePath_, bytes);
    EXPECT_EQ(BlockBytes(), kSize);  // nothing written twice
    std::vector<std::string> ranges = RangesRequested("/pkg/uneven.zip");
    std::string asked;
    for (const std::string& r : ranges) asked += r + " ";
    // Connection 1 goes on after its first answer.
    EXPECT_NE(std::find(ranges.begin(), ranges.end(), "bytes=1048576-" + std::to_string(kPart - 1)), ranges.end())
        << asked;
    // Within the slow range exactly one request besides the owner's: the back half, to the end.
    std::vector<long long> slowStarts;
    for (const std::string& r : ranges) {
        long long first = 0, last = 0;
        if (std::sscanf(r.c_str(), "bytes=%lld-%lld", &first, &last) == 2 && first > kSlowFrom) {
            slowStarts.push_back(first);
            EXPECT_EQ(last, kSize - 1) << asked;
        }
    }
    ASSERT_EQ(slowStarts.size(), 1u) << asked;
    const long long from = slowStarts[0];
    EXPECT_GE(from - kSlowFrom, download::kSmallestTakeover);  // both halves worth a connection
    EXPECT_GE(kSize - from, download::kSmallestTakeover);
    // The owner stopped at the new end: its own blocks cover exactly the front part.
    int64_t ownerBytes = 0;
    for (const Event& e : Events())
        if (e.code == kDownloadBlockWritten && e.object == 5) ownerBytes += e.length;
    EXPECT_EQ(ownerBytes, from - kSlowFrom);
}

TEST_F(DownloadTest, AServerWithoutRangesIsReadOverOneConnection) {
    std::string bytes = TestBytes(300000, 2);
    testsupport::PortalKnobs(R"({"path":"/pkg/plain.zip","ranges":false})");
    Start(Serve("/pkg/plain.zip", bytes));
    ASSERT_TRUE(WaitForEnd());
    ExpectEndedOnceAndLast();
    EXPECT_EQ(CountOf(kDownloadFailed), 0);
    ExpectFileHolds(savePath_, bytes);
    EXPECT_EQ(RangesRequested("/pkg/plain.zip").size(), 1u);
    for (const Event& e : Events()) {
        if (e.code == kDownloadBlockWritten) {
            EXPECT_EQ(e.object, 1);
        }
    }
}

TEST_F(DownloadTest, AnEmptyFileEndsCompleteAndEmpty) {
    Start(Serve("/pkg/empty.zip", ""));
    ASSERT_TRUE(WaitForEnd());
    ExpectEndedOnceAndLast();
    EXPECT_EQ(CountOf(kDownloadFailed), 0);
    EXPECT_EQ(FileSize(savePath_), 0);
}

TEST_F(DownloadTest, EveryRequestReachesTheServer) {
    Start(Serve("/pkg/again.zip", TestBytes(70000, 3)));
    ASSERT_TRUE(WaitForEnd());
    StopDownload(handle_);
    DeleteFileW(savePath_.c_str());
    {
        std::lock_guard<std::mutex> guard(gLog.lock);
        gLog.events.clear();
    }
    std::string changed = TestBytes(70000, 4);
    Start(Serve("/pkg/again.zip", changed));
    ASSERT_TRUE(WaitForEnd());
    ExpectFileHolds(savePath_, changed);
}

TEST_F(DownloadTest, FailuresEndWithCode18ThenCode4) {
    // `passing`: asked again until the retry bound; otherwise final with the first answer.
    struct Case { const char* knobs; const char* url; intptr_t reason; bool passing; } cases[] = {
        {R"({"path":"/pkg/missing.zip","status":404})", "/pkg/missing.zip", 404, false},
        {R"({"path":"/pkg/gone.zip","status":410})", "/pkg/gone.zip", 410, false},
        {R"({"path":"/pkg/forbidden.zip","status":403})", "/pkg/forbidden.zip", 403, false},
        {R"({"path":"/pkg/broken.zip","status":500})", "/pkg/broken.zip", 500, true},
        {R"({"path":"/pkg/busy.zip","status":503,"body":""})", "/pkg/busy.zip", 503, true},
        {R"({"path":"/pkg/slowly.zip","status":429,"body":""})", "/pkg/slowly.zip", 429, true},
        {R"({"path":"/pkg/late.zip","status":408,"body":""})", "/pkg/late.zip", 408, true},
        {R"({"refuse":true})", "/pkg/any.zip", ERROR_INTERNET_CANNOT_CONNECT, true},
        {"{}", "gopher://127.0.0.1/x", ERROR_INTERNET_INVALID_URL, false},
        {"{}", "", ERROR_INTERNET_INVALID_URL, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.knobs + std::string(" ") + c.url);
        testsupport::PortalReset();
        testsupport::PortalKnobs(c.knobs);
        {
            std::lock_guard<std::mutex> guard(gLog.lock);
            gLog.events.clear();
        }
        std::string url = c.url[0] == '/' ? testsupport::PortalUrl() + c.url : c.url;
        DWORD began = GetTickCount();
        Start(url);
        ASSERT_TRUE(WaitForEnd());
        DWORD took = GetTickCount() - began;
        ExpectEndedOnceAndLast();
        auto events = Events();
        ASSERT_EQ(events.size(), 2u);
        EXPECT_EQ(events[0].code, kDownloadFailed);
        EXPECT_EQ(events[0].length, c.reason);
        EXPECT_FALSE(FileExists(savePath_));  // nothing arrived, so nothing was created
        if (c.passing) {
            EXPECT_GE(took + 100, static_cast<DWORD>(task_.retryGiveUpMs)) << "gave up before the bound";
        } else {
            EXPECT_LT(took, static_cast<DWORD>(task_.retryGiveUpMs)) << "a lasting failure waited for the bound";
        }
        if (std::string(c.knobs).find(R"("path")") != std::string::npos) {
            size_t asked = RequestsFor(c.url).size();
            if (c.passing) {
                EXPECT_GT(asked, 3u);
            } else {
                EXPECT_EQ(asked, 1u);
            }
        }
    }
}

TEST_F(DownloadTest, ASaveFileThatCannotBeCreatedIsAFailure) {
    task_.savePath = folder_ + L"\\no such folder\\pkg.zip";
    Start(Serve("/pkg/nowhere.zip", TestBytes(1000, 15)));
    ASSERT_TRUE(WaitForEnd());
    ExpectEndedOnceAndLast();
    auto events = Events();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].code, kDownloadFailed);
    EXPECT_EQ(events[0].length, ERROR_PATH_NOT_FOUND);
}

TEST_F(DownloadTest, AFileLongerThanAllowedOrThanTheVolumeHoldsFailsBeforeItIsLaidOut) {
    const int64_t kSize = 200000;
    // Twice the space left: a length the file system could lay out (sparsely) but never fill.
    ULARGE_INTEGER free{};
    ASSERT_TRUE(GetDiskFreeSpaceExW(folder_.c_str(), &free, nullptr, nullptr));
    std::string beyondTheVolume = R"({"path":"/pkg/large.zip","ranges":false,"stated_length":)" +
                                  std::to_string(free.QuadPart * 2) + "}";
    // Half the space left, which fits, but not beside a reserve of three quarters of it; while
    // half of it kept free leaves room for the small file. Margins that other programs' writes
    // meanwhile cannot eat up.
    const int64_t halfTheVolume = static_cast<int64_t>(free.QuadPart / 2);
    std::string halfTheSpace = R"({"path":"/pkg/large.zip","ranges":false,"stated_length":)" +
                               std::to_string(halfTheVolume) + "}";
    struct Case {
        const char* what;
        std::string knobs;
        int64_t largestFile;
        intptr_t reason;  // 0: no failure
        bool fileMade;
        int64_t keepFree;
    } cases[] = {
        {"ranged answer", R"({"path":"/pkg/large.zip"})", kSize - 1, ERROR_FILE_TOO_LARGE, false, 0},
        {"whole answer", R"({"path":"/pkg/large.zip","ranges":false})", kSize - 1, ERROR_FILE_TOO_LARGE, false, 0},
        {"exactly the limit", R"({"path":"/pkg/large.zip"})", kSize, 0, true, 0},
        {"more than the volume has free", beyondTheVolume, INT64_MAX, ERROR_DISK_FULL, false, 0},
        {"into the reserve", halfTheSpace, INT64_MAX, ERROR_DISK_FULL, false, halfTheVolume * 3 / 2},
        {"beside the reserve", R"({"path":"/pkg/large.zip"})", INT64_MAX, 0, true, halfTheVolume},
        // With no length stated, the file stops growing at the limit instead.
        {"no stated length", R"({"path":"/pkg/large.zip","ranges":false,"length":false})", kSize / 2,
         ERROR_FILE_TOO_LARGE, true, 0},
    };
    std::string bytes = TestBytes(kSize, 16);
    std::string url = Serve("/pkg/large.zip", bytes);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::PortalReset();
        testsupport::PortalKnobs(c.knobs);
        DeleteFileW(savePath_.c_str());
        {
            std::lock_guard<std::mutex> guard(gLog.lock);
            gLog.events.clear();
        }
        task_.largestFile = c.largestFile;
        task_.keepFree = c.keepFree;
        Start(url);
        ASSERT_TRUE(WaitForEnd());
        EXPECT_LE(GetDoneLength(handle_), c.largestFile);
        ExpectEndedOnceAndLast();
        auto events = Events();
        auto failed = std::find_if(events.begin(), events.end(), [](const Event& e) { return e.code == kDownloadFailed; });
        if (c.reason) {
            ASSERT_NE(failed, events.end());
            EXPECT_EQ(failed->length, c.reason);
            EXPECT_EQ(failed + 2, events.end()) << "code 18, then code 4";
        } else {
            EXPECT_EQ(failed, events.end());
            ExpectFileHolds(savePath_, bytes);
        }
        EXPECT_EQ(FileExists(savePath_), c.fileMade);
        EXPECT_LE(FileSize(savePath_), c.largestFile);
    }
}

TEST_F(DownloadTest, ACutTransferResumesWhereItStopped) {
    std::string bytes = TestBytes(600000, 5);
    testsupport::PortalKnobs(R"({"path":"/pkg/cut.zip","cut_after":100000})");
    Start(Serve("/pkg/cut.zip", bytes));
    ASSERT_TRUE(WaitForEnd());
    ExpectEndedOnceAndLast();
    EXPECT_EQ(CountOf(kDownloadFailed), 0);
    ExpectFileHolds(savePath_, bytes);
    EXPECT_EQ(BlockBytes(), 600000);  // nothing was written twice
    std::vector<std::string> ranges = RangesRequested("/pkg/cut.zip");
    EXPECT_NE(std::find(ranges.begin(), ranges.end(), "bytes=100000-119999"), ranges.end());
    EXPECT_NE(std::find(ranges.begin(), ranges.end(), "bytes=220000-239999"), ranges.end());
}

TEST_F(DownloadTest, ACutThatRecursWithoutProgressGivesUpWithThePartialFile) {
    // Without ranges every retry starts at byte 0 and is cut at the same place again: the bytes
    // read past are no progress, so the retry bound runs out.
    std::string bytes = TestBytes(300000, 6);
    testsupport::PortalKnobs(R"({"path":"/pkg/stuck.zip","cut_after":100000,"ranges":false})");
    DWORD began = GetTickCount();
    Start(Serve("/pkg/stuck.zip", bytes));
    ASSERT_TRUE(WaitForEnd());
    EXPECT_GE(GetTickCount() - began + 100, static_cast<DWORD>(task_.retryGiveUpMs));
    EXPECT_EQ(GetDoneLength(handle_), 100000);
    ExpectEndedOnceAndLast();
    EXPECT_EQ(CountOf(kDownloadFailed), 1);
    std::string file = ReadWholeFile(savePath_);
    ASSERT_EQ(file.size(), bytes.size());  // laid out at full length from the start
    EXPECT_TRUE(file.compare(0, 100000, bytes, 0, 100000) == 0);
    EXPECT_GT(RangesRequested("/pkg/stuck.zip").size(), 3u);
}

TEST_F(DownloadTest, AServerThatGoesAwayEndsTheTaskWithThePartialFile) {
    std::string bytes = TestBytes(400000, 7);
    testsupport::PortalKnobs(R"({"path":"/pkg/away.zip","throttle":40000})");
    Start(Serve("/pkg/away.zip", bytes));
    ASSERT_TRUE(WaitForBytes(40000));
    testsupport::PortalKnobs(R"({"refuse":true})");
    ASSERT_TRUE(WaitForEnd());
    int64_t done = GetDoneLength(handle_);
    ExpectEndedOnceAndLast();
    EXPECT_EQ(CountOf(kDownloadFailed), 1);
    EXPECT_LT(done, 400000);
    EXPECT_EQ(BlockBytes(), done);
    EXPECT_EQ(FileSize(savePath_), 400000);
}

TEST_F(DownloadTest, ABusyServerInTheMiddleIsAskedAgainForOnlyTheMissingBytes) {
    // One connection: its answer breaks off, the server is busy twice, then sends the rest.
    task_.connections = 1;
    std::string bytes = TestBytes(600000, 26);
    testsupport::PortalKnobs(R"({"path":"/pkg/busy.zip","script":[{"cut_after":100000},)"
                             R"({"status":503,"body":""},{"status":503,"body":"","retry_after":"0"}]})");
    Start(Serve("/pkg/busy.zip", bytes));
    ASSERT_TRUE(WaitForEnd());
    ExpectEndedOnceAndLast();
    EXPECT_EQ(CountOf(kDownloadFailed), 0);
    ExpectFileHolds(savePath_, bytes);
    EXPECT_EQ(BlockBytes(), 600000);  // nothing written twice
    EXPECT_EQ(StatusesOf("/pkg/busy.zip"), (std::vector<int>{206, 503, 503, 206}));
    EXPECT_EQ(RangesRequested("/pkg/busy.zip"),
              (std::vector<std::string>{"bytes=0-1048575", "bytes=100000-599999", "bytes=100000-599999",
                                        "bytes=100000-599999"}));
    int64_t sent = 0;
    for (long long n : testsupport::PortalBytesSent("/pkg/busy.zip")) sent += n;
    EXPECT_EQ(sent, 600000) << "bytes fetched again";
}

TEST_F(DownloadTest, TooManyRequestsIsAskedAgainAfterTheRetryAfterUpToTheCap) {
    struct Case {
        const char* what;
        std::string knobs;  // of the 429 answer
        int longestPauseMs;
        DWORD atLeastMs, lessThanMs;  // between the 429 and the next request
    } cases[] = {
        {"seconds", R"("retry_after":"1")", 5000, 950, 4000},
        {"a date", R"("retry_after":"Wed, 16 Dec 2026 10:00:01 GMT","date":"Wed, 16 Dec 2026 10:00:00 GMT")", 5000, 950,
         4000},
        {"beyond the cap", R"("retry_after":"3600")", 300, 250, 3000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        task_.retryFirstPauseMs = 10;  // what the back-off alone would wait
        task_.retryLongestPauseMs = c.longestPauseMs;
        task_.retryGiveUpMs = 30000;
        std::string bytes = TestBytes(300000, 27);
        testsupport::PortalKnobs(R"({"path":"/pkg/later.zip","script":[{"status":429,"body":"",)" + c.knobs + "}]}");
        Start(Serve("/pkg/later.zip", bytes));
        ASSERT_TRUE(WaitForEnd());
        ExpectEndedOnceAndLast();
        EXPECT_EQ(CountOf(kDownloadFailed), 0);
        ExpectFileHolds(savePath_, bytes);
        std::vector<std::string> requests = RequestsFor("/pkg/later.zip");
        ASSERT_GE(requests.size(), 2u);
        EXPECT_EQ(NumberIn(requests[0], "status"), 429);
        const double waited = (NumberIn(requests[1], "time") - NumberIn(requests[0], "time")) * 1000;
        EXPECT_GE(waited, c.atLeastMs);
        EXPECT_LT(waited, c.lessThanMs);
        TearDown();
        SetUp();
    }
}

TEST_F(DownloadTest, AReceiveTimeOutIsAskedAgain) {
    task_.receiveTimeoutMs = 1000;
    task_.retryGiveUpMs = 10000;
    std::string bytes = TestBytes(300000, 28);
    testsupport::PortalKnobs(R"({"path":"/pkg/mute.zip","script":[{"silent":true}]})");
    Start(Serve("/pkg/mute.zip", bytes));
    ASSERT_TRUE(WaitForEnd());
    ExpectEndedOnceAndLast();
    EXPECT_EQ(CountOf(kDownloadFailed), 0);
    ExpectFileHolds(savePath_, bytes);
    EXPECT_GE(RequestsFor("/pkg/mute.zip").size(), 2u);
}

TEST_F(DownloadTest, AnExistingFileIsNeverOverwritten) {
    std::string bytes = TestBytes(50000, 8);
    for (const std::wstring& p : {savePath_, Numbered(1)}) {
        FILE* f = _wfopen(p.c_str(), L"wb");
        ASSERT_NE(f, nullptr);
        fputs("earlier", f);
        fclose(f);
    }
    Start(Serve("/pkg/taken.zip", bytes));
    ASSERT_TRUE(WaitForEnd());
    EXPECT_EQ(CountOf(kDownloadFailed), 0);
    EXPECT_EQ(ReadWholeFile(savePath_), "earlier");
    EXPECT_EQ(ReadWholeFile(Numbered(1)), "earlier");
    ExpectFileHolds(Numbered(2), bytes);
}

TEST_F(DownloadTest, TheFileHasItsFullLengthBeforeTheFirstBlockArrives) {
    testsupport::PortalKnobs(R"({"path":"/pkg/slow.zip","throttle":20000})");
    Start(Serve("/pkg/slow.zip", TestBytes(200000, 9)));
    ASSERT_TRUE(WaitFor([](const Event& e) { return e.code == kDownloadBlockWritten; }));
    EXPECT_EQ(FileSize(savePath_), 200000);
    EXPECT_LT(GetDoneLength(handle_), 200000);
}

TEST_F(DownloadTest, TheSpeedFigureCountsTheBytesSinceTheLastQuery) {
    testsupport::PortalKnobs(R"({"path":"/pkg/speed.zip","throttle":100000})");
    Start(Serve("/pkg/speed.zip", TestBytes(300000, 10)));
    int64_t summed = 0;
    int queries = 0;
    while (!WaitForEnd(100)) {
        summed += GetSpeedFigure(handle_);
        ++queries;
    }
    EXPECT_GT(queries, 2);
    summed += GetSpeedFigure(handle_);
    EXPECT_EQ(summed, 300000);            // each byte counted in exactly one figure
    EXPECT_EQ(GetSpeedFigure(handle_), 0);  // and the last query reset it
}

TEST_F(DownloadTest, StopEndsAThrottledTransferWithinItsWait) {
    task_.stopWaitMs = 30000;  // far more than ending a throttled transfer takes
    testsupport::PortalKnobs(R"({"path":"/pkg/long.zip","throttle":20000})");
    Start(Serve("/pkg/long.zip", TestBytes(400000, 11)));
    ASSERT_TRUE(WaitForBytes(20000));
    StopDownload(handle_);
    // The stop returns at the task's end or at its wait; only at the end has the end event come.
    EXPECT_EQ(CountOf(kDownloadEnded), 1) << "the stop ran out its wait";
    ASSERT_TRUE(WaitForEnd(5000));
    ExpectEndedOnceAndLast();
    EXPECT_EQ(CountOf(kDownloadFailed), 0);  // a stop is no failure
    EXPECT_EQ(GetDoneLength(handle_), 0);      // the task is gone
    int64_t written = BlockBytes();
    ASSERT_TRUE(AnswersEnded("/pkg/long.zip")) << "the connection stayed open";
    EXPECT_EQ(BlockBytes(), written);          // and writes no more
    EXPECT_EQ(FileSize(savePath_), 400000);
}

TEST_F(DownloadTest, StopGivesUpOnASilentServerAtItsWait) {
    task_.stopWaitMs = 500;
    task_.receiveTimeoutMs = 60000;
    testsupport::PortalKnobs(R"({"path":"/pkg/silent.zip","silent":true})");
    Start(testsupport::PortalUrl() + "/pkg/silent.zip");
    ASSERT_TRUE(Requested("/pkg/silent.zip"));  // the connection waits for an answer that never comes
    DWORD began = GetTickCount();
    StopDownload(handle_);
    // At its wait, not when the connection would give up: the bound lies far from both.
    EXPECT_LT(GetTickCount() - began, 10000u);
    ASSERT_TRUE(WaitForEnd(20000));
    ExpectEndedOnceAndLast();
    EXPECT_EQ(CountOf(kDownloadFailed), 0);
}

TEST_F(DownloadTest, StopFromInsideAnEventDoesNotWaitForItself) {
    testsupport::PortalKnobs(R"({"path":"/pkg/inside.zip","throttle":50000})");
    std::string url = Serve("/pkg/inside.zip", TestBytes(300000, 12));
    task_.url = url;
    {
        // Armed before the task starts: the handle is stored under the log's lock.
        std::lock_guard<std::mutex> guard(gLog.lock);
        ASSERT_TRUE(AddDownloadTask(handle_, task_));
        gLog.stopFromInside = handle_;
    }
    // Well within the stop wait, which a stop waiting for its own event would run out.
    ASSERT_TRUE(WaitForEnd(30000));
    ExpectEndedOnceAndLast();
    EXPECT_LT(BlockBytes(), 300000);
}

TEST_F(DownloadTest, StopIsHarmlessOnNoTaskAnEndedTaskAndTwice) {
    StopDownload(0);
    StopDownload(987654321);
    EXPECT_EQ(GetDoneLength(0), 0);
    EXPECT_EQ(GetSpeedFigure(0), 0);
    Start(Serve("/pkg/small.zip", TestBytes(1000, 13)));
    ASSERT_TRUE(WaitForEnd());
    EXPECT_EQ(GetDoneLength(handle_), 1000);  // an ended task keeps its figures until freed
    StopDownload(handle_);
    StopDownload(handle_);
    EXPECT_EQ(GetDoneLength(handle_), 0);
    ExpectEndedOnceAndLast();
}

TEST_F(DownloadTest, FtpFetchesTheWholeFileOverOneConnection) {
    std::string bytes = TestBytes(300000, 14);
    std::string local = std::string(LUMORA_TEST_FTP_ROOT) + "\\pkg.zip";
    FILE* f = fopen(local.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    fwrite(bytes.data(), 1, bytes.size(), f);
    fclose(f);
    Start("ftp://127.0.0.1:" + std::to_string(LUMORA_TEST_FTP_PORT) + "/pkg.zip");
    ASSERT_TRUE(WaitForEnd());
    ExpectEndedOnceAndLast();
    EXPECT_EQ(CountOf(kDownloadFailed), 0);
    ExpectFileHolds(savePath_, bytes);
    for (const Event& e : Events()) {
        if (e.code == kDownloadBlockWritten) {
            EXPECT_EQ(e.object, 1);
        }
    }
}

TEST_F(DownloadTest, FtpReportsAMissingFileAsAFailure) {
    Start("ftp://127.0.0.1:" + std::to_string(LUMORA_TEST_FTP_PORT) + "/nothing-here.zip");
    ASSERT_TRUE(WaitForEnd());
    ExpectEndedOnceAndLast();
    auto events = Events();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].code, kDownloadFailed);
    EXPECT_EQ(events[0].length, ERROR_INTERNET_EXTENDED_ERROR);  // the server's refusal
    EXPECT_FALSE(FileExists(savePath_));
}

// ---- resuming, and answers that do not describe one file -----------------------------------

class ResumeTest : public DownloadTest {
protected:
    void SetUp() override {
        DownloadTest::SetUp();
        task_.resumable = true;
    }
    // Fetches about 60 % of `path` throttled, with more `knobs` ("name":value pairs), then stops;
    // returns the record left beside it, which there must be when `recorded`, and not otherwise.
    download::ResumeRecord StopHalfWay(const std::string& path, const std::string& bytes,
                                       const std::string& knobs = "", bool recorded = true) {
        testsupport::PortalKnobs(R"({"path":")" + path + R"(","throttle":150000)" + (knobs.empty() ? "" : ",") +
                                 knobs + "}");
        Start(Serve(path, bytes));
        EXPECT_TRUE(WaitForBytes(static_cast<int64_t>(bytes.size()) * 6 / 10));
        StopDownload(handle_);
        EXPECT_TRUE(AnswersEnded(path));
        download::ResumeRecord record;
        EXPECT_EQ(download::ReadResumeRecord(savePath_, task_.url, record), recorded);
        EXPECT_EQ(CanResumeDownload(task_), recorded);
        EXPECT_EQ(FileExists(savePath_ + L".resume"), recorded);
        testsupport::PortalReset();
        std::lock_guard<std::mutex> guard(gLog.lock);
        gLog.events.clear();
        return record;
    }
    void ExpectWholeWithoutRecord(const std::string& bytes) {
        ASSERT_TRUE(WaitForEnd());
        ExpectEndedOnceAndLast();
        EXPECT_EQ(CountOf(kDownloadFailed), 0);
        ExpectFileHolds(savePath_, bytes);
        EXPECT_FALSE(FileExists(savePath_ + L".resume"));
        EXPECT_FALSE(FileExists(Numbered(1)));
    }
};

TEST_F(ResumeTest, ALaterTaskAsksOnlyForWhatTheFileLacks) {
    const std::string bytes = TestBytes(3000000, 21);
    download::ResumeRecord record = StopHalfWay("/pkg/resume.zip", bytes);
    const int64_t had = record.total - [&] {
        int64_t missing = 0;
        for (const ByteRange& r : download::MissingRanges(record)) missing += r.end - r.begin;
        return missing;
    }();
    EXPECT_GT(had, 1000000);
    Start(task_.url);
    ASSERT_TRUE(WaitFor([](const Event& e) { return e.code == kDownloadBlockWritten; }));
    EXPECT_GT(GetDoneLength(handle_), had);  // counts on from what the file had
    ExpectWholeWithoutRecord(bytes);
    EXPECT_EQ(BlockBytes(), record.total - had);
    // Every request names the version it continues and lies inside a gap of the record.
    std::vector<download::ByteRange> gaps = download::MissingRanges(record);
    for (const std::string& request : RequestsFor("/pkg/resume.zip")) {
        EXPECT_EQ(HeaderIn(request, "If-Range"), record.validator);
        long long first = -1, last = -1;
        ASSERT_EQ(sscanf(HeaderIn(request, "Range").c_str(), "bytes=%lld-%lld", &first, &last), 2) << request;
        EXPECT_TRUE(std::any_of(gaps.begin(), gaps.end(), [&](const ByteRange& g) { return first >= g.begin && last < g.end; }))
            << first << "-" << last;
    }
    int64_t sent = 0;
    for (long long n : testsupport::PortalBytesSent("/pkg/resume.zip")) sent += n;
    EXPECT_EQ(sent, record.total - had);
}

TEST_F(ResumeTest, AChangedFileOrAServerWithoutRangesStartsAnew) {
    // A date long past: a strong validator in every answer.
    const std::string datesOnly = R"("validators":"last_modified","last_modified":"Tue, 15 Dec 2026 10:00:00 GMT")";
    struct Case {
        const char* path;
        bool replace;       // the served file changes between the tasks
        std::string first;  // knobs for the first task
        std::string knobs;  // for the second task
    } cases[] = {
        {"/pkg/changed.zip", true, "", ""},
        {"/pkg/unranged.zip", false, "", R"("ranges":false)"},
        {"/pkg/lastmod.zip", true, datesOnly,
         R"("validators":"last_modified","last_modified":"Tue, 15 Dec 2026 10:00:01 GMT")"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        std::string bytes = TestBytes(2000000, 22);
        StopHalfWay(c.path, bytes, c.first);
        if (c.replace) {
            bytes = TestBytes(1900000, 23);
            testsupport::PortalPutFile(c.path, bytes);
        }
        if (!c.knobs.empty()) testsupport::PortalKnobs("{" + c.knobs + "}");
        Start(task_.url);
        ExpectWholeWithoutRecord(bytes);
        EXPECT_EQ(BlockBytes(), static_cast<int64_t>(bytes.size()));
        TearDown();
        SetUp();
    }
}

TEST_F(ResumeTest, AServerThatStaysBusyFailsAtTheBoundWithItsStatusAndLeavesFileAndRecord) {
    task_.connections = 1;
    task_.retryGiveUpMs = 1500;
    std::string bytes = TestBytes(600000, 29);
    // The first answer breaks off after 100,000 bytes; every later one is a 503.
    testsupport::PortalKnobs(R"({"path":"/pkg/down.zip","status":503,"body":"",)"
                             R"("script":[{"status":null,"body":null,"cut_after":100000}]})");
    DWORD began = GetTickCount();
    Start(Serve("/pkg/down.zip", bytes));
    ASSERT_TRUE(WaitForEnd());
    EXPECT_GE(GetTickCount() - began + 100, static_cast<DWORD>(task_.retryGiveUpMs)) << "gave up before the bound";
    ExpectEndedOnceAndLast();
    auto events = Events();
    ASSERT_GE(events.size(), 3u);
    EXPECT_EQ(events[events.size() - 2].code, kDownloadFailed);
    EXPECT_EQ(events[events.size() - 2].length, 503) << "the failure does not say why";
    EXPECT_EQ(BlockBytes(), 100000);
    std::vector<int> statuses = StatusesOf("/pkg/down.zip");
    EXPECT_GT(statuses.size(), 4u) << "asked again too seldom";
    // The file and its record stay, for a later task to go on with.
    EXPECT_EQ(FileSize(savePath_), 600000);
    download::ResumeRecord record;
    ASSERT_TRUE(download::ReadResumeRecord(savePath_, task_.url, record));
    EXPECT_EQ(record.done, (std::vector<ByteRange>{{0, 100000}}));
    EXPECT_TRUE(CanResumeDownload(task_));

    // Once the server is back, the next task fetches only what is missing.
    testsupport::PortalReset();
    {
        std::lock_guard<std::mutex> guard(gLog.lock);
        gLog.events.clear();
    }
    Start(task_.url);
    ExpectWholeWithoutRecord(bytes);
    EXPECT_EQ(BlockBytes(), 500000);
    EXPECT_EQ(RangesRequested("/pkg/down.zip"), (std::vector<std::string>{"bytes=100000-599999"}));
}

TEST_F(ResumeTest, AFirstAnswerOfAnotherVersionStartsTheFileAnew) {
    // The file is replaced by another of the same length, and the server sends the part asked
    // for whatever If-Range names: only the validator of its answer tells the versions apart.
    std::string bytes = TestBytes(2000000, 30);
    download::ResumeRecord record = StopHalfWay("/pkg/swapped.zip", bytes);
    bytes = TestBytes(2000000, 31);
    testsupport::PortalPutFile("/pkg/swapped.zip", bytes);
    testsupport::PortalKnobs(R"({"path":"/pkg/swapped.zip","if_range":false})");
    Start(task_.url);
    ExpectWholeWithoutRecord(bytes);
    EXPECT_EQ(BlockBytes(), 2000000);  // every byte of the new version, none of the old
    std::vector<std::string> requests = RequestsFor("/pkg/swapped.zip");
    ASSERT_GE(requests.size(), 2u);
    EXPECT_EQ(HeaderIn(requests[0], "If-Range"), record.validator);
    EXPECT_EQ(NumberIn(requests[0], "status"), 206);  // the part, of the other version
    EXPECT_EQ(HeaderIn(requests[1], "Range"), "bytes=0-1048575");
    EXPECT_EQ(HeaderIn(requests[1], "If-Range"), "");
}

TEST_F(ResumeTest, AWeakETagIsNeverSentInIfRange) {
    // Beside the weak ETag a date that would be strong: HTTP allows no date beside an ETag.
    const std::string weak = R"("etag":"W/\"weak-1\"","last_modified":"Tue, 15 Dec 2026 10:00:00 GMT")";
    std::string bytes = TestBytes(2000000, 32);
    StopHalfWay("/pkg/weak.zip", bytes, weak, false);  // no version to continue: no record
    // Nor does a record that names one, left by an older build, say.
    download::ResumeRecord record{task_.url, "W/\"weak-1\"", 2000000, {{0, 1000000}}};
    ASSERT_TRUE(download::SaveResumeRecord(savePath_, record));
    EXPECT_FALSE(CanResumeDownload(task_));
    testsupport::PortalKnobs(R"({"path":"/pkg/weak.zip",)" + weak + "}");
    Start(task_.url);
    ASSERT_TRUE(WaitForEnd());
    ExpectEndedOnceAndLast();
    EXPECT_EQ(CountOf(kDownloadFailed), 0);
    ExpectFileHolds(Numbered(1), bytes);  // a new file beside the one it could not continue
    EXPECT_EQ(BlockBytes(), 2000000);
    for (const std::string& request : RequestsFor("/pkg/weak.zip")) EXPECT_EQ(HeaderIn(request, "If-Range"), "");
}

TEST_F(ResumeTest, ALastModifiedDateIsAValidatorOnlyWhenTheAnswerCameASecondLater) {
    const std::string modified = "Tue, 15 Dec 2026 10:00:00 GMT";
    struct Case {
        const char* path;
        const char* date;  // of every answer
        bool strong;
    } cases[] = {
        {"/pkg/same-second.zip", "Tue, 15 Dec 2026 10:00:00 GMT", false},
        {"/pkg/before.zip", "Tue, 15 Dec 2026 09:59:59 GMT", false},
        {"/pkg/second-later.zip", "Tue, 15 Dec 2026 10:00:01 GMT", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const std::string knobs = R"("validators":"last_modified","last_modified":")" + modified + R"(","date":")" +
                                  c.date + "\"";
        std::string bytes = TestBytes(2000000, 33);
        download::ResumeRecord record = StopHalfWay(c.path, bytes, knobs, c.strong);
        int64_t missing = static_cast<int64_t>(bytes.size());
        if (c.strong) {
            EXPECT_EQ(record.validator, modified);
            missing = 0;
            for (const ByteRange& r : download::MissingRanges(record)) missing += r.end - r.begin;
        } else {
            DeleteFileW(savePath_.c_str());  // what the updater does with a file it cannot continue
        }
        testsupport::PortalKnobs(std::string(R"({"path":")") + c.path + R"(",)" + knobs + "}");
        Start(task_.url);
        ExpectWholeWithoutRecord(bytes);
        EXPECT_EQ(BlockBytes(), missing);  // only what the file lacked, or all of it anew
        for (const std::string& request : RequestsFor(c.path))
            EXPECT_EQ(HeaderIn(request, "If-Range"), c.strong ? modified : "");
        TearDown();
        SetUp();
    }
}

TEST_F(DownloadTest, AnswersThatDoNotDescribeOneFileFailTheTask) {
    struct Case {
        const char* path;
        const char* knobs;
        intptr_t error;
    } cases[] = {
        {"/pkg/star.zip", R"("claimed_total":"*")", ERROR_INVALID_DATA},
        {"/pkg/grows.zip", R"("claimed_total":"700000","claimed_total_from":1)", ERROR_INVALID_DATA},
        {"/pkg/auth.zip", R"("challenge":true)", 401},
        {"/pkg/ftp.zip", R"("redirect":"ftp://127.0.0.1:21/pkg/ftp.zip")", ERROR_HTTP_REDIRECT_FAILED},
        {"/pkg/loop.zip", R"("redirect":"/pkg/loop.zip")", ERROR_HTTP_REDIRECT_FAILED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        testsupport::PortalKnobs(std::string(R"({"path":")") + c.path + R"(",)" + c.knobs + "}");
        Start(Serve(c.path, TestBytes(600000, 24)));
        ASSERT_TRUE(WaitForEnd());
        ExpectEndedOnceAndLast();
        auto events = Events();
        auto failed = std::find_if(events.begin(), events.end(), [](const Event& e) { return e.code == kDownloadFailed; });
        ASSERT_NE(failed, events.end());
        EXPECT_EQ(failed->length, c.error);
        std::vector<std::string> requests = RequestsFor(c.path);
        // Asked once, never with credentials, and a loop is left after a few rounds.
        EXPECT_LE(requests.size(), static_cast<size_t>(c.error == ERROR_HTTP_REDIRECT_FAILED ? kMostRedirects + 1 : 5));
        for (const std::string& request : requests) {
            EXPECT_EQ(HeaderIn(request, "Authorization"), "");
            EXPECT_EQ(HeaderIn(request, "Cookie"), "");
        }
        TearDown();
        SetUp();
    }
}

TEST_F(DownloadTest, ARedirectWithinHttpIsFollowed) {
    std::string bytes = TestBytes(600000, 25);
    Serve("/pkg/moved.zip", bytes);
    testsupport::PortalKnobs(R"({"path":"/pkg/old.zip","redirect":"/pkg/moved.zip"})");
    Start(testsupport::PortalUrl() + "/pkg/old.zip");
    ASSERT_TRUE(WaitForEnd());
    ExpectEndedOnceAndLast();
    EXPECT_EQ(CountOf(kDownloadFailed), 0);
    ExpectFileHolds(savePath_, bytes);
}

// An address as a manifest names it, in code page 936: every connection asks for the name in
// UTF-8 escapes, the one form the portal serves it under, whatever the machine's code page.
TEST_F(DownloadTest, AnAddressNamedInChineseAsksForItsUtf8Name) {
    const std::string escaped = "/pkg/%E6%9B%B4%E6%96%B0%E5%8C%85.zip";
    std::string bytes = TestBytes(600000, 41);
    testsupport::PortalPutFile(escaped, bytes);
    Start(testsupport::PortalUrl() + "/pkg/更新包.zip");
    ASSERT_TRUE(WaitForEnd());
    ExpectEndedOnceAndLast();
    EXPECT_EQ(CountOf(kDownloadFailed), 0);
    ExpectFileHolds(savePath_, bytes);
    std::vector<std::string> paths = testsupport::PortalRequestedPaths();
    EXPECT_FALSE(paths.empty());
    for (const std::string& path : paths) EXPECT_EQ(path, escaped);
}

// A Location is read as UTF-8, never by the machine's code page: a name outside code page 936 is
// followed by its UTF-8 escapes, and bytes of another encoding lead nowhere, though a file waits
// under their code page 936 reading.
TEST_F(DownloadTest, ALocationIsReadAsUtf8) {
    const std::string utf8Name = "/pkg/%E6%9B%B4%E6%96%B0-%F0%9F%98%80.zip";
    const std::string gbkReading = "/pkg/%E6%9B%B4%E6%96%B0.zip";
    struct Case {
        const char* path;
        const char* location;  // the portal's "redirect" knob
        bool followed;
    } cases[] = {
        // "/pkg/更新-" and U+1F600: Wine hands header bytes through the ANSI code page, and under
        // 936 only bytes that pair up into its characters come through unchanged, as these do.
        {"/pkg/utf8.zip", R"("/pkg/\u66f4\u65b0-\ud83d\ude00.zip")", true},
        // "/pkg/更新.zip" in code page 936.
        {"/pkg/gbk.zip", "[47,112,107,103,47,184,252,208,194,46,122,105,112]", false},
    };
    std::string bytes = TestBytes(600000, 43);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        testsupport::PortalPutFile(utf8Name, bytes);
        testsupport::PortalPutFile(gbkReading, bytes);
        testsupport::PortalKnobs(std::string(R"({"path":")") + c.path + R"(","redirect":)" + c.location + "}");
        Start(testsupport::PortalUrl() + c.path);
        ASSERT_TRUE(WaitForEnd());
        ExpectEndedOnceAndLast();
        std::vector<std::string> paths = testsupport::PortalRequestedPaths();
        EXPECT_EQ(std::count(paths.begin(), paths.end(), utf8Name) > 0, c.followed);
        for (const std::string& path : paths) EXPECT_TRUE(path == c.path || path == utf8Name) << path;
        if (c.followed) {
            EXPECT_EQ(CountOf(kDownloadFailed), 0);
            ExpectFileHolds(savePath_, bytes);
        } else {
            auto events = Events();
            auto failed = std::find_if(events.begin(), events.end(), [](const Event& e) { return e.code == kDownloadFailed; });
            ASSERT_NE(failed, events.end());
            EXPECT_EQ(failed->length, ERROR_HTTP_REDIRECT_FAILED);
        }
        TearDown();
        SetUp();
    }
}

}  // namespace
