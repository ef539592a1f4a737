// The profile screen's avatar and country grids against the test web
// service: picture downloads into the cache (and hostile pictures), the
// grid's pages, picking with the flight into the preview, delete mode, photo
// uploads with and without the replace page, and the country grid.

#include "CGLImage.h"
#include "ScreenFixture.h"
#include "VDRServices.h"
#include "VendrelMenu.h"
#include "VendrelStateProfile.h"
#include "VendrelStringManager.h"
#include "VendrelUtil.h"

#include "IGUIEnvironment.h"
#include "IGUIFileOpenDialog.h"
#include "IGUIFont.h"
#include "IGUIListBox.h"
#include "IGUISkin.h"

#include <GLES/gl.h>
#include <png.h>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

namespace pickerscreentest {

using Profile = VendrelStateProfile;
using onlinetest::Base64;
using onlinetest::Png;
using vendrel::GetString;

namespace {

// Where grid cell k of the first avatar page is tapped.
int CellX(int k)
{
    // Cells run down each column before moving right, so the whole-number division by 2 must come
    // before the multiplication. Cell 3 gives 60 + 1 * 76 + 10 = 146 here and 101 + 66 + 10 = 177
    // in CellY. The last 10 moves the point inside the cell, away from its edge.
    return 60 + k / 2 * 76 + 10;
}
int CellY(int k)
{
    return 101 + k % 2 * 66 + 10;
}

class PickerScreenTest : public onlinetest::ScreenFixture {
protected:
    // The flag and the picture buffer are globals that outlive a test. The flag is cleared here
    // and again in TearDown, so a test that stops halfway cannot make the next one start with a
    // photo pending.
    void SetUp() override
    {
        ScreenFixture::SetUp();
        // Signed in as Hero with the standard avatar "s3-x".
        reply(81, "x|12|x|Hero|x|h@x.org|x|1|x|AT|x|s3|x|x|x|3");
        userRequest([](vendrel::TamblorUser& user) { user.sendGetUserInfo(nullptr); });
        VendrelState::m_gl_user->setPassword("secret");
        isAvatarChanged = false;
    }
    void TearDown() override
    {
        // pickPhoto installs a callback that counts into one of its own locals, so the callback
        // has to be gone before another test could reach the photo library.
        vendrel::VDRSetPhotoLibrary(nullptr);
        delete[] pPicBuf;
        pPicBuf = nullptr;
        iPicLength = 0;
        isAvatarChanged = false;
        ScreenFixture::TearDown();
    }

    /// Puts a picture for each id into the cache.
    void cache(std::initializer_list<const char*> ids)
    {
        // The file name must be the full id with its suffix: the list entry "s3^x^0" is looked up
        // as "s3-x", while "c7^^0", with no second part, is plain "c7". The green used here is the
        // colour the painting test looks for.
        for (const char* id : ids)
            fixtures::saveBytes(m_folders.documents() + "/" + id + ".png", Png(64, 64, 0, 200, 0));
    }
    /// Opens the screen and its avatar page on this list ("id^second^state|...").
    Profile* openAvatars(const std::string& list)
    {
        // The list reply has to be in place before the avatar item is clicked, since that click
        // sends request 103. The mark just before the click makes sentIds() start with that
        // request and leaves out the sign-in from SetUp.
        reply(103, list);
        auto* screen = new Profile(m_host.get());
        EXPECT_EQ(m_host->PushVendrelState(screen), 1);
        mark();
        screen->OnMenuItemClicked(Profile::kItemAvatar);
        EXPECT_TRUE(settle());
        EXPECT_EQ(screen->m_iSubState, Profile::PROFILE_AVATAR);
        return screen;
    }
    /// A finger on the glass at landscape point (x, y) for one host frame:
    /// the online layer's touches come in portrait pixels.
    void hostTouch(int x, int y, bool down)
    {
        // Turns a landscape point into the portrait one the host expects: (240, 160) becomes (160,
        // 240), and (70, 111) becomes (209, 70). The Update gives each press or lift a frame of
        // its own.
        m_host->handleTouch(float(320 - y), float(x), down);
        m_host->Update();
    }
    void hostTap(int x, int y)
    {
        hostTouch(x, y, true);
        hostTouch(x, y, false);
    }
    /// The framebuffer's colour at landscape point (x, y), as 0xRRGGBB.
    uint32_t pixel(int x, int y)
    {
        // Starts as zeros, so a read that delivers nothing gives black. y must be at least 1,
        // because y = 0 would ask for column 320 of a portrait image whose last column is 319.
        unsigned char rgba[4] = {};
        // Portrait column 320 - y, row y = x from the top; GL counts rows from the bottom.
        glReadPixels(320 - y, 479 - x, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
        return uint32_t(rgba[0]) << 16 | uint32_t(rgba[1]) << 8 | rgba[2];
    }
    // Sends the press (1) and the lift (2) straight to the screen with no frame between them, so a
    // tap adds nothing to the hold time that starts delete mode. It bypasses the host, which is
    // why the file dialog test uses hostTap instead.
    void tap(Profile* screen, int x, int y)
    {
        touch(screen, 1, x, y);
        touch(screen, 2, x, y);
    }
    /// Frames until the picked picture has landed.
    int land(Profile* screen)
    {
        // Counts frames while either the flight or the growth that goes with it is running. The
        // limit of 100 ends the loop if the picture gets stuck, and the result is 0 if nothing was
        // moving.
        int frames = 0;
        while ((screen->m_bFlying || screen->m_bGrowing) && frames < 100) {
            m_host->Update();
            ++frames;
        }
        return frames;
    }
    std::vector<std::string> downloads() const
    {
        // Keeps the order of sending and any repeats, so a test can check both the sequence of
        // downloads and how often one id was retried.
        std::vector<std::string> out;
        for (const auto& r : sentRequests())
            if (r.id == 101)
                out.push_back(r.fields.at("d"));
        return out;
    }
    // Makes n + 1 entries, the current avatar first: customs(2) is "s3^x^0|c0^^0|c1^^0". With the
    // add-a-picture cell in front, custom avatar i sits in grid cell i + 2.
    std::string customs(int n) const
    {
        std::string list = "s3^x^0";
        for (int i = 0; i < n; ++i)
            list += "|c" + std::to_string(i) + "^^0";
        return list;
    }
    void pickPhoto(Profile* screen)
    {
        // Saved beside the documents folder and not in it, so the photo cannot be taken for a
        // cached avatar.
        const std::string photo = m_folders.documents() + "/../photo.png";
        fixtures::saveBytes(photo, Png(100, 80, 0, 0, 250));
        int starts = 0;
        vendrel::VDRSetPhotoLibrary([&starts] { return ++starts > 0; });
        tap(screen, CellX(0), CellY(0));
        EXPECT_EQ(starts, 1) << "the add-a-picture cell opens the photo library";
        ASSERT_TRUE(EndPhotoLibrary(photo.c_str()));
        EXPECT_TRUE(isAvatarChanged);
        // EndPhotoLibrary only raises the flag. The screen reacts in the next frame, so callers
        // find the message or question already open when this method returns.
        m_host->Update();
    }
};

TEST_F(PickerScreenTest, AvatarPageDownloadsMissingPicturesInListOrder)
{
    cache({"s1-a"});
    const fixtures::Bytes picture = Png(64, 64, 250);
    // The same reply serves both downloads, so both cache files are compared with one picture. A
    // valid payload is a separator followed by the Base64 text.
    reply(101, "|" + Base64(picture));
    Profile* screen = openAvatars("s1^a^0|s3^x^0|c7^^0");
    EXPECT_EQ(sentIds(), (std::vector<int>{103, 101, 101}));
    EXPECT_EQ(downloads(), (std::vector<std::string>{"s3", "c7"})) << "the cached one is not asked for";
    EXPECT_EQ(documentsFile("s3-x.png"), std::string(picture.begin(), picture.end()));
    EXPECT_EQ(documentsFile("c7.png"), std::string(picture.begin(), picture.end()));
    // Three entries, although only two were downloaded: cached and fetched pictures end up in the
    // same array, at their place in the list.
    ASSERT_EQ(screen->m_iAvatarCount, 3);
    for (int i = 0; i < 3; ++i) {
        ASSERT_NE(screen->m_pAvatarImages[i], nullptr) << i;
        EXPECT_FALSE(screen->m_pAvatarImages[i]->IsNull()) << i;
    }
    // The selection counts grid cells and the avatar index counts list entries. Cell 0 is the
    // add-a-picture cell, so entry 1 is cell 2.
    EXPECT_EQ(screen->m_iSelection, 2) << "the current avatar in the preview";
    EXPECT_STREQ(screen->m_shownAvatarId, "s3-x");
    EXPECT_EQ(screen->m_iAvatarIndex, 1);
}

TEST_F(PickerScreenTest, HostileOrFailingPicturesShowTheDefaultAvatar)
{
    // Each row is a reply to the download of c1 and the downloads it should cause. A reply that
    // arrives but holds no usable picture is not asked for again, while a refusal leads to three
    // requests in all.
    const struct {
        const char* what;
        bool ok;
        std::string payload;
        std::vector<std::string> downloads;
    } cases[] = {
        {"empty", true, "", {"c1"}},
        {"separator only", true, "|", {"c1"}},
        {"not Base64", true, "|!!!!$$$$", {"c1"}},
        {"not a picture", true, "|" + Base64(fixtures::Bytes{1, 2, 3, 4, 5, 6}), {"c1"}},
        {"too large", true, "|" + Base64(Png(2048, 8, 1)), {"c1"}},
        {"refused: asked again a bounded number of times", false, "30", {"c1", "c1", "c1"}},
    };
    for (const auto& c : cases) {
        // A c1 picture left in the cache would suppress the request under test. The other two
        // entries are cached for the opposite reason, so that c1 accounts for every download in
        // the list.
        std::filesystem::remove(m_folders.documents() + "/c1.png");
        cache({"s3-x", "c2"});
        server.setReplyBody(101, fixtures::webReplyBody(101, c.ok, c.payload));
        Profile* screen = openAvatars("s3^x^0|c1^^0|c2^^0");
        EXPECT_EQ(downloads(), c.downloads) << c.what;
        // A failed picture still gets an image object, but one that is null inside. The two checks
        // belong together: the pointer may be followed, and IsNull() tells that there is nothing
        // of its own to show.
        ASSERT_NE(screen->m_pAvatarImages[1], nullptr) << c.what;
        EXPECT_TRUE(screen->m_pAvatarImages[1]->IsNull()) << c.what;
        // Nothing is written to the cache on failure. A bad file there would count as a cached
        // picture and keep the page from asking for a good one later.
        EXPECT_FALSE(std::filesystem::exists(m_folders.documents() + "/c1.png")) << c.what;
        EXPECT_EQ(screen->m_iSubState, Profile::PROFILE_AVATAR) << c.what;
        m_host->Update();
        m_host->PopVendrelState(false);
        m_host->Update();
    }
}

TEST_F(PickerScreenTest, GridHasOneCellMoreThanTheListOnPagesOfTen)
{
    // Pages are the cells divided by ten, rounded up: 9 entries make 10 cells and one page, 10
    // entries make 11 cells and two. The dot positions match 240 - (15 * pages - 5) / 2 in whole
    // numbers, so two pages give 240 - 12 = 228.
    const struct {
        int entries;
        int pages;
        int dotX;
    } cases[] = {{1, 1, 235}, {9, 1, 235}, {10, 2, 228}, {20, 3, 220}};
    // The entries are not cached, so each page asks for pictures. An empty answer ends those
    // requests, and the counts checked below do not depend on pictures.
    reply(101, "");
    for (const auto& c : cases) {
        std::string list;
        // The separator goes before each entry but the first. The list therefore has no empty
        // record at its end that could disturb the count.
        for (int i = 0; i < c.entries; ++i)
            list += (i ? "|c" : "c") + std::to_string(i) + "^^0";
        Profile* screen = openAvatars(list);
        EXPECT_EQ(screen->m_iAvatarCount, c.entries) << c.entries;
        EXPECT_EQ(screen->m_iItemCount, c.entries + 1) << c.entries;
        EXPECT_EQ(screen->m_iPageCount, c.pages) << c.entries;
        EXPECT_EQ(screen->m_iDotX, c.dotX) << c.entries;
        m_host->PopVendrelState(false);
        m_host->Update();
    }
}

TEST_F(PickerScreenTest, AnAvatarListPastItsCapFillsThePageDotsAndLoadsNoMore)
{
    // A thousand records, each a cached picture: the page keeps and loads
    // the first 319 in the frame of the reply, and asks for none.
    cache({"s1-x"});
    std::string list = "s1^x^0";
    // The records are deliberately identical: one cached file serves them all, and the count shows
    // that repeated ids are kept as separate entries.
    for (int i = 1; i < 1000; ++i)
        list += "|s1^x^0";
    Profile* screen = openAvatars(list);
    EXPECT_EQ(screen->m_iAvatarCount, vendrel::TamblorWebComponent::kMaxAvatarRecords);
    EXPECT_EQ(screen->m_iItemCount, vendrel::TamblorWebComponent::kMaxAvatarRecords + 1);
    // 319 entries and the add-a-picture cell make 320 cells, exactly 32 full pages. By the sum
    // that fits the smaller grids, the dots then start at 240 - 475 / 2 = 3, and a 33rd page would
    // push them to -5, off the screen.
    EXPECT_EQ(screen->m_iPageCount, 32);
    EXPECT_EQ(screen->m_iDotX, 3) << "the page dots fit across the screen";
    EXPECT_EQ(sentIds(), std::vector<int>{103});
    for (int i = 0; i < screen->m_iAvatarCount; ++i)
        ASSERT_NE(screen->m_pAvatarImages[i], nullptr) << i;
}

TEST_F(PickerScreenTest, PickedAvatarFliesToThePreviewAndTheSaveSendsIt)
{
    cache({"s1-a", "s3-x", "c7"});
    Profile* screen = openAvatars("s1^a^0|s3^x^0|c7^^0");
    // Cell 1 is list entry 0, "s1-a". The current avatar is entry 1 in cell 2, so the tap really
    // changes the selection.
    tap(screen, CellX(1), CellY(1));
    ASSERT_TRUE(screen->m_bFlying);
    EXPECT_EQ(screen->m_iPicked, 1);
    const int frames = land(screen);
    // The range allows the timing of the flight to be tuned, but still fails if the picture jumps
    // there at once or runs into the limit in land().
    EXPECT_GE(frames, 3);
    EXPECT_LE(frames, 12);
    EXPECT_EQ(screen->m_iSelection, 1);
    EXPECT_STREQ(screen->m_shownAvatarId, "s1-a");
    // The picked cell is set only for the time of the flight. Once the picture has landed, the
    // selection carries the choice and this returns to -1.
    EXPECT_EQ(screen->m_iPicked, -1);
    EXPECT_EQ(screen->m_iAvatarIndex, 1) << "nothing accepted before go";

    // Go has two meanings here. On the avatar page it takes the choice over into the profile and
    // returns to the main page, and on the main page it saves and closes the screen.
    screen->OnMenuItemClicked(VendrelState::kGo);
    EXPECT_EQ(screen->m_iSubState, Profile::PROFILE_MAIN);
    EXPECT_EQ(screen->m_iAvatarIndex, 0);
    EXPECT_STREQ(screen->m_avatarId, "s1-a");

    // Marked after the first go, so the list holds just the requests of the save: the avatar goes
    // out as 71, then the user's data is fetched again with 81.
    mark();
    screen->OnMenuItemClicked(VendrelState::kGo);
    ASSERT_TRUE(settle());
    EXPECT_EQ(sentIds(), (std::vector<int>{71, 81}));
    EXPECT_EQ(sentRequests()[0].fields.at("d"), "s1") << "a standard avatar's id is sent without its suffix";
    ASSERT_NE(g_pAvatarImage, nullptr);
    EXPECT_FALSE(g_pAvatarImage->IsNull());
    EXPECT_NE(m_host->GetCurState(), screen);
}

TEST_F(PickerScreenTest, BackOnTheAvatarPageDropsTheChoice)
{
    cache({"s1-a", "s3-x"});
    Profile* screen = openAvatars("s1^a^0|s3^x^0");
    tap(screen, CellX(1), CellY(1));
    // The flight must finish first, so that the preview already shows the new avatar and the test
    // proves that back discards a completed choice.
    land(screen);
    screen->OnMenuItemClicked(VendrelState::kBack);
    EXPECT_EQ(screen->m_iSubState, Profile::PROFILE_MAIN);
    EXPECT_STREQ(screen->m_avatarId, "s3-x");
}

TEST_F(PickerScreenTest, MarkedEntriesCannotBeChosen)
{
    cache({"s3-x", "c1", "c2"});
    Profile* screen = openAvatars("s3^x^0|c1^^1|c2^^2");
    // The third part of an entry is its mark, and each non-zero value has its own message: 1 on c1
    // gives text 212, 2 on c2 gives text 213. The entries are in cells 2 and 3, after the
    // add-a-picture cell and the current avatar.
    const struct {
        int cell;
        int text;
    } cases[] = {{2, 212}, {3, 213}};
    for (const auto& c : cases) {
        tap(screen, CellX(c.cell), CellY(c.cell));
        EXPECT_FALSE(screen->m_bFlying);
        EXPECT_EQ(screen->m_iSubState, Profile::PROFILE_MESSAGE);
        EXPECT_STREQ(screen->m_pMessageBox->m_pText, GetString(c.text, -1));
        // Any new tap on a cell needs the message closed first. A tap in the middle of the screen
        // does that and must lead back to the avatar page, or the next row would start in the
        // wrong state.
        tap(screen, 240, 160);
        EXPECT_EQ(screen->m_iSubState, Profile::PROFILE_AVATAR);
    }
}

TEST_F(PickerScreenTest, HoldingACellStartsDeleteModeAndDeletesACustomAvatar)
{
    cache({"s1-a", "s3-x", "c7", "c8"});
    reply(102, "");
    Profile* screen = openAvatars("s1^a^0|s3^x^0|c7^^0|c8^^0");
    // Pressed without a lift, since the hold is counted in frames while the finger is down. The
    // 21st frame starts delete mode, and the lift that follows must not count as a tap on the
    // cell.
    touch(screen, 1, CellX(3), CellY(3));
    for (int i = 0; i < 20; ++i)
        m_host->Update();
    EXPECT_FALSE(screen->m_bDeleteMode) << "20 frames are not enough";
    m_host->Update();
    EXPECT_TRUE(screen->m_bDeleteMode);
    touch(screen, 2, CellX(3), CellY(3));

    // The photo cell, a standard avatar and the current one do nothing.
    for (int cell : {0, 1, 2}) {
        tap(screen, CellX(cell), CellY(cell));
        EXPECT_EQ(screen->m_iSubState, Profile::PROFILE_AVATAR) << cell;
    }
    tap(screen, CellX(3), CellY(3));
    ASSERT_EQ(screen->m_iSubState, Profile::PROFILE_CONFIRM);
    EXPECT_TRUE(screen->m_pMessageBox->m_bTwoButtons);
    EXPECT_STREQ(screen->m_pMessageBox->m_pText, GetString(214, -1));
    m_host->Update();
    mark();
    screen->OnMenuItemClicked(CVendrelMessageBox::kYes);
    ASSERT_TRUE(settle());
    // The deletion is followed by a new request for the list, in this order, so the page shows
    // what the server holds afterwards and not a local guess.
    EXPECT_EQ(sentIds(), (std::vector<int>{102, 103}));
    EXPECT_EQ(sentRequests()[0].fields.at("d"), "c7");
    EXPECT_EQ(screen->m_iSubState, Profile::PROFILE_AVATAR);

    // A press that starts and ends outside the area leaves delete mode.
    screen->m_bDeleteMode = true;
    tap(screen, 5, 5);
    EXPECT_FALSE(screen->m_bDeleteMode);
}

TEST_F(PickerScreenTest, PickedPhotoIsUploadedOrReplacesACustomAvatar)
{
    // The limit is ten custom avatars, and the standard one at the head of the list does not
    // count. With nine there is room, with ten one has to go before the upload. The ids are the
    // exact requests expected after the photo was picked.
    const struct {
        const char* what;
        int customs;
        bool yes;
        std::vector<int> ids;
    } cases[] = {
        {"nine customs: a message, then the upload", 9, true, {71, 103}},
        {"ten customs, yes: replace one first", 10, true, {102, 71, 103}},
        {"ten customs, no: dropped", 10, false, {}},
    };
    for (const auto& c : cases) {
        cache({"s3-x"});
        // The temporary string lives until the call to cache() has returned, so its pointer stays
        // valid for as long as it is needed.
        for (int i = 0; i < c.customs; ++i)
            cache({("c" + std::to_string(i)).c_str()});
        reply(71, "");
        reply(102, "");
        Profile* screen = openAvatars(customs(c.customs));
        pickPhoto(screen);
        mark();
        if (c.customs < 10) {
            ASSERT_EQ(screen->m_iSubState, Profile::PROFILE_MESSAGE) << c.what;
            EXPECT_EQ(std::string(screen->m_pMessageBox->m_pText), std::string("\n") + GetString(211, -1));
            tap(screen, 240, 160);
        } else {
            ASSERT_EQ(screen->m_iSubState, Profile::PROFILE_CONFIRM) << c.what;
            EXPECT_STREQ(screen->m_pMessageBox->m_pText, GetString(215, -1));
            screen->OnMenuItemClicked(c.yes ? CVendrelMessageBox::kYes : CVendrelMessageBox::kNo);
            if (c.yes) {
                ASSERT_EQ(screen->m_iSubState, Profile::PROFILE_REPLACE) << c.what;
                // Slots are 57 wide and 78 apart. The second column covers x from 138 to 195 and
                // the third begins at 216, so x = 200 falls in the gap and must leave the page
                // open.
                tap(screen, 60 + 78 + 57 + 5, 110) /* between two slots */;
                EXPECT_EQ(screen->m_iSubState, Profile::PROFILE_REPLACE) << c.what;
                // Column 1, row 1 is slot 1 * 2 + 1 = 3. This page lists just the custom avatars,
                // counted from c0, so the slot number is the avatar's own number.
                tap(screen, 60 + 78 + 10, 100 + 66 + 10); // slot 3: the fourth custom avatar
            }
        }
        // The screen clears the flag when it takes the picture. If it stayed set, a later frame
        // would treat the same photo as a new one.
        EXPECT_FALSE(isAvatarChanged) << c.what;
        ASSERT_TRUE(settle()) << c.what;
        EXPECT_EQ(pPicBuf, nullptr) << c.what << ": the picture is let go once sent or dropped";
        EXPECT_EQ(sentIds(), c.ids) << c.what;
        for (const auto& r : sentRequests()) {
            if (r.id == 102) {
                EXPECT_EQ(r.fields.at("d"), "c3") << c.what;
            }
            if (r.id == 71) {
                EXPECT_EQ(r.method, "POST");
                // One quote and eleven Base64 symbols. Eleven symbols hold 66 bits, enough for the
                // eight bytes of the PNG signature, so the check does not depend on the picture's
                // size or content.
                EXPECT_EQ(r.fields.at("d").substr(0, 12), "\"iVBORw0KGgo") << c.what << ": '\"' and a PNG in Base64";
            }
        }
        EXPECT_EQ(screen->m_iSubState, Profile::PROFILE_AVATAR) << c.what;
        m_host->PopVendrelState(false);
        m_host->Update();
    }
}

TEST_F(PickerScreenTest, PhotoCellOpensTheFileDialogWhosePictureIsUploaded)
{
    namespace fs = std::filesystem;
    const fs::path pictures = fs::path(m_folders.documents()).parent_path() / "pictures";
    fs::create_directories(pictures);
    fixtures::saveBytes((pictures / "photo.png").string(), Png(100, 80, 0, 0, 250));
    fixtures::saveBytes((pictures / "notes.txt").string(), fixtures::Bytes{'h', 'i'});
    // The dialog opens in the working folder.
    struct WorkingFolder {
        fs::path before = fs::current_path();
        ~WorkingFolder() { fs::current_path(before); }
    } restore;
    fs::current_path(pictures);

    const struct {
        const char* what;
        const wchar_t* entry;
        bool ok;
        bool uploaded;
    } cases[] = {
        {"a picture chosen with OK", L"photo.png", true, true},
        {"a file that is no picture", L"notes.txt", true, false},
        {"cancelled", L"photo.png", false, false},
    };
    for (const auto& c : cases) {
        cache({"s3-x"});
        reply(71, "");
        Profile* screen = openAvatars("s3^x^0");
        mark();
        // Goes through the host, as the later taps on the dialog do, so the change from portrait
        // to landscape points is tested along with the dialog.
        hostTap(CellX(0), CellY(0));
        ASSERT_TRUE(VendrelUtil::IsPickerShown()) << c.what << ": the add-a-picture cell opens the dialog";
        EXPECT_EQ(vendrel::VDRStatusBarOrientation(), 1);
        zoz::gui::IGUIFileOpenDialog* dialog = VendrelUtil::GetPickerDialog();
        ASSERT_NE(dialog, nullptr);
        std::vector<zoz::gui::IGUIElement*> buttons;
        zoz::gui::IGUIListBox* files = nullptr;
        for (zoz::gui::IGUIElement* child : dialog->getChildren()) {
            if (child->getType() == zoz::gui::EGUIET_BUTTON)
                buttons.push_back(child);
            if (child->getType() == zoz::gui::EGUIET_LIST_BOX)
                files = static_cast<zoz::gui::IGUIListBox*>(child);
        }
        ASSERT_EQ(buttons.size(), 3u) << "close, OK, cancel";
        ASSERT_NE(files, nullptr);
        // The parent entry ".." and the two files saved above. Nothing else may be in the folder,
        // or the count would be off.
        ASSERT_EQ(files->getItemCount(), 3u);

        // Drawn in the screens' landscape frame: the white file list fills
        // the dialog's left, the buttons' column its right.
        const zoz::core::rect<zoz::s32> box = dialog->getAbsolutePosition();
        // The dialog is 350 by 250: (480 - 350) / 2 = 65 and (320 - 250) / 2 = 35.
        EXPECT_EQ(box, zoz::core::rect<zoz::s32>(65, 35, 415, 285)) << "centred on the landscape screen";
        const zoz::core::rect<zoz::s32> list = files->getAbsolutePosition();
        // Looks at the top three bits of each channel, so anything from 0xE0 up in red, green and
        // blue passes as white and small shading differences do not matter.
        const auto white = [](uint32_t c) { return (c & 0xE0E0E0u) == 0xE0E0E0u; };
        const int listX = list.UpperLeftCorner.X + 20, listY = list.getCenter().Y;
        EXPECT_TRUE(white(pixel(listX, listY))) << c.what << std::hex << ": " << pixel(listX, listY);
        // The same point mirrored through the centre of the screen. It would be white if the
        // dialog were drawn upside down, which the check on the list alone could miss.
        EXPECT_FALSE(white(pixel(480 - listX, 320 - listY))) << c.what << ": not turned half a turn";
        EXPECT_EQ(pixel(10, 10), 0u) << c.what << ": the screens are hidden";

        // Rows under "..": tap the entry's row, then OK or Cancel.
        int row = -1;
        for (zoz::u32 i = 0; i < files->getItemCount(); ++i)
            if (std::wcscmp(files->getListItem(i), c.entry) == 0)
                row = int(i);
        ASSERT_GE(row, 1) << c.what;
        const int rowHeight = dialog->getEnvironment()->getSkin()->getFont()->getDimension(L"A").Height + 4;
        // Aims at the middle of the row: past the one-pixel border, then row * rowHeight down,
        // then half a row more. Row 1 is hit one and a half row heights below the border.
        hostTap(list.getCenter().X, list.UpperLeftCorner.Y + 1 + row * rowHeight + rowHeight / 2);
        ASSERT_EQ(files->getSelected(), row) << c.what;
        // The children come in the order close, OK, cancel, so index 1 confirms and index 2 gives
        // up.
        const zoz::core::rect<zoz::s32> button = buttons[c.ok ? 1 : 2]->getAbsolutePosition();
        hostTap(button.getCenter().X, button.getCenter().Y);

        EXPECT_FALSE(VendrelUtil::IsPickerShown()) << c.what << ": the dialog has gone";
        EXPECT_EQ(vendrel::VDRStatusBarOrientation(), 3) << c.what;
        // Choosing a file that is no picture ends like cancelling: the flag stays down, no message
        // opens and nothing is sent.
        EXPECT_EQ(isAvatarChanged, c.uploaded) << c.what;
        m_host->Update();
        if (c.uploaded) {
            ASSERT_EQ(screen->m_iSubState, Profile::PROFILE_MESSAGE) << c.what;
            hostTap(240, 160);
        }
        ASSERT_TRUE(settle()) << c.what;
        EXPECT_EQ(screen->m_iSubState, Profile::PROFILE_AVATAR) << c.what;
        EXPECT_EQ(pPicBuf, nullptr) << c.what;
        EXPECT_EQ(sentIds(), (c.uploaded ? std::vector<int>{71, 103} : std::vector<int>{})) << c.what;
        for (const auto& r : sentRequests()) {
            if (r.id != 71)
                continue;
            // '"' and the Base64 of the photo as a 64 x 64 PNG.
            const std::string data = r.fields.at("d");
            ASSERT_EQ(data[0], '"');
            char* decoded = nullptr;
            int length = 0;
            // The leading quote is not Base64, so decoding starts one character later and is one
            // shorter. The decoder allocates the buffer, which is released with delete[] below.
            base64_decode(data.c_str() + 1, int(data.size() - 1), decoded, length);
            png_image image;
            std::memset(&image, 0, sizeof image);
            // libpng's simplified API needs the structure zeroed and its version set before the
            // first call. Width and height are known after the begin call, so the format and the
            // buffer size can only be settled then.
            image.version = PNG_IMAGE_VERSION;
            ASSERT_TRUE(png_image_begin_read_from_memory(&image, decoded, size_t(length)));
            EXPECT_EQ(image.width, 64u);
            EXPECT_EQ(image.height, 64u);
            image.format = PNG_FORMAT_RGB;
            std::vector<unsigned char> rgb(PNG_IMAGE_SIZE(image));
            ASSERT_TRUE(png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr));
            EXPECT_EQ(rgb[2], 250) << "the photo's blue";
            delete[] decoded;
        }
        m_host->PopVendrelState(false);
        m_host->Update();
    }
}

TEST_F(PickerScreenTest, CountryGridPagesAndPicksAFlag)
{
    auto* screen = new Profile(m_host.get());
    ASSERT_EQ(m_host->PushVendrelState(screen), 1);
    screen->OnMenuItemClicked(Profile::kItemCountry);
    ASSERT_EQ(screen->m_iSubState, Profile::PROFILE_COUNTRY);
    // 83 flags on 11 pages means eight to a page: ten full pages hold 80 and the last one holds 3.
    EXPECT_EQ(screen->m_iItemCount, 83);
    EXPECT_EQ(screen->m_iPageCount, 11);
    EXPECT_EQ(screen->m_iSelection, 4);

    // Column 1, row 1: the fourth flag, country 4.
    tap(screen, 57 + 96 + 10, 101 + 78 + 10);
    ASSERT_TRUE(screen->m_bFlying);
    land(screen);
    // The current country was 4 already, so this pick shows that choosing the same flag again
    // still flies and lands. The next one, in the first cell, proves that the selection changes.
    EXPECT_EQ(screen->m_iSelection, 4);
    tap(screen, 57 + 10, 101 + 10);
    land(screen);
    EXPECT_EQ(screen->m_iSelection, 1);

    // All drags start at x = 300. Distance decides when the finger rests before lifting, and
    // movement decides otherwise: 20 pixels turn the page when still moving, while 50 pixels
    // followed by a rest fall back.
    const struct {
        const char* what;
        int startPage;
        std::vector<int> moves; // x of each held frame
        bool stopFirst;
        int page;
    } drags[] = {
        {"pulled past half a page, then held", 0, {250, 200, 150, 100}, true, 1},
        {"short flick", 0, {290, 280}, false, 1},
        {"short pull, then held", 0, {280, 250}, true, 0},
        {"short flick back", 1, {310, 320}, false, 0},
        {"pulled back past half a page, then held", 2, {350, 400, 450, 500}, true, 1},
    };
    for (const auto& d : drags) {
        screen->m_iVelocity = 0;
        screen->m_iPage = d.startPage;
        // Page p rests at scroll -p * width, so the scroll has to be set together with the page.
        // Clearing the speed keeps the previous drag from running on into this one.
        screen->m_iScroll = -d.startPage * screen->m_iPageWidth;
        touch(screen, 1, 300, 150);
        m_host->Update();
        for (int x : d.moves) {
            touch(screen, 3, x, 150);
            m_host->Update();
        }
        // Repeats the last position for one more frame. That frame without movement is what
        // separates a held drag from a flick.
        if (d.stopFirst) {
            touch(screen, 3, d.moves.back(), 150);
            m_host->Update();
        }
        touch(screen, 2, d.moves.back(), 150);
        // The page is decided at the moment of the lift. The 60 frames that follow just let the
        // grid glide to its resting place, which must be met exactly.
        EXPECT_EQ(screen->m_iPage, d.page) << d.what;
        for (int i = 0; i < 60; ++i)
            m_host->Update();
        EXPECT_EQ(screen->m_iScroll, -d.page * screen->m_iPageWidth) << d.what << ": snapped";
    }

    screen->OnMenuItemClicked(VendrelState::kGo);
    EXPECT_EQ(screen->m_iSubState, Profile::PROFILE_MAIN);
    EXPECT_EQ(screen->m_iCountry, 1);
}

TEST_F(PickerScreenTest, Base64EncoderFollowsTheStandard)
{
    // The length is passed separately because the input may contain a zero byte, as the last row
    // does. That row also has a byte above 0x7F: ff 00 10 splits into 63, 48, 0 and 16, which is
    // "/wAQ".
    const struct {
        const char* in;
        int len;
        const char* out;
    } cases[] = {{"", 0, ""}, {"a", 1, "YQ=="}, {"ab", 2, "YWI="}, {"abc", 3, "YWJj"}, {"\xff\x00\x10", 3, "/wAQ"}};
    for (const auto& c : cases) {
        char* out = nullptr;
        // Starts at a wrong value, so the empty input proves that the length is really written as
        // 0. Empty input also gives an allocated empty string, which the caller has to release
        // like any other.
        int length = 99;
        EXPECT_EQ(Profile::base64_encode(c.in, c.len, out, length), int(std::strlen(c.out)));
        ASSERT_NE(out, nullptr);
        EXPECT_STREQ(out, c.out);
        EXPECT_EQ(length, int(std::strlen(c.out)));
        delete[] out;
    }
    char* out = nullptr;
    int length = 0;
    // A null input is reported with -1 and leaves the output pointer alone, so there is nothing to
    // release.
    EXPECT_EQ(Profile::base64_encode(nullptr, 3, out, length), -1);
    EXPECT_EQ(out, nullptr);
}

} // namespace

namespace {

TEST_F(PickerScreenTest, AvatarPagePaintsThePreviewAndTheCells)
{
    const testsupport::RGBA green{0, 200, 0, 255}, blue{0, 0, 255, 255}, yellow{255, 255, 0, 255};
    cache({"s3-x"});
    // c9's picture never arrives: its cell shows the waiting animation.
    server.setReply(101, onlinetest::WebReply{"", true});
    reply(103, "s3^x^0|c9^^0");
    auto* screen = new Profile(m_host.get());
    ASSERT_EQ(m_host->PushVendrelState(screen), 1);
    screen->OnMenuItemClicked(Profile::kItemAvatar);
    // openAvatars() cannot be used because it waits for all requests to finish, and the one for c9
    // stays open. This waits until the server has seen two more requests, the list and the
    // picture, and the Update after it draws the page in that state.
    ASSERT_TRUE(onlinetest::Pump([&] { m_host->Update(); }, [&] { return server.requestCount() >= m_seen + 2; }));
    m_host->Update();
    EXPECT_EQ(gametest::At(50, 40), green) << "the preview";
    EXPECT_EQ(gametest::At(CellX(0) + 5, CellY(0) + 5), blue) << "the add-a-picture cell";
    EXPECT_EQ(gametest::At(CellX(1) + 20, CellY(1) + 20), green) << "the current avatar";
    EXPECT_EQ(gametest::At(CellX(2) + 5, CellY(2) + 5), yellow) << "a picture on its way";
    EXPECT_EQ(screen->m_iSubState, Profile::PROFILE_AVATAR);
}

} // namespace

namespace {

TEST_F(PickerScreenTest, AvatarGridTurnsPagesByDragAndByArrowWhenResting)
{
    cache({"s3-x"});
    for (int i = 0; i < 10; ++i)
        cache({("c" + std::to_string(i)).c_str()});
    Profile* screen = openAvatars(customs(10));
    // Ten customs, the current avatar and the add-a-picture cell make 12 cells, so there is a
    // second page with two cells on it.
    ASSERT_EQ(screen->m_iPageCount, 2);
    const auto settleGrid = [&] {
        for (int i = 0; i < 60; ++i)
            m_host->Update();
    };
    // Pulled 200 pixels (more than half the 360-pixel grid) and held still before lifting.
    touch(screen, 1, 300, 200);
    m_host->Update();
    // The position 100 comes twice on purpose: the finger rests for a frame, so the page turns
    // because of the distance and not because of a flick.
    for (int x : {250, 200, 150, 100, 100}) {
        touch(screen, 3, x, 200);
        m_host->Update();
    }
    touch(screen, 2, 100, 200);
    EXPECT_EQ(screen->m_iPage, 1);
    EXPECT_FALSE(screen->m_bDeleteMode) << "the press moved: no delete mode";
    settleGrid();
    EXPECT_EQ(screen->m_iScroll, -400);

    // The left arrow turns back; it does nothing while the grid is between pages.
    screen->m_iScroll = -390;
    tap(screen, 35, 160);
    EXPECT_EQ(screen->m_iPage, 1) << "not resting on a page";
    screen->m_iScroll = -400;
    tap(screen, 35, 160);
    EXPECT_EQ(screen->m_iPage, 0);
    settleGrid();
    EXPECT_EQ(screen->m_iScroll, 0);
    // On the first page the left arrow is not there; the right one turns on.
    tap(screen, 35, 160);
    EXPECT_EQ(screen->m_iPage, 0);
    tap(screen, 440, 160);
    EXPECT_EQ(screen->m_iPage, 1);
}

} // namespace

} // namespace pickerscreentest
