/*
 * Checks how an update manifest, a text of fields separated by "|", is split, read and fetched.
 * The first tests hand text straight to SplitManifest, PackageAddress and IsNewerVersion. The
 * fixture's tests run FetchManifest or ManifestFetch against a test portal and look at the field
 * count that comes back, where 0 means that no manifest was obtained. Each of them sets the portal
 * up before it fetches, and the portal's state outlives a test, so the fixture resets it on both
 * sides.
 */
#include "common/manifest.h"

#include <gtest/gtest.h>
#include <windows.h>

#include "tests/support/portal_client.h"
#include "tests/support/wait_until.h"

using common::IsNewerVersion;
using common::SplitManifest;
using Fields = std::vector<std::string>;

// A separator closes the field before it, and text left after the last one makes a further field.
// So "a" gives one field, "a||c" gives three with an empty one in the middle, and "|" alone closes
// one empty field and leaves nothing over.
TEST(SplitManifest, FollowsTheSeparatorRules) {
    struct Case { std::string text; Fields fields; } cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a|3.18|http://p/u.zip", {"a", "3.18", "http://p/u.zip"}},
        {"a|3.18|http://p/u.zip|", {"a", "3.18", "http://p/u.zip"}},   // trailing "|" adds none
        {"|3.19|u", {"", "3.19", "u"}},                                 // leading "|": empty field 1
        {"a||c", {"a", "", "c"}},
        {"|", {""}},
        {"a|3.18|u\r\n", {"a", "3.18", "u\r\n"}},                      // line ends stay
        {" a | b ", {" a ", " b "}},                                    // nothing trimmed
    };
    for (const Case& c : cases) EXPECT_EQ(SplitManifest(c.text), c.fields) << c.text;
}

TEST(SplitManifest, NeverSplitsInsideADoubleByteCharacter) {
    // 0x81 0x7C is one code page 936 character whose trail byte equals "|".
    std::string text = "\x81\x7C" "x|3.2";
    // A search for the plain byte 0x7C would cut after 0x81 and give three fields instead of two.
    EXPECT_EQ(SplitManifest(text), (Fields{"\x81\x7C" "x", "3.2"}));
    // A lead byte at the very end has no trail byte and is kept as it is.
    EXPECT_EQ(SplitManifest("a|\x81"), (Fields{"a", "\x81"}));
}

TEST(PackageAddress, DropsSurroundingSpacesAndLineEndsAndRefusesControlCharacters) {
    struct Case { std::string text; bool ok; std::string address; } cases[] = {
        {"a|3.20|http://p/u.zip", true, "http://p/u.zip"},
        {"a|3.20|http://p/u.zip\r\n", true, "http://p/u.zip"},
        {"a|3.20|  http://p/u.zip \r\n", true, "http://p/u.zip"},
        {"a|3.20|\r\nhttp://p/u.zip\n", true, "http://p/u.zip"},
        {"a|3.20|http://p/影视 包.zip\r\n", true, "http://p/影视 包.zip"},  // double-byte text and spaces inside stay
        {"a|3.20|http://p/u.zip|later fields\r\n", true, "http://p/u.zip"},
        {"a|3.20|http://p/u.zip\r\nX-Injected: 1", false, ""},
        {"a|3.20|http://p/u.zip\nHost: elsewhere\r\n", false, ""},
        {"a|3.20|http://p/u\x01.zip", false, ""},
        {"a|3.20|\thttp://p/u.zip", false, ""},                    // only spaces and line ends are dropped
        {"a|3.20|http://p/u.zip\x7f", false, ""},
        {"a|3.20| \r\n \r\n", false, ""},
        {"a|3.20", false, ""},
    };
    for (const Case& c : cases) {
        common::Manifest manifest;
        // Just the fields are filled in, so the address has to come from field 3 and not from the
        // manifest's text.
        manifest.fields = SplitManifest(c.text);
        // The marker shows that a refusal leaves the caller's string as it was.
        std::string address = "(untouched)";
        ASSERT_EQ(common::PackageAddress(manifest, address), c.ok) << c.text;
        EXPECT_EQ(address, c.ok ? c.address : "(untouched)") << c.text;
    }
}

// 3.2 is above 3.18 because it means 3.20, and 3.10 is below 3.9. A lead of 0.00000001 does not
// count and one of 0.0000002 does, so the tolerance lies between the two. Text without a number
// ranks below 3.18.
TEST(IsNewerVersion, ComparesAsDecimalNumbersWithTolerance) {
    struct Case { const char* server; const char* local; bool newer; } cases[] = {
        {"3.19", "3.18", true},      {"3.18", "3.18", false},  {"3.18000001", "3.18", false},
        {"3.2", "3.18", true},       {"3.10", "3.9", false},   {"3.17", "3.18", false},
        {"abc", "3.18", false},      {"3.18", "abc", true},    {"", "", false},
        {"  3.5xyz", "3.18", true},  {"3.1800002", "3.18", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsNewerVersion(c.server, c.local), c.newer) << c.server << " vs " << c.local;
}

class FetchManifestTest : public testing::Test {
protected:
    void SetUp() override { testsupport::PortalReset(); }
    void TearDown() override { testsupport::PortalReset(); }
    // GoogleTest makes a new fixture object for each test, so no fields are left over from the
    // test before.
    common::Manifest manifest;
};

TEST_F(FetchManifestTest, TakesTheBodyUpToItsFirstZeroByte) {
    // The length is given because the string would otherwise end at the zero byte: 21 bytes of
    // manifest, the zero and 9 bytes of junk make 31. Splitting the whole body would give four
    // fields.
    testsupport::PortalPutFile("/update.txt", std::string("n|3.19|http://x/p.zip\0junk|more", 31));
    EXPECT_EQ(common::FetchManifest(testsupport::PortalUrl(), manifest), 3u);
    EXPECT_EQ(manifest.text, "n|3.19|http://x/p.zip");
}

TEST_F(FetchManifestTest, AnErrorPageIsSplitLikeAnyBody) {
    testsupport::PortalKnobs(R"({"path":"/update.txt","status":404,"body":"not|found"})");
    EXPECT_EQ(common::FetchManifest(testsupport::PortalUrl(), manifest), 2u);
    // Field counts from 1, so this is "found", which holds no number and therefore offers no
    // update.
    EXPECT_FALSE(IsNewerVersion(common::Field(manifest, 2), "3.18"));
}

TEST_F(FetchManifestTest, ARefusedConnectionGivesNoField) {
    testsupport::PortalKnobs(R"({"refuse":true})");
    EXPECT_EQ(common::FetchManifest(testsupport::PortalUrl(), manifest), 0u);
    EXPECT_TRUE(manifest.text.empty());
}

TEST_F(FetchManifestTest, ASilentServerIsGivenUpAtTheDeadline) {
    testsupport::PortalKnobs(R"({"path":"/update.txt","silent":true})");
    DWORD began = GetTickCount();
    // The portal accepts the request and never answers, so the deadline has to end this call.
    EXPECT_EQ(common::FetchManifest(testsupport::PortalUrl(), manifest), 0u);
    // Well past the 3 s deadline however busy the machine, and still far short of a silent
    // server's hold without one.
    EXPECT_LT(GetTickCount() - began, 10000u);
}

TEST_F(FetchManifestTest, ABodyLongerThanAManifestCanBeIsNone) {
    const std::string record = "a|3.20|http://x/p.zip|";
    // The record closes three fields and the filler makes the fourth. One byte more than 64 KiB
    // and the whole body is refused, not cut to size.
    struct Case { size_t size; size_t fields; } cases[] = {{64 * 1024, 4}, {64 * 1024 + 1, 0}};
    for (const Case& c : cases) {
        testsupport::PortalPutFile("/update.txt", record + std::string(c.size - record.size(), 'x'));
        EXPECT_EQ(common::FetchManifest(testsupport::PortalUrl(), manifest), c.fields) << c.size << " bytes";
    }
}

TEST_F(FetchManifestTest, ABodyWithoutEndIsGivenUpAndNoLongerRead) {
    // At full speed the size limit ends the reading; trickling, the size would take a minute to
    // reach, so the deadline must.
    const char* knobs[] = {
        R"({"path":"/update.txt","endless":true,"body":"a|3.20|http://x/p.zip|"})",
        R"({"path":"/update.txt","endless":true,"throttle":1000,"body":"a|3.20|http://x/p.zip|"})",
    };
    for (const char* k : knobs) {
        SCOPED_TRACE(k);
        // The second round needs a clean portal, or the first round's answer would still be in the
        // list of bytes sent.
        testsupport::PortalReset();
        testsupport::PortalKnobs(k);
        // Three complete fields arrive at the start, yet a body that was given up yields none of
        // them.
        EXPECT_EQ(common::FetchManifest(testsupport::PortalUrl(), manifest), 0u);
        EXPECT_TRUE(manifest.text.empty());
        // The portal ends its answer only when the reader has gone away.
        std::vector<long long> sent;
        // The list is kept outside the lambda so that the checks below see its last state. A
        // negative entry stands for an answer still being sent.
        testsupport::WaitUntil(20000, [&] {
            sent = testsupport::PortalBytesSent("/update.txt");
            return sent.size() == 1 && sent[0] >= 0;
        });
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_GE(sent[0], 0) << "still being read";
    }
}

TEST_F(FetchManifestTest, AFetchStartedAheadAsksAtOnceAndGivesItsAnswerWhenTaken) {
    testsupport::PortalPutFile("/update.txt", "a|3.21|u");
    // Constructing the object must send the request by itself. Into, which collects the answer, is
    // called after the portal has logged it.
    common::ManifestFetch fetch(testsupport::PortalUrl());
    // The server has the request before anyone waits for its answer.
    long requests = 0;
    testsupport::WaitUntil(20000, [&] {
        const auto paths = testsupport::PortalRequestedPaths();
        requests = std::count(paths.begin(), paths.end(), "/update.txt");
        return requests > 0;
    });
    ASSERT_EQ(requests, 1);
    EXPECT_EQ(fetch.Into(manifest), 3u);
    EXPECT_EQ(common::Field(manifest, 2), "3.21");
}

TEST_F(FetchManifestTest, EveryFetchReachesTheServer) {
    testsupport::PortalPutFile("/update.txt", "a|3.18|u");
    ASSERT_EQ(common::FetchManifest(testsupport::PortalUrl(), manifest), 3u);
    testsupport::PortalPutFile("/update.txt", "a|3.20|u");
    ASSERT_EQ(common::FetchManifest(testsupport::PortalUrl(), manifest), 3u);
    EXPECT_EQ(common::Field(manifest, 2), "3.20");
    auto paths = testsupport::PortalRequestedPaths();
    // An answer reused from the first fetch would leave this count at 1 and the version at 3.18.
    EXPECT_EQ(std::count(paths.begin(), paths.end(), "/update.txt"), 2);
}
