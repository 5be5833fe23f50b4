#include "platform/trust.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <string>

#include "lumora_settings.h"
#include "platform/handles.h"
#include "platform/text.h"

namespace {

std::string WindowsPath(std::string path) {
    std::replace(path.begin(), path.end(), '/', '\\');
    return path;
}

std::string Sample(const std::string& name) { return WindowsPath(LUMORA_TRUST_SAMPLES "/" + name); }

// Runs a program to its end; its exit code, or -1 when it could not be started.
int RunAndWait(const std::string& commandLine) {
    std::wstring line = platform::WideFromAnsi(commandLine);
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) return -1;
    platform::UniqueHandle process(pi.hProcess), thread(pi.hThread);
    WaitForSingleObject(process.get(), INFINITE);
    DWORD code = 0;
    GetExitCodeProcess(process.get(), &code);
    return static_cast<int>(code);
}

class VerifyPublisherSignatureTest : public testing::Test {
protected:
    // The two roots are trusted once per run; the third root of the samples never is.
    static void SetUpTestSuite() {
        std::string command = "\"" + WindowsPath(LUMORA_TRUST_ROOT_PROGRAM) + "\" \"" + Sample("right.der") +
                              "\" \"" + Sample("other.der") + "\"";
        rootsTrusted_ = RunAndWait(command) == 0;
    }
    void SetUp() override { ASSERT_TRUE(rootsTrusted_) << "could not trust the test roots"; }

    static bool rootsTrusted_;
};

bool VerifyPublisherSignatureTest::rootsTrusted_ = false;

TEST_F(VerifyPublisherSignatureTest, AcceptsOnlyAnIntactSignatureOfTheExpectedPublisherUnderATrustedRoot) {
    struct Case { const char* file; std::string publisher; bool valid; } cases[] = {
        {"signed-right.exe", PIRVEX_PUBLISHER, true},
        {"signed-other.exe", LUMORA_TRUST_OTHER_PUBLISHER, true},   // the name is the parameter's
        {"signed-other.exe", PIRVEX_PUBLISHER, false},              // wrong publisher
        {"unsigned.exe", PIRVEX_PUBLISHER, false},
        {"tampered.exe", PIRVEX_PUBLISHER, false},                  // a byte changed after signing
        {"signed-untrusted.exe", PIRVEX_PUBLISHER, false},          // right name, untrusted root
        {"signed-right.exe", std::string(PIRVEX_PUBLISHER) + " ", false},
        {"signed-right.exe", "", false},
        {"no-such-file.exe", PIRVEX_PUBLISHER, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::VerifyPublisherSignature(Sample(c.file), c.publisher), c.valid)
            << c.file << " for \"" << c.publisher << "\"";
}

TEST_F(VerifyPublisherSignatureTest, ComparesThePublisherExactly) {
    std::string publisher = PIRVEX_PUBLISHER;
    std::string lower = publisher, upper = publisher;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return static_cast<char>(tolower(c)); });
    std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return static_cast<char>(toupper(c)); });
    ASSERT_NE(lower, publisher);
    for (const std::string& name : {lower, upper, publisher.substr(1), publisher.substr(0, publisher.size() - 1)})
        EXPECT_FALSE(platform::VerifyPublisherSignature(Sample("signed-right.exe"), name)) << name;
}

TEST_F(VerifyPublisherSignatureTest, GivesTheSameAnswerWhenRepeated) {
    // Each check closes its verification state, so nothing builds up from one to the next.
    for (int i = 0; i < 20; ++i) {
        ASSERT_TRUE(platform::VerifyPublisherSignature(Sample("signed-right.exe"), PIRVEX_PUBLISHER)) << i;
        ASSERT_FALSE(platform::VerifyPublisherSignature(Sample("signed-untrusted.exe"), PIRVEX_PUBLISHER)) << i;
    }
}

}  // namespace
