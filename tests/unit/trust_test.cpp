/*
 * Checks how a program file is judged: its signature, publisher and signing key, whether its
 * content is a program at all, and whether it stays unwritten while held. Verify opens a sample as
 * a held file and passes it on with the expected name and pins; the fixture of those tests must
 * first have had two sample roots trusted by a separate program. Expected pins come from text
 * files beside the samples, and the hash computed from a certificate is compared with them. The
 * held-file tests write their own files into a work folder and delete them afterwards.
 */
#include "platform/trust.h"

#include <gtest/gtest.h>
#include <windows.h>
#include <wincrypt.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "lumora_settings.h"
#include "lumora_test_settings.h"
#include "platform/certificate_key.h"
#include "platform/file_moves.h"
#include "platform/files.h"
#include "platform/handles.h"
#include "platform/key_pins.h"
#include "platform/locked_file.h"
#include "platform/program_image.h"
#include "platform/text.h"

namespace {

// Works on its own copy of the path, so C:/a/b.exe comes back as C:\a\b.exe and the caller's
// string stays as it was.
std::string WindowsPath(std::string path) {
    std::replace(path.begin(), path.end(), '/', '\\');
    return path;
}

// The '/' put before the name is converted with the rest, so the result holds backslashes only.
std::string Sample(const std::string& name) { return WindowsPath(LUMORA_TRUST_SAMPLES "/" + name); }

bool Verify(const std::string& path, const std::string& publisher, const std::vector<platform::KeyPin>& pins = {}) {
    platform::LockedFile file;
    // The result of Open is left unread on purpose of the table below: a missing file reaches the
    // check as a held file with nothing open, and the answer must then be false.
    file.Open(platform::WideFromAnsi(path));
    return platform::VerifyPublisherSignature(file, publisher, pins);
}

// The pin that tools/publisher-pin printed for a sample identity (NAME.pin).
platform::KeyPin PrintedPin(const std::string& identity) {
    std::string text = platform::ReadWholeFile(platform::WideFromAnsi(Sample(identity + ".pin")));
    // ParseKeyPins refuses a line end, so only the first line is passed on. Without a line end
    // find gives npos, and the whole text is kept.
    text = text.substr(0, text.find('\n'));
    std::optional<std::vector<platform::KeyPin>> pins = platform::ParseKeyPins(text);
    // An empty text parses to zero pins and fails here too. EXPECT is used because ASSERT returns
    // without a value, which this function cannot do; after a failure the caller gets a zeroed
    // pin.
    EXPECT_TRUE(pins && pins->size() == 1) << identity << ".pin: \"" << text << "\"";
    return pins && pins->size() == 1 ? pins->front() : platform::KeyPin{};
}

// Runs a program to its end; its exit code, or -1 when it could not be started.
int RunAndWait(const std::string& commandLine) {
    // CreateProcessW may write into its command line, so it needs this modifiable copy and not a
    // constant string.
    std::wstring line = platform::WideFromAnsi(commandLine);
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) return -1;
    platform::UniqueHandle process(pi.hProcess), thread(pi.hThread);
    // The exit code counts only once the process has ended; asked earlier, GetExitCodeProcess
    // would give STILL_ACTIVE.
    WaitForSingleObject(process.get(), INFINITE);
    DWORD code = 0;
    GetExitCodeProcess(process.get(), &code);
    return static_cast<int>(code);
}

class VerifyPublisherSignatureTest : public testing::Test {
protected:
    // The two roots are trusted once per run; the third root of the samples never is.
    static void SetUpTestSuite() {
        // Each path is quoted, so that a folder name with a space stays one argument.
        std::string command = "\"" + WindowsPath(LUMORA_TRUST_ROOT_PROGRAM) + "\" \"" + Sample("right.der") +
                              "\" \"" + Sample("other.der") + "\"";
        // The outcome is only stored here; SetUp then fails each test of the fixture, whose
        // results would mean nothing without the roots.
        rootsTrusted_ = RunAndWait(command) == 0;
    }
    void SetUp() override { ASSERT_TRUE(rootsTrusted_) << "could not trust the test roots"; }

    // Static because googletest makes a new fixture object for each test, while the roots are
    // handled once for the suite.
    static bool rootsTrusted_;
};

bool VerifyPublisherSignatureTest::rootsTrusted_ = false;

TEST_F(VerifyPublisherSignatureTest, AcceptsOnlyAnIntactSignatureOfTheExpectedPublisherUnderATrustedRoot) {
    // A file passes only if signature, root and name all hold. signed-other.exe appears twice so
    // that the name alone decides: accepted under its own publisher, refused under the other.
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
        EXPECT_EQ(Verify(Sample(c.file), c.publisher), c.valid)
            << c.file << " for \"" << c.publisher << "\"";
}

TEST_F(VerifyPublisherSignatureTest, ComparesThePublisherExactly) {
    std::string publisher = PIRVEX_PUBLISHER;
    std::string lower = publisher, upper = publisher;
    // The parameter is unsigned char because tolower is undefined for negative values, which a
    // plain char above 0x7F can have.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return static_cast<char>(tolower(c)); });
    std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return static_cast<char>(toupper(c)); });
    // If the name were all lower case, the first variant below would be the real name and would
    // rightly be accepted.
    ASSERT_NE(lower, publisher);
    // Four near misses: for a publisher "Abc" they would be "abc", "ABC", "bc" and "Ab". A
    // comparison that ignores case or accepts a part of the name would let one of them through.
    for (const std::string& name : {lower, upper, publisher.substr(1), publisher.substr(0, publisher.size() - 1)})
        EXPECT_FALSE(Verify(Sample("signed-right.exe"), name)) << name;
}

TEST_F(VerifyPublisherSignatureTest, GivesTheSameAnswerWhenRepeated) {
    // Each check closes its verification state, so nothing builds up from one to the next.
    for (int i = 0; i < 20; ++i) {
        // Accepted and refused files take turns, so an answer carried over from the check before
        // would show in either direction.
        ASSERT_TRUE(Verify(Sample("signed-right.exe"), PIRVEX_PUBLISHER)) << i;
        ASSERT_FALSE(Verify(Sample("signed-untrusted.exe"), PIRVEX_PUBLISHER)) << i;
    }
}

// key-a and key-b share the publisher's name and the trusted root "right" that issued them; only
// their keys differ. A pin must tell them apart, and without one the name decides as before.
TEST_F(VerifyPublisherSignatureTest, APinnedKeyIsRequiredOfAnySignerUnderTheRightName) {
    const platform::KeyPin right = PrintedPin("right"), other = PrintedPin("other"),
                           untrusted = PrintedPin("untrusted"), keyA = PrintedPin("key-a"),
                           keyB = PrintedPin("key-b");
    // An empty `pins` asks for no particular key, and with several pins one match is enough. A
    // matching pin replaces none of the other conditions: name, root and intact bytes are still
    // required.
    struct Case {
        const char* file;
        std::string publisher;
        std::vector<platform::KeyPin> pins;
        bool valid;
    } cases[] = {
        {"signed-key-a.exe", PIRVEX_PUBLISHER, {}, true},  // no pin: a certificate the root issued will do
        {"signed-key-b.exe", PIRVEX_PUBLISHER, {}, true},
        {"signed-key-a.exe", PIRVEX_PUBLISHER, {keyA}, true},
        {"signed-key-b.exe", PIRVEX_PUBLISHER, {keyA}, false},  // right name, right root, other key
        {"signed-key-a.exe", PIRVEX_PUBLISHER, {keyB}, false},
        {"signed-key-a.exe", PIRVEX_PUBLISHER, {keyA, keyB}, true},
        {"signed-key-b.exe", PIRVEX_PUBLISHER, {keyA, keyB}, true},
        {"signed-key-a.exe", PIRVEX_PUBLISHER, {right}, false},  // the issuer's key is not the signer's
        {"signed-right.exe", PIRVEX_PUBLISHER, {right}, true},
        {"signed-right.exe", PIRVEX_PUBLISHER, {keyA, keyB}, false},
        {"signed-other.exe", PIRVEX_PUBLISHER, {other}, false},  // the name still counts
        {"signed-other.exe", PIRVEX_PUBLISHER, {}, false},
        {"signed-other.exe", LUMORA_TRUST_OTHER_PUBLISHER, {other}, true},
        {"signed-key-a.exe", LUMORA_TRUST_OTHER_PUBLISHER, {keyA}, false},
        {"signed-untrusted.exe", PIRVEX_PUBLISHER, {untrusted}, false},  // a pin does not make a root trusted
        {"tampered.exe", PIRVEX_PUBLISHER, {right}, false},
        {"unsigned.exe", PIRVEX_PUBLISHER, {right}, false},
        {"signed-key-a.exe", "", {keyA}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Verify(Sample(c.file), c.publisher, c.pins), c.valid)
            << c.file << " for \"" << c.publisher << "\" with " << c.pins.size() << " pins";
}

// Our hash of the key is the one that tools/publisher-pin prints from the certificate's file.
TEST(KeyPinOfTest, MatchesThePinPrintedForTheCertificate) {
    for (const char* identity : {"right", "other", "key-a"}) {
        const std::string der = platform::ReadWholeFile(platform::WideFromAnsi(Sample(std::string(identity) + ".der")));
        PCCERT_CONTEXT certificate = CertCreateCertificateContext(
            X509_ASN_ENCODING, reinterpret_cast<const BYTE*>(der.data()), static_cast<DWORD>(der.size()));
        // Must stop here on null, because the certificate is dereferenced two lines further on.
        ASSERT_TRUE(certificate) << identity;
        platform::KeyPin pin{};
        EXPECT_TRUE(platform::KeyPinOf(*certificate, pin)) << identity;
        // `pin` holds its own bytes, so the certificate can be released before the comparison.
        CertFreeCertificateContext(certificate);
        EXPECT_EQ(pin, PrintedPin(identity)) << identity;
    }
}

TEST(ParseKeyPinsTest, ReadsCommaSeparatedHexPinsAndRefusesAnythingElse) {
    // A pin is 64 hex digits for 32 bytes. `mixed` is 4 + 60 digits, with upper-case letters,
    // while `a` and `b` are lower case; both spellings must be read.
    const std::string a(64, 'a'), mixed = "00FF" + std::string(60, '7'), b(64, 'b');
    struct Case {
        std::string text;
        // Zero and nothing differ: an empty text is a valid list without pins, while a lone comma
        // is refused.
        std::optional<size_t> count;  // nothing: refused
    } cases[] = {
        {"", 0},
        {a, 1},
        {mixed, 1},
        {a + "," + b, 2},
        {a + "," + b + "," + a, 3},
        {a + ";" + b, std::nullopt},
        {a + ",", std::nullopt},
        {"," + a, std::nullopt},
        {a + ",," + b, std::nullopt},
        {" " + a, std::nullopt},
        {a + "\n", std::nullopt},
        {a.substr(1), std::nullopt},
        {a + "a", std::nullopt},
        {a.substr(1) + "g", std::nullopt},
        {",", std::nullopt},
    };
    for (const Case& c : cases) {
        const std::optional<std::vector<platform::KeyPin>> pins = platform::ParseKeyPins(c.text);
        // Fatal on a mismatch, so that below `pins` and `count` either both hold a value or both
        // do not, and *c.count can be read.
        ASSERT_EQ(pins.has_value(), c.count.has_value()) << "\"" << c.text << "\"";
        if (pins) { EXPECT_EQ(pins->size(), *c.count) << "\"" << c.text << "\""; }
    }
    // Checks values and order, not just the number of pins. In the first, digits 0-1 "00" give
    // byte 0, "FF" byte 1 and the last two, "77", byte 31; the second is AA throughout.
    const std::optional<std::vector<platform::KeyPin>> pins = platform::ParseKeyPins(mixed + "," + a);
    ASSERT_TRUE(pins);
    EXPECT_EQ((*pins)[0][0], 0x00);
    EXPECT_EQ((*pins)[0][1], 0xFF);
    EXPECT_EQ((*pins)[0][31], 0x77);
    EXPECT_EQ((*pins)[1][17], 0xAA);
    // What the build generated from PIRVEX_PUBLISHER_PIN reads here too.
    EXPECT_TRUE(platform::ParseKeyPins(PIRVEX_PUBLISHER_PIN)) << PIRVEX_PUBLISHER_PIN;
}

// Roots in this prefix's Root store with the subject name of the root in `derFile`.
int TrustedRootsNamedAs(const std::string& derFile) {
    std::string der = platform::ReadWholeFile(platform::WideFromAnsi(derFile));
    PCCERT_CONTEXT root = CertCreateCertificateContext(X509_ASN_ENCODING, reinterpret_cast<const BYTE*>(der.data()),
                                                       static_cast<DWORD>(der.size()));
    HCERTSTORE store = CertOpenStore(CERT_STORE_PROV_SYSTEM_W, 0, 0, CERT_SYSTEM_STORE_LOCAL_MACHINE, L"Root");
    // Stays -1 when the certificate or the store could not be opened, so that this is not mistaken
    // for a store holding no such root.
    int count = -1;
    if (root && store) {
        count = 0;
        // CertFindCertificateInStore frees the context passed as the previous one, also when it
        // finds no more. The loop therefore frees nothing itself and ends with `found` null.
        for (PCCERT_CONTEXT found = nullptr; (found = CertFindCertificateInStore(
                 store, X509_ASN_ENCODING, 0, CERT_FIND_SUBJECT_NAME, &root->pCertInfo->Subject, found));)
            ++count;
    }
    if (store) CertCloseStore(store, 0);
    // Released only after the search, which reads the subject name out of this certificate.
    if (root) CertFreeCertificateContext(root);
    return count;
}

// Every build makes its roots anew under the same names; the kept prefix holds one of each.
TEST_F(VerifyPublisherSignatureTest, TrustingTheRootsAgainKeepsOneRootPerName) {
    // The same command that SetUpTestSuite ran, so each root is now handed over at least twice in
    // this prefix.
    std::string command = "\"" + WindowsPath(LUMORA_TRUST_ROOT_PROGRAM) + "\" \"" + Sample("right.der") +
                          "\" \"" + Sample("other.der") + "\"";
    ASSERT_EQ(RunAndWait(command), 0);
    // The search goes by subject name, so an older root with the same name but another key would
    // be counted as well and give 2.
    EXPECT_EQ(TrustedRootsNamedAs(Sample("right.der")), 1);
    EXPECT_EQ(TrustedRootsNamedAs(Sample("other.der")), 1);
    // One root per name is not enough: the one kept must be the current one, or the sample signed
    // under it would no longer pass.
    EXPECT_TRUE(Verify(Sample("signed-right.exe"), PIRVEX_PUBLISHER));
}

TEST_F(VerifyPublisherSignatureTest, JudgesTheBytesOfItsHandleWhereverItsPointerStands) {
    platform::LockedFile file;
    ASSERT_TRUE(file.Open(platform::WideFromAnsi(Sample("signed-right.exe"))));
    ASSERT_TRUE(platform::IsProgramImage(file));  // reads the headers through the same handle
    LARGE_INTEGER middle;
    // Half the file's size puts the pointer well past the headers, so a check that read on from
    // the current position would not see the file's beginning.
    middle.QuadPart = platform::FileSize(platform::WideFromAnsi(Sample("signed-right.exe"))) / 2;
    ASSERT_TRUE(SetFilePointerEx(file.handle(), middle, nullptr, FILE_BEGIN));
    EXPECT_TRUE(platform::VerifyPublisherSignature(file, PIRVEX_PUBLISHER, {}));
    // The pointer now stands wherever the first check left it, and this time a pin has to match
    // too.
    EXPECT_TRUE(platform::VerifyPublisherSignature(file, PIRVEX_PUBLISHER, {PrintedPin("right")}))
        << "a second check on one handle";
}

// ---- files held for their check, and what counts as a program -------------------------------

class HeldFileTest : public testing::Test {
protected:
    void SetUp() override {
        folder_ = platform::WideFromAnsi(LUMORA_TEST_WORK_DIR) + L"\\trust_test";
        // The result is ignored because the folder may still be there from an earlier run.
        CreateDirectoryW(folder_.c_str(), nullptr);
    }
    void TearDown() override {
        // The files go first, since RemoveDirectoryW removes only an empty folder. A listed name
        // that no longer exists does no harm.
        for (const std::wstring& path : made_) DeleteFileW(path.c_str());
        RemoveDirectoryW(folder_.c_str());
    }
    std::wstring Make(const std::wstring& name, const std::string& bytes) {
        std::wstring path = folder_ + L"\\" + name;
        // Noted before the file is created, so that TearDown also removes one whose writing
        // failed.
        made_.push_back(path);
        // Shared with nobody while open, but closed on return, so the caller can open the path at
        // once. CREATE_ALWAYS empties a file left under the same name.
        platform::UniqueHandle file(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
        DWORD written = 0;
        EXPECT_TRUE(file && WriteFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr));
        return path;
    }

    std::wstring folder_;
    std::vector<std::wstring> made_;
};

// Held for the update's swap, which moves it into place: nobody may write it, but it may be
// renamed, and whatever a name then holds is told from it by the file's identity.
TEST_F(HeldFileTest, NobodyWritesAHeldProgramItMovesAsItselfAndStillStarts) {
    std::wstring program = Make(L"held.exe", platform::ReadWholeFile(platform::WideFromAnsi(Sample("unsigned.exe"))));
    std::wstring replacement = Make(L"replacement.exe", "not the checked program");
    std::wstring moved = folder_ + L"\\moved.exe";
    // This name comes about by a rename and not through Make, so it is listed for deletion by
    // hand.
    made_.push_back(moved);
    {
        platform::LockedFile held;
        ASSERT_TRUE(held.Open(program));
        // Taken from the open handle, not from the path, so it stays tied to the checked file
        // whatever the names do later.
        const platform::FileIdentity checked = platform::IdentityOf(held.handle());
        // This attempt shares reading, writing and deleting itself, so a refusal can only come
        // from how the file is held.
        platform::UniqueHandle writer(CreateFileW(program.c_str(), GENERIC_WRITE,
                                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                                  nullptr, OPEN_EXISTING, 0, nullptr));
        EXPECT_FALSE(writer) << "opened for writing";
        ASSERT_TRUE(MoveFileW(program.c_str(), moved.c_str())) << "the swap could not move it";
        EXPECT_TRUE(platform::IdentityOf(moved) == checked) << "moved, it is no longer itself";
        // The held file's old name now belongs to another file; equal paths must not count as
        // equal identity.
        ASSERT_TRUE(MoveFileW(replacement.c_str(), program.c_str()));
        EXPECT_FALSE(platform::IdentityOf(program) == checked) << "another file passes for the held one";
        // Both renames are undone, so that `program` names the held file again for the reader and
        // the start below.
        ASSERT_TRUE(MoveFileExW(program.c_str(), replacement.c_str(), 0));
        ASSERT_TRUE(MoveFileW(moved.c_str(), program.c_str()));

        // Readers and the program's own start are not hindered.
        platform::UniqueHandle reader(CreateFileW(program.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE,
                                                  nullptr, OPEN_EXISTING, 0, nullptr));
        EXPECT_TRUE(reader);
        std::wstring line = L"\"" + program + L"\"";
        STARTUPINFOW si{};
        si.cb = sizeof si;
        PROCESS_INFORMATION pi{};
        ASSERT_TRUE(CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi));
        platform::UniqueHandle process(pi.hProcess), thread(pi.hThread);
        // The wait also matters for the last check: Windows refuses to open a running program's
        // file for writing.
        EXPECT_EQ(WaitForSingleObject(process.get(), 30000), WAIT_OBJECT_0);
    }
    // The block's end has closed the held file. Sharing nothing, this open succeeds only if no
    // other handle to the file with read, write or delete access is left.
    platform::UniqueHandle writer(CreateFileW(program.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr));
    EXPECT_TRUE(writer) << "still held after its owner was gone";
}

TEST_F(HeldFileTest, AHeldFileMustExistAndBeNoFolder) {
    platform::LockedFile file;
    EXPECT_FALSE(file.Open(folder_ + L"\\no-such-file.exe"));
    EXPECT_FALSE(file.Open(folder_));
    // After two failed opens the object holds no file, and both checks must then answer false.
    EXPECT_FALSE(platform::IsProgramImage(file));
    EXPECT_FALSE(platform::VerifyPublisherSignature(file, PIRVEX_PUBLISHER, {}));
}

// A DOS header whose pointer at 0x3C names `newHeader`, followed by `tail`.
std::string DosImage(uint32_t newHeader, const std::string& tail, const char* magic = "MZ") {
    // 64 zero bytes end right after the pointer's four bytes at 0x3C to 0x3F, so `tail` starts at
    // offset 64.
    std::string bytes(64, '\0');
    bytes.replace(0, 2, magic, 2);
    // Written low byte first, as the header stores it: 200 becomes C8 00 00 00 and 4096 becomes 00
    // 10 00 00.
    for (int i = 0; i < 4; ++i) bytes[0x3C + i] = static_cast<char>(newHeader >> (8 * i));
    return bytes + tail;
}

TEST_F(HeldFileTest, AProgramImageIsKnownByItsContentNotItsName) {
    // The length is given because the signature ends in two zero bytes, at which a plain literal
    // would stop.
    const std::string pe("PE\0\0", 4);
    const std::string sample = platform::ReadWholeFile(platform::WideFromAnsi(Sample("unsigned.exe")));
    // The offsets follow from the 64-byte header: 64 points straight at the tail, and 200 is 64
    // plus 136 filler bytes. 4096 lies beyond a file of 68 bytes, and 66 is exactly the end of 64
    // + 2 bytes.
    struct Case { const wchar_t* name; std::string bytes; bool image; } cases[] = {
        {L"built.dll", sample, true},
        {L"built.txt", sample, true},                              // a program under a data name
        {L"minimal.bin", DosImage(64, pe), true},                   // just what the loader needs
        {L"farther.dat", DosImage(200, std::string(136, 'x') + pe), true},
        {L"wininet.dll", "this is no program", false},              // a data file under a program name
        {L"pointer-outside.dll", DosImage(4096, pe), false},
        {L"pointer-at-end.dll", DosImage(66, "PE"), false},        // the signature cut short
        {L"wrong-signature.dll", DosImage(64, std::string("PE\0\1", 4)), false},
        {L"no-mz.dll", DosImage(64, pe, "ZM"), false},
        {L"short.dll", "MZ", false},
        {L"empty.dll", "", false},
    };
    for (const Case& c : cases) {
        platform::LockedFile file;
        ASSERT_TRUE(file.Open(Make(c.name, c.bytes)));
        EXPECT_EQ(platform::IsProgramImage(file), c.image) << platform::AnsiFromWide(c.name);
    }
}

}  // namespace
