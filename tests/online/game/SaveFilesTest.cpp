// "profile.sav" with the password in the secret store, and "trophy.sav" with
// the trophies the game earned, bound to one account.

#include "CVendrel.h"
#include "GameTestSupport.h"
#include "OnlineSaveWriter.h"
#include "OnlineSecretStore.h"
#include "VendrelState.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>

namespace {

// googletest builds a new fixture object for each test, so m_folders is set up anew as well; the
// tests that begin with a "no file" check depend on a documents folder without leftovers.
class SaveFilesTest : public ::testing::Test {
protected:
    std::string path(const char* name) const { return m_folders.documents() + "/" + name; }
    fixtures::Bytes file(const char* name) const { return bytesAt(path(name)); }
    // A file that is absent or cannot be opened gives an empty result instead of an error, so a
    // save that wrote nothing shows up as a mismatch in the comparison that follows.
    static fixtures::Bytes bytesAt(const std::string& fullPath)
    {
        std::ifstream in(fullPath, std::ios::binary);
        return fixtures::Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    void write(const char* name, const fixtures::Bytes& bytes) const { fixtures::saveBytes(path(name), bytes); }
    static bool contains(const fixtures::Bytes& bytes, const std::string& text)
    {
        return std::search(bytes.begin(), bytes.end(), text.begin(), text.end()) != bytes.end();
    }

    struct Read {
        bool ok;
        std::string user, password;
        int timeStamp;
    };
    // The sizes are handed on as buffer sizes, so they must not exceed 64. The time stamp starts
    // at -7, a value no test expects, which exposes a successful read that forgets to set it.
    // After a failed read the buffers are not looked at and both strings come back empty.
    static Read read(int userSize = 32, int passwordSize = 32)
    {
        char user[64], password[64];
        int timeStamp = -7;
        const bool ok = CVendrel::ReadUserInfo(user, userSize, password, passwordSize, &timeStamp);
        return {ok, ok ? user : "", ok ? password : "", timeStamp};
    }
    static std::string stored(const char* user)
    {
        char buffer[64];
        return host::OnlineSecretLookup(user, buffer, sizeof buffer) ? buffer : "<none>";
    }

    gametest::Folders m_folders;
};

TEST_F(SaveFilesTest, ProfileKeepsThePasswordOutOfTheFile)
{
    // A positive time stamp adds four bytes to the file, 65 + 4 = 69, while 0 and -5 leave it at
    // 65. The password column is what a later read returns, and inStore is what the secret store
    // holds after the save.
    const struct {
        bool remember;
        int timeStamp;
        size_t length;
        const char* password;
        const char* inStore;
    } cases[] = {
        {false, 0, 65, "", "<none>"},
        {true, 0, 65, "s3cret_pw", "s3cret_pw"},
        {true, 1700000000, 69, "s3cret_pw", "s3cret_pw"},
        {false, 99, 69, "", "<none>"},
        {true, -5, 65, "s3cret_pw", "s3cret_pw"},
    };
    for (const auto& c : cases) {
        host::OnlineSecretSave("alice", "stale");
        ASSERT_TRUE(CVendrel::SaveUserInfo(c.remember, "alice", "s3cret_pw", c.timeStamp));
        const fixtures::Bytes bytes = file("profile.sav");
        ASSERT_EQ(bytes.size(), c.length) << c.timeStamp;
        fixtures::OnlineProfile expected;
        expected.remember = c.remember;
        expected.user = "alice";
        expected.timeStamp = c.timeStamp;
        EXPECT_EQ(bytes, expected.bytes()) << "the password field is 16 zeros";
        // Searching for the first six characters also catches a password that was written only in
        // part.
        EXPECT_FALSE(contains(bytes, "s3cret")) << c.remember;
        EXPECT_EQ(stored("alice"), c.inStore);
        // The file has just been shown to hold zeros in place of the password, so "s3cret_pw" can
        // reach this result only from the secret store.
        const Read r = read();
        EXPECT_TRUE(r.ok);
        EXPECT_EQ(r.user, "alice");
        EXPECT_EQ(r.password, c.password);
        // A stamp of -5 was not written and reads back as 0, not as the -7 the helper starts with:
        // the reader sets the value even when the file carries none.
        EXPECT_EQ(r.timeStamp, c.timeStamp > 0 ? c.timeStamp : 0);
    }
}

TEST_F(SaveFilesTest, ClearTextPasswordOfAnEarlierVersionIsReadOnceAndMoved)
{
    // The columns first and second are the passwords returned by two reads in a row. Without a
    // store the first read still returns the old password, but it also wipes the file, so the
    // second read has nowhere to get it from.
    const struct {
        const char* what;
        host::OnlineSecretBackend backend;
        bool remember;
        const char* first;
        const char* second;
    } cases[] = {
        {"moved to the store", host::OnlineSecretBackend::Memory, true, "legacy_pw", "legacy_pw"},
        {"no store: not remembered after this login", host::OnlineSecretBackend::None, true, "legacy_pw", ""},
        {"not remembered: only wiped", host::OnlineSecretBackend::Memory, false, "", ""},
    };
    for (const auto& c : cases) {
        host::OnlineSecretUseBackend(c.backend);
        // The old-style file is written again in each round because the read in the round before
        // has already replaced its password field.
        fixtures::OnlineProfile legacy;
        legacy.remember = c.remember;
        legacy.user = "bob";
        legacy.legacyPassword = "legacy_pw";
        legacy.timeStamp = 42;
        write("profile.sav", legacy.bytes());
        Read r = read();
        EXPECT_TRUE(r.ok) << c.what;
        EXPECT_EQ(r.password, c.first) << c.what;
        EXPECT_EQ(r.timeStamp, 42) << c.what;
        // No save is called between writing the old file and this check, so the read itself must
        // have rewritten the profile.
        const fixtures::Bytes after = file("profile.sav");
        EXPECT_FALSE(contains(after, "legacy")) << c.what;
        // The expected file differs from the old one in the password alone. The remember flag, the
        // name and the stamp 42 have to survive the wipe, even in the row where no store could
        // take the password.
        fixtures::OnlineProfile wiped = legacy;
        wiped.legacyPassword.clear();
        EXPECT_EQ(after, wiped.bytes()) << c.what;
        r = read();
        EXPECT_EQ(r.password, c.second) << c.what;
    }
}

TEST_F(SaveFilesTest, ProfileReadRefusesDamagedFilesAndCutsNames)
{
    EXPECT_FALSE(read().ok) << "no file";
    // The name has 16 characters, one more than a 16-byte buffer can hold with its closing zero.
    // The password "pw" just fits in 3 bytes, and in 2 bytes it is cut to "p". It is still found
    // in the store although the returned name is shortened.
    CVendrel::SaveUserInfo(true, "a_sixteen_chars_", "pw", 0);
    Read r = read(16, 3);
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.user, "a_sixteen_chars") << "cut to 15 characters and a zero";
    EXPECT_EQ(r.password, "pw");
    EXPECT_EQ(read(32, 2).password, "p");

    char user[8], password[8];
    EXPECT_FALSE(CVendrel::ReadUserInfo(nullptr, 8, password, 8, nullptr));
    EXPECT_FALSE(CVendrel::ReadUserInfo(user, 0, password, 8, nullptr));
    EXPECT_FALSE(CVendrel::ReadUserInfo(user, 8, nullptr, 8, nullptr));
    EXPECT_FALSE(CVendrel::ReadUserInfo(user, 8, password, 0, nullptr));
    // The saved name does not fit in 8 bytes either, so this call also shows that a shortened name
    // counts as success.
    EXPECT_TRUE(CVendrel::ReadUserInfo(user, 8, password, 8, nullptr)) << "no time stamp wanted";

    // The last number of a profile works out as bytes taken off the end of the 65-byte file. 65 -
    // 33 = 32 leaves the header alone, which is refused. 65 - 30 = 35 leaves the header, one flag
    // byte and "ev", which is accepted with the shorter name.
    const struct {
        const char* what;
        fixtures::OnlineProfile profile;
        bool ok;
        const char* user;
    } cases[] = {
        {"wrong header", {"_Vendrel_Profile_Head_V_0.0.0.2", true, "eve", "", 0, 0}, false, ""},
        {"header only", {"_Vendrel_Profile_Head_V_0.0.0.1", true, "eve", "", 0, 33}, false, ""},
        {"cut inside the name", {"_Vendrel_Profile_Head_V_0.0.0.1", false, "eve", "", 0, 30}, true, "ev"},
        {"whole", {"_Vendrel_Profile_Head_V_0.0.0.1", false, "eve", "", 0, 0}, true, "eve"},
    };
    for (const auto& c : cases) {
        write("profile.sav", c.profile.bytes());
        r = read();
        EXPECT_EQ(r.ok, c.ok) << c.what;
        EXPECT_EQ(r.user, c.user) << c.what;
    }
}

TEST_F(SaveFilesTest, TrophiesAreRecordedInTheFile)
{
    EXPECT_EQ(CVendrel::ReadTrophyAccount(), -1) << "no file";
    EXPECT_TRUE(CVendrel::NotifyTrophy(3));
    fixtures::OnlineTrophies expected;
    expected.earned = {3};
    EXPECT_EQ(file("trophy.sav"), expected.bytes()) << "a new file bound to no account";
    // Trophy numbers run from 0 to 1004. The two refused numbers below lie just outside that
    // range, and refusing them must leave the file as it was.
    EXPECT_TRUE(CVendrel::NotifyTrophy(1004));
    expected.earned = {3, 1004};
    EXPECT_EQ(file("trophy.sav"), expected.bytes()) << "the last flag is the file's last byte";
    EXPECT_FALSE(CVendrel::NotifyTrophy(1005));
    EXPECT_FALSE(CVendrel::NotifyTrophy(-1));
    EXPECT_EQ(file("trophy.sav"), expected.bytes());

    fixtures::OnlineTrophies damaged;
    damaged.header = "_Trophy_Heater_";
    damaged.account = 77;
    damaged.earned = {1, 2};
    write("trophy.sav", damaged.bytes());
    EXPECT_TRUE(CVendrel::NotifyTrophy(5));
    // Nothing is rescued from a file with a wrong header: trophies 1 and 2 are gone, and since
    // expected still has its default account, the number 77 has to be gone too.
    expected.earned = {5};
    EXPECT_EQ(file("trophy.sav"), expected.bytes()) << "a damaged file starts again unbound";
}

TEST_F(SaveFilesTest, BindingKeepsOnlyTrophiesEarnedWhileUnbound)
{
    // Binding to 31 keeps the flags only if the file carried -1. Even a file already bound to 31
    // loses them, so a repeated bind is not a step without effect.
    const struct {
        const char* what;
        int boundTo;
        bool keeps;
    } cases[] = {{"unbound", -1, true}, {"another account", 12, false}, {"the same account", 31, false}};
    for (const auto& c : cases) {
        fixtures::OnlineTrophies before;
        before.account = c.boundTo;
        before.earned = {0, 13, 600};
        write("trophy.sav", before.bytes());
        EXPECT_TRUE(CVendrel::BindTrophyAccount(31)) << c.what;
        fixtures::OnlineTrophies after;
        after.account = 31;
        if (c.keeps)
            after.earned = before.earned;
        EXPECT_EQ(file("trophy.sav"), after.bytes()) << c.what;
        EXPECT_EQ(CVendrel::ReadTrophyAccount(), 31) << c.what;
    }
    // The last row left the file bound to 31 with no trophies. LoadTrophyData hands the caller an
    // array to release with delete[], hence the char[] form of unique_ptr.
    std::unique_ptr<char[]> flags(CVendrel::LoadTrophyData(31));
    ASSERT_NE(flags, nullptr);
    EXPECT_EQ(std::unique_ptr<char[]>(CVendrel::LoadTrophyData(30)), nullptr) << "bound to another account";
    // Loading for 31 works again afterwards only because recording a trophy keeps the account the
    // file is bound to.
    CVendrel::NotifyTrophy(2);
    flags.reset(CVendrel::LoadTrophyData(31));
    EXPECT_EQ(flags[2], 1);
    EXPECT_EQ(flags[1], 0);
    EXPECT_EQ(flags[1004], 0);

    // The 17 bytes end halfway through the account number. Its low bytes come first, so 04 and 03
    // are present while 02 and 01 are missing and count as 0, which gives 0x0304. All the flags
    // lie past the end and read as 0 as well.
    fixtures::OnlineTrophies short_;
    short_.account = 0x01020304;
    short_.size = 17;
    write("trophy.sav", short_.bytes());
    EXPECT_EQ(CVendrel::ReadTrophyAccount(), 0x0304) << "bytes past the end read as 0";
    flags.reset(CVendrel::LoadTrophyData(0x0304));
    ASSERT_NE(flags, nullptr);
    EXPECT_EQ(std::count(flags.get(), flags.get() + vendrel::kTrophyFlags, 0), vendrel::kTrophyFlags);
}

TEST_F(SaveFilesTest, ALinkAtTheSaveOrItsTemporaryNameIsReplacedNotWrittenThrough)
{
    const std::string outside = m_folders.documents() + "/../outside.bin";
    const fixtures::Bytes kept = {'k', 'e', 'e', 'p'};
    fixtures::OnlineProfile legacy;
    legacy.remember = false;
    legacy.user = "bob";
    legacy.legacyPassword = "legacy_pw";
    // The column name is the file the save must produce, and linked is where the link is planted
    // beforehand. The last row uses "gctime_bob" because the local cache stores "gcTime_Bob" in
    // lower case.
    const struct {
        const char* what;
        const char* name;
        const char* linked;
        std::function<bool()> save;
    } cases[] = {
        {"profile", "profile.sav", "profile.sav", [] { return CVendrel::SaveUserInfo(false, "alice", "pw", 0); }},
        {"profile, link at the temporary name", "profile.sav", "profile.sav.tmp",
         [] { return CVendrel::SaveUserInfo(false, "alice", "pw", 0); }},
        {"trophy", "trophy.sav", "trophy.sav", [] { return CVendrel::NotifyTrophy(3); }},
        {"binding", "trophy.sav", "trophy.sav", [] { return CVendrel::BindTrophyAccount(31); }},
        {"binding, link at the temporary name", "trophy.sav", "trophy.sav.tmp",
         [] { return CVendrel::BindTrophyAccount(31); }},
        {"a cached file of a peer", "gctime_bob", "gctime_bob",
         [] { return VendrelState::SaveFileToLocal("gcTime_Bob", "stamp", 5); }},
    };
    for (const auto& c : cases) {
        // Creating a link fails if its name is taken, so what the previous row left is removed
        // first. Removing a link does not touch its target, and removing a missing file is not an
        // error.
        std::filesystem::remove(path(c.name));
        std::filesystem::remove(path(c.linked));
        fixtures::saveBytes(outside, kept);
        std::filesystem::create_symlink(outside, path(c.linked));
        EXPECT_TRUE(c.save()) << c.what;
        EXPECT_EQ(bytesAt(outside), kept) << c.what << ": the file behind the link is untouched";
        // Both checks are needed: is_regular_file follows links and would also accept a link that
        // leads to outside.bin.
        EXPECT_FALSE(std::filesystem::is_symlink(path(c.name))) << c.what;
        EXPECT_TRUE(std::filesystem::is_regular_file(path(c.name))) << c.what;
        // The status of the link itself is asked for, because a plain exists() follows links and
        // would report a dangling one as absent.
        EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(path(c.name) + ".tmp")))
            << c.what << ": no temporary left";
    }

    // The clear-text password of an earlier version is wiped in a new file,
    // not through a link.
    write("profile.sav", legacy.bytes());
    const std::string legacyCopy = m_folders.documents() + "/../legacy.sav";
    // The old file is moved out of the folder and linked back, so the read finds the clear-text
    // password through the link and has to wipe it.
    std::filesystem::rename(path("profile.sav"), legacyCopy);
    std::filesystem::create_symlink(legacyCopy, path("profile.sav"));
    EXPECT_TRUE(read().ok);
    EXPECT_FALSE(std::filesystem::is_symlink(path("profile.sav")));
    fixtures::OnlineProfile wiped = legacy;
    wiped.legacyPassword.clear();
    EXPECT_EQ(file("profile.sav"), wiped.bytes());
}

TEST_F(SaveFilesTest, AFileThatCannotBeWrittenIsReportedAsAFailure)
{
    // A folder in the file's place cannot be opened for writing.
    std::filesystem::create_directory(path("trophy.sav"));
    EXPECT_FALSE(CVendrel::BindTrophyAccount(5));
    EXPECT_FALSE(CVendrel::NotifyTrophy(1));
    std::filesystem::create_directory(path("profile.sav"));
    EXPECT_FALSE(CVendrel::SaveUserInfo(true, "zed", "pw", 0));
    // No other test uses the name "zed", so an entry could come only from the failed save above.
    EXPECT_EQ(stored("zed"), "<none>") << "nothing remembered for a profile that was not saved";
}

} // namespace
