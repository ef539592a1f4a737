// The profile screen against the test web service: the save chain and what
// it sends, the checks before it, the password page, the renaming's files,
// failures that stop the chain, and the e-mail flag.

#include "OnlineSaveWriter.h"
#include "ScreenFixture.h"
#include "VendrelMenu.h"
#include "VendrelStateProfile.h"
#include "VendrelStringManager.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

using Profile = VendrelStateProfile;
using vendrel::GetString;

namespace {

// Every test starts from a user who has already been fetched from the service, so the screen opens
// on known values. open() moves the marker that sentIds() counts from, which keeps the requests of
// the set-up out of a test's list.
class ProfileScreenTest : public onlinetest::ScreenFixture {
protected:
    void SetUp() override
    {
        // The base comes first: it creates the host and the configuration that the reply and the
        // user request below depend on.
        ScreenFixture::SetUp();
        // Signed in as Hero, e-mail accepted, from Austria, standard avatar "s3-x".
        reply(81, "x|12|x|Hero|x|h@x.org|x|1|x|AT|x|s3|x|x|x|3|x||x||x|0|x||x|0|x|10");
        // userRequest() waits for the reply, so the user object holds the parsed fields before a
        // test opens the screen.
        userRequest([](vendrel::TamblorUser& user) { user.sendGetUserInfo(nullptr); });
        // The password page compares the old password with this value, case included.
        VendrelState::m_gl_user->setPassword("secret");
        VendrelState::m_bAutoLogin = true;
    }

    Profile* open()
    {
        // The tests never delete the screen. Once it has been popped they compare its address only
        // and read none of its members.
        auto* screen = new Profile(m_host.get());
        EXPECT_EQ(m_host->PushVendrelState(screen), 1);
        // Marking after the push means that only requests caused by the test's own actions are
        // counted.
        mark();
        return screen;
    }
    bool onTop(Profile* screen) { return m_host->GetCurState() == screen; }
    std::string boxText(Profile* screen) const
    {
        // A null text becomes an empty string, because building a std::string from a null pointer
        // is undefined.
        const char* text = screen->m_pMessageBox->m_pText;
        return text ? text : "";
    }
};

TEST_F(ProfileScreenTest, StartsFromTheServiceValues)
{
    Profile* screen = open();
    EXPECT_STREQ(screen->m_userName, "Hero");
    EXPECT_STREQ(screen->m_email, "h@x.org");
    EXPECT_TRUE(screen->m_bEmailFlag);
    EXPECT_EQ(screen->m_iCountry, 4) << "AT";
    EXPECT_STREQ(screen->m_avatarId, "s3-x");
    EXPECT_EQ(screen->m_iAvatarIndex, -1);
    EXPECT_EQ(screen->m_iSubState, Profile::PROFILE_MAIN);
    EXPECT_EQ(screen->State(), VendrelState::kProfile);
}

// "ZZ" gives index 1, not 0 or an error, and the flag field "0" gives false. The new user info has
// to be read before open(), since the screen fills its fields from the user object.
TEST_F(ProfileScreenTest, ACountryOutsideTheTableShowsAsTheFirst)
{
    reply(81, "x|12|x|Hero|x|h@x.org|x|0|x|ZZ|x|s3|x|x");
    userRequest([](vendrel::TamblorUser& user) { user.sendGetUserInfo(nullptr); });
    Profile* screen = open();
    EXPECT_EQ(screen->m_iCountry, 1);
    EXPECT_FALSE(screen->m_bEmailFlag);
}

TEST_F(ProfileScreenTest, GoSendsOnlyWhatChangedAndEndsWithTheUserInfo)
{
    // The ids are the whole chain in order: 14 renames, 82 saves the profile, 81 fetches the user
    // info again. A step without a change is left out, but 81 closes the chain even when nothing
    // differs. The canned reply to 81 stays the same, so each chain ends with the service values
    // the next row expects.
    const struct {
        const char* what;
        const char* name;
        const char* email;
        int country;
        bool flag;
        std::vector<int> ids;
    } cases[] = {
        {"nothing changed", "Hero", "h@x.org", 4, true, {81}},
        {"country only", "Hero", "h@x.org", 3, true, {82, 81}},
        {"flag only", "Hero", "h@x.org", 4, false, {82, 81}},
        {"name and e-mail", "Hero_2", "new@x.org", 4, true, {14, 82, 81}},
    };
    for (const auto& c : cases) {
        Profile* screen = open();
        std::strcpy(screen->m_userName, c.name);
        std::strcpy(screen->m_email, c.email);
        screen->m_iCountry = c.country;
        screen->SetEmailFlag(c.flag);
        screen->OnMenuItemClicked(VendrelState::kGo);
        EXPECT_TRUE(screen->IsProcess()) << c.what;
        ASSERT_TRUE(settle()) << c.what;
        EXPECT_EQ(sentIds(), c.ids) << c.what;
        for (const auto& r : sentRequests()) {
            if (r.id == 82) {
                EXPECT_EQ(r.fields.at("email"), c.email) << c.what;
                EXPECT_EQ(r.fields.at("email_flag"), c.flag ? "1" : "0") << c.what;
                EXPECT_EQ(r.fields.at("country"), VendrelState::IndexToCountry(c.country)) << c.what;
                EXPECT_EQ(r.fields.count("firstname"), 0u) << c.what;
            }
            // The renaming identifies the user by the old name in "u" and passes the new one in
            // "nu", here "Hero" and "Hero_2".
            if (r.id == 14) {
                EXPECT_EQ(r.fields.at("u"), "Hero") << c.what;
                EXPECT_EQ(r.fields.at("nu"), c.name) << c.what;
            }
        }
        const bool renamed = std::strcmp(c.name, "Hero") != 0;
        if (!renamed) {
            EXPECT_FALSE(onTop(screen)) << c.what << ": popped at the user info";
        } else {
            // The chat signs in again under the new name; the screen waits for it.
            EXPECT_TRUE(onTop(screen)) << c.what;
            EXPECT_TRUE(screen->m_bNameChanged) << c.what;
            screen->OnChatConnected();
            EXPECT_FALSE(onTop(screen)) << c.what;
        }
        m_host->Update();
    }
}

// The record's file name is "gctime_" plus the name in lower case, so renaming to "Hero_2" moves
// the contents of gctime_hero to gctime_hero_2. Only the name differs, so the chain is 14 and 81
// without an 82.
TEST_F(ProfileScreenTest, RenamingRewritesTheProfileAndMovesTheTermsRecord)
{
    fixtures::saveBytes(m_folders.documents() + "/gctime_hero", fixtures::Bytes{'2', '0', '0', '9'});
    Profile* screen = open();
    std::strcpy(screen->m_userName, "Hero_2");
    screen->OnMenuItemClicked(VendrelState::kGo);
    ASSERT_TRUE(settle());
    EXPECT_EQ(sentIds(), (std::vector<int>{14, 81}));
    // The file is compared byte for byte with one built by the fixture writer. Fields not set here
    // must match that writer's defaults, so a change to the saved layout has to be made on both
    // sides.
    fixtures::OnlineProfile expected;
    expected.remember = true;
    expected.user = "Hero_2";
    const fixtures::Bytes file = expected.bytes();
    EXPECT_EQ(documentsFile("profile.sav"), std::string(file.begin(), file.end()))
        << "new name, time stamp 0, no password in the file";
    EXPECT_EQ(documentsFile("gctime_hero_2"), "2009");
    EXPECT_EQ(documentsFile("gctime_hero"), "2") << "the old record keeps one byte";
    // The renaming leaves the screen waiting for the chat; this call ends that wait before the
    // fixture is torn down.
    screen->OnChatConnected();
}

TEST_F(ProfileScreenTest, ChecksBeforeSavingStopTheChain)
{
    // The rows also fix the order of the checks. The third has a bad name and a bad address and
    // must report the address, 55; with the address corrected, the same name gives 1003. A hyphen
    // is refused in a name, while the underscore of "Hero_2" passes in the tests above.
    const struct {
        const char* name;
        const char* email;
        int code;
    } cases[] = {
        {"", "h@x.org", 46},
        {"Hero", "", 54},
        {"Hero-2", "a b@x.org", 55},
        {"Hero-2", "h@x.org", 1003},
    };
    for (const auto& c : cases) {
        Profile* screen = open();
        std::strcpy(screen->m_userName, c.name);
        std::strcpy(screen->m_email, c.email);
        screen->OnMenuItemClicked(VendrelState::kGo);
        EXPECT_EQ(screen->m_iSubState, Profile::PROFILE_MESSAGE) << c.code;
        EXPECT_EQ(boxText(screen), VendrelState::GetErrorString(c.code)) << c.code;
        // A touch of kind 2 in the middle of the screen closes the message and brings back the
        // page it was shown over.
        touch(screen, 2, 240, 160);
        EXPECT_EQ(screen->m_iSubState, Profile::PROFILE_MAIN) << c.code;
        EXPECT_STREQ(screen->m_userName, c.name) << "edits are kept";
        // A frame runs before the count, so a request that had been queued would get its chance to
        // go out.
        m_host->Update();
        EXPECT_TRUE(sentIds().empty()) << c.code;
        // The failed check leaves the screen on top, so the test pops it before the next row opens
        // another.
        m_host->PopVendrelState(false);
        m_host->Update();
    }
}

// After a refused 82 the chain must not go on to 81, and the user object must keep its old values.
// The second Go finds the same differences between screen and user and sends 82 again.
TEST_F(ProfileScreenTest, AFailedStepStopsTheChainAndGoSendsWhatStillDiffers)
{
    refuse(82, "54");
    Profile* screen = open();
    std::strcpy(screen->m_email, "new@x.org");
    screen->m_iCountry = 2;
    screen->OnMenuItemClicked(VendrelState::kGo);
    ASSERT_TRUE(settle());
    EXPECT_EQ(sentIds(), (std::vector<int>{82}));
    EXPECT_EQ(screen->m_iSubState, Profile::PROFILE_MESSAGE);
    EXPECT_EQ(screen->m_iLastSubState, Profile::PROFILE_MAIN);
    EXPECT_EQ(boxText(screen), VendrelState::GetErrorString(54));
    touch(screen, 2, 240, 160);
    EXPECT_EQ(screen->m_iSubState, Profile::PROFILE_MAIN);
    EXPECT_STREQ(screen->m_email, "new@x.org");
    // This drops every canned reply, the one for 81 from the set-up included, so 81 is given again
    // while 82 is no longer refused.
    server.clearReplies();
    reply(81, "x|12|x|Hero|x|h@x.org|x|1|x|AT|x|s3|x|x");
    mark();
    screen->OnMenuItemClicked(VendrelState::kGo);
    ASSERT_TRUE(settle());
    EXPECT_EQ(sentIds(), (std::vector<int>{82, 81}));
    EXPECT_FALSE(onTop(screen));
}

TEST_F(ProfileScreenTest, BackLeavesWithoutARequest)
{
    Profile* screen = open();
    std::strcpy(screen->m_email, "new@x.org");
    screen->OnMenuItemClicked(VendrelState::kBack);
    EXPECT_FALSE(onTop(screen));
    m_host->Update();
    EXPECT_TRUE(sentIds().empty());
}

TEST_F(ProfileScreenTest, PasswordPageChecksThenChangesThePassword)
{
    // The rows follow the order of the checks: old password empty, old password wrong, new one
    // empty, new one with a refused character, confirmation different. A new password equal to the
    // old one reports success without sending a request or writing the file.
    const struct {
        const char* old;
        const char* fresh;
        const char* again;
        const char* text; // null: a request is sent
        bool success;
    } cases[] = {
        {"", "abc", "abc", VendrelState::GetErrorString(1001), false},
        {"Secret", "abc", "abc", GetString(142, -1), false},
        {"secret", "", "", VendrelState::GetErrorString(1002), false},
        {"secret", "a-b", "a-b", VendrelState::GetErrorString(1003), false},
        {"secret", "abc", "abd", VendrelState::GetErrorString(1000), false},
        {"secret", "secret", "secret", GetString(191, -1), true},
        {"secret", "better", "better", nullptr, true},
    };
    for (const auto& c : cases) {
        // Removing the file first makes its presence afterwards proof that this row wrote it.
        std::filesystem::remove(m_folders.documents() + "/profile.sav");
        Profile* screen = open();
        screen->OnMenuItemClicked(Profile::kItemPassword);
        ASSERT_EQ(screen->m_iSubState, Profile::PROFILE_PASSWORD);
        EXPECT_FALSE(screen->m_pMenu->GetItemById(VendrelState::kGo)->IsEnable()) << "go hidden";
        std::strcpy(screen->m_oldPassword, c.old);
        std::strcpy(screen->m_newPassword, c.fresh);
        std::strcpy(screen->m_confirmPassword, c.again);
        screen->OnMenuItemClicked(Profile::kItemChangePassword);
        if (!c.text) {
            EXPECT_EQ(screen->m_iSubState, Profile::PROFILE_WAIT);
            ASSERT_TRUE(settle());
            ASSERT_EQ(sentIds(), (std::vector<int>{50}));
            // sentRequests() returns by value; the named copy keeps the reference below valid.
            const auto requests = sentRequests();
            const auto& r = requests[0];
            EXPECT_EQ(r.fields.at("p"), "secret");
            EXPECT_EQ(r.fields.at("np"), "better");
            EXPECT_STREQ(VendrelState::m_gl_user->getPassword(), "better");
            EXPECT_TRUE(std::filesystem::exists(m_folders.documents() + "/profile.sav"));
            EXPECT_EQ(documentsFile("profile.sav").find("better"), std::string::npos) << "never in clear text";
            EXPECT_EQ(boxText(screen), GetString(191, -1));
        } else {
            EXPECT_EQ(boxText(screen), c.text) << c.old << "/" << c.fresh;
            m_host->Update();
            EXPECT_TRUE(sentIds().empty()) << c.old << "/" << c.fresh;
            EXPECT_FALSE(std::filesystem::exists(m_folders.documents() + "/profile.sav"));
        }
        EXPECT_EQ(screen->m_iSubState, Profile::PROFILE_MESSAGE);
        EXPECT_EQ(screen->m_iLastSubState, Profile::PROFILE_PASSWORD);
        touch(screen, 2, 240, 160);
        // m_iLastSubState is the password page in both outcomes, yet a success closes to the main
        // page. The message's destination therefore depends on the result as well as on the saved
        // page.
        EXPECT_EQ(screen->m_iSubState, c.success ? Profile::PROFILE_MAIN : Profile::PROFILE_PASSWORD);
        if (c.success) {
            EXPECT_TRUE(screen->m_pMenu->GetItemById(VendrelState::kGo)->IsEnable()) << "go shown again";
        }
        // The last row changes the password to "better", and each row relies on "secret" being the
        // current one.
        VendrelState::m_gl_user->setPassword("secret");
        m_host->PopVendrelState(false);
        m_host->Update();
    }
}

TEST_F(ProfileScreenTest, EmailFlagNeedsAnAddress)
{
    Profile* screen = open();
    screen->OnMenuItemClicked(Profile::kItemEmailFlag);
    EXPECT_FALSE(screen->m_bEmailFlag);
    screen->OnMenuItemClicked(Profile::kItemEmailFlag);
    EXPECT_TRUE(screen->m_bEmailFlag);
    screen->m_email[0] = 0;
    screen->OnMenuItemClicked(Profile::kItemEmailFlag);
    EXPECT_FALSE(screen->m_bEmailFlag);
    // Setting the flag directly bypasses the click. The update still clears it, judging by the
    // screen's own edited address and not by the one the service sent.
    screen->SetEmailFlag(true);
    m_host->Update();
    EXPECT_FALSE(screen->m_bEmailFlag) << "an empty address clears the flag each frame";
}

// The sampled points reach x = 420 on a surface 320 wide, so the coordinates are those of the
// landscape screen. One frame has to be painted before sampling.
TEST_F(ProfileScreenTest, MainPagePaintsAvatarFlagAndBar)
{
    const testsupport::RGBA blue{0, 0, 255, 255}, yellow{255, 255, 0, 255}, red{255, 0, 0, 255},
        black{0, 0, 0, 255};
    open();
    m_host->Update();
    EXPECT_EQ(gametest::At(50, 50), yellow) << "no avatar picture yet: the waiting animation, scaled";
    // The pair of points brackets the flag's right edge: at half size it covers x = 325 but no
    // longer reaches 345.
    EXPECT_EQ(gametest::At(325, 85), blue) << "the flag at half size";
    EXPECT_EQ(gametest::At(345, 85), black) << "the flag at half size";
    for (int y : {90, 150, 185, 215})
        EXPECT_EQ(gametest::At(400, y), blue) << "edit button at " << y;
    EXPECT_EQ(gametest::At(130, 260), blue) << "the e-mail tick box";
    EXPECT_EQ(gametest::At(30, 265), red) << "back";
    EXPECT_EQ(gametest::At(420, 265), red) << "go";
    EXPECT_EQ(gametest::At(240, 160), black);
}

} // namespace
