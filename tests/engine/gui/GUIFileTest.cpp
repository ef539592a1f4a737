/*
 * Builds GUI trees through an environment or as generated XML, passes them through saveGUI and
 * loadGUI in memory, and checks what comes back. The GUIFiles fixture gives each test its own file
 * system, recording driver and environment, and routes the engine's log into a list that tests can
 * search. Its save and load helpers give the bytes a file name, because texture names are written
 * and resolved relative to that file's folder. A tree is usually loaded into a second environment
 * on the same driver, so a texture must be registered there before the load. expectSameTree then
 * walks both trees in step, comparing their serialized attributes.
 */
#include "TestPaths.h"
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CAttributes.h"
#include "CFileSystem.h"
#include "CGUIEnvironment.h"
#include "CGUIImage.h"
#include "CGUIStaticText.h"
#include "CImage.h"
#include "GUICoordinates.h"
#include "GuiFileWriter.h"
#include "IGUIButton.h"
#include "IGUICheckBox.h"
#include "IGUIComboBox.h"
#include "IGUIContextMenu.h"
#include "IGUIEditBox.h"
#include "IGUIElementFactory.h"
#include "IGUIInOutFader.h"
#include "IGUIListBox.h"
#include "IGUIMeshViewer.h"
#include "IGUIScrollBar.h"
#include "IGUITabControl.h"
#include "IGUITable.h"
#include "IGUISpinBox.h"
#include "IGUIWindow.h"
#include "ILogger.h"
#include "IReadFile.h"
#include "IWriteFile.h"
#include "RecordingDriver.h"
#include "os.h"

using namespace zoz;
using namespace zoz::gui;
using core::recti;
using fixtures::GuiElement;

namespace {

// Collects what is written in Data, so a test can read the bytes without touching the disk. It is
// append-only: seek refuses, and the position is the number of bytes held. Name matters even
// though no such file exists, since the folder in it decides how texture names are shortened.
class MemoryWriteFile : public io::IWriteFile {
public:
    explicit MemoryWriteFile(const char* name = "memory.xml") : Name(name) {}
    s32 write(const void* buffer, u32 size) override
    {
        // The explicit size keeps zero bytes, which UTF-32 text is full of; appending as a C
        // string would stop at the first one.
        Data.append(static_cast<const char*>(buffer), size);
        return (s32)size;
    }
    bool seek(long, bool) override { return false; }
    long getPos() const override { return (long)Data.size(); }
    const c8* getFileName() const override { return Name.c_str(); }
    std::string Name;
    std::string Data;
};

// Keeps narrow messages in arrival order and ignores wide ones. A message with a hint is stored as
// one line joined by a bar, so the text "Unable to open gui file" with the hint "no/such/file.xml"
// becomes "Unable to open gui file|no/such/file.xml". An empty hint still leaves the bar at the
// end.
class RecordingLogger : public ILogger {
public:
    ELOG_LEVEL getLogLevel() const override { return ELL_INFORMATION; }
    void setLogLevel(ELOG_LEVEL) override {}
    void log(const c8* text, ELOG_LEVEL) override { Lines.push_back(text); }
    void log(const c8* text, const c8* hint, ELOG_LEVEL) override { Lines.push_back(std::string(text) + "|" + hint); }
    void log(const wchar_t*, const wchar_t*, ELOG_LEVEL) override {}
    void log(const wchar_t*, ELOG_LEVEL) override {}
    std::vector<std::string> Lines;
};

/// UTF-32LE behind its byte order mark, as UTF-8.
std::string utf32leToUtf8(const std::string& bytes)
{
    std::string out;
    // Starts behind the four bytes of the mark, which are skipped without being checked. A tail of
    // fewer than four bytes is ignored.
    for (size_t i = 4; i + 4 <= bytes.size(); i += 4) {
        // The lowest byte comes first: 13 27 00 00 gives 0x2713. Each byte passes through u8
        // because a signed char such as 0xFC would otherwise spread its sign over the higher
        // bytes.
        const u32 c = (u8)bytes[i] | (u8)bytes[i + 1] << 8 | (u8)bytes[i + 2] << 16 | (u32)(u8)bytes[i + 3] << 24;
        if (c < 0x80) {
            out += (char)c;
        } else if (c < 0x800) {
            // Two bytes, five bits and then six: 0xFC becomes C3 BC. The shift binds tighter than
            // the or, so no parentheses are needed here.
            out += (char)(0xC0 | c >> 6);
            out += (char)(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            // Three bytes, split into four, six and six bits: 0x2713 becomes E2 9C 93.
            out += (char)(0xE0 | c >> 12);
            out += (char)(0x80 | (c >> 6 & 0x3F));
            out += (char)(0x80 | (c & 0x3F));
        } else {
            // Four bytes for everything above 0xFFFF: 0x1F600 becomes F0 9F 98 80.
            out += (char)(0xF0 | c >> 18);
            out += (char)(0x80 | (c >> 12 & 0x3F));
            out += (char)(0x80 | (c >> 6 & 0x3F));
            out += (char)(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// Appended directly to the source directory, hence the leading slash.
const char* const GoldenPath = "/tests/engine/gui/golden/gui_tree.xml";

class GUIFiles : public ::testing::Test {
protected:
    // The logger is installed last, so whatever the constructors print is not in its lines and
    // cannot satisfy a check in a test.
    void SetUp() override
    {
        fs = new io::CFileSystem();
        driver = new guitest::RecordingDriver(core::dimension2d<s32>(480, 320), fs);
        env = new CGUIEnvironment(fs, driver, nullptr);
        os::Printer::Logger = &logger;
    }
    void TearDown() override
    {
        // The printer's pointer is global while the logger dies with the fixture. Clearing it
        // first keeps the drops below, and any later test, from logging into a dead object.
        os::Printer::Logger = nullptr;
        env->drop();
        driver->drop();
        fs->drop();
    }

    /// A texture registered in the driver under that name.
    video::ITexture* texture(const c8* name)
    {
        // Only the name and the pointer identity of the texture matter to the tests; the pixels
        // are not filled in.
        video::CImage* image = new video::CImage(video::ECF_A8R8G8B8, core::dimension2d<s32>(8, 4));
        video::ITexture* t = driver->addTexture(name, image);
        // Gives up the reference from new. The returned texture is borrowed from the driver, so
        // callers must not drop it.
        image->drop();
        return t;
    }

    // The name stands for the file's location: textures are looked up in its folder. Without a
    // parent the file's root, including the skin, is applied to the environment; with one it is
    // not.
    bool load(CGUIEnvironment* into, const std::string& bytes, const c8* name = "tree.xml",
              IGUIElement* parent = nullptr)
    {
        // The buffer belongs to the string, so the file is told not to free it. The string must
        // outlive the file, which holds here because the file is dropped before returning.
        io::IReadFile* file = io::createMemoryReadFile((void*)bytes.data(), (long)bytes.size(), name, false);
        const bool loaded = into->loadGUI(file, parent);
        file->drop();
        return loaded;
    }

    std::string save(CGUIEnvironment* from, IGUIElement* start = nullptr, const char* name = "memory.xml")
    {
        MemoryWriteFile* file = new MemoryWriteFile(name);
        // A non-fatal check, because the fatal gtest macros return without a value and do not
        // compile in a function returning a string. After a failed save the caller still gets
        // whatever was written.
        EXPECT_TRUE(from->saveGUI(file, start));
        // Copied before the drop, since dropping the last reference destroys the file together
        // with its data.
        const std::string data = file->Data;
        file->drop();
        return data;
    }

    // Compares whole lines, so the bar and the hint must be given too. Lines are kept for the
    // whole test: a message from an earlier load still counts as logged after a later one.
    bool logged(const std::string& line) const
    {
        for (const std::string& l : logger.Lines)
            if (l == line)
                return true;
        return false;
    }

    io::CFileSystem* fs = nullptr;
    guitest::RecordingDriver* driver = nullptr;
    CGUIEnvironment* env = nullptr;
    RecordingLogger logger;
};

/// Every attribute of both elements and of their written children, pairwise.
void expectSameTree(IGUIElement* a, IGUIElement* b, const std::string& path = "root")
{
    io::CAttributes* sa = new io::CAttributes();
    io::CAttributes* sb = new io::CAttributes();
    a->serializeAttributes(sa);
    b->serializeAttributes(sb);
    EXPECT_EQ(a->getType(), b->getType()) << path;
    // Equal counts make every index in the loop below valid for both sets. A fatal failure leaves
    // only this call of the recursion, so the siblings of the failing pair are still compared.
    ASSERT_EQ(sa->getAttributeCount(), sb->getAttributeCount()) << path;
    for (u32 i = 0; i < sa->getAttributeCount(); ++i) {
        // Names are compared at the same index, so both elements must write their attributes in
        // the same order, not merely the same set.
        EXPECT_STREQ(sa->getAttributeName((s32)i), sb->getAttributeName((s32)i)) << path;
        EXPECT_EQ(sa->getAttributeAsStringW((s32)i), sb->getAttributeAsStringW((s32)i))
            << path << " " << sa->getAttributeName((s32)i);
    }
    sa->drop();
    sb->drop();

    // Parts that a widget creates for itself are left out on both sides, because they are not
    // written to the file. Their own children are therefore not visited either.
    std::vector<IGUIElement*> ca, cb;
    for (IGUIElement* c : a->getChildren())
        if (!c->isSubElement())
            ca.push_back(c);
    for (IGUIElement* c : b->getChildren())
        if (!c->isSubElement())
            cb.push_back(c);
    ASSERT_EQ(ca.size(), cb.size()) << path;
    for (size_t i = 0; i < ca.size(); ++i)
        expectSameTree(ca[i], cb[i], path + "/" + std::to_string(i));
}

} // namespace

TEST_F(GUIFiles, DefaultFactoryNamesAndCreates)
{
    IGUIElementFactory* factory = env->getDefaultGUIElementFactory();
    ASSERT_NE(factory, nullptr);
    EXPECT_EQ(env->getRegisteredGUIElementFactoryCount(), 1u);
    // Valid indexes run from 0 to 21. One past the end and -1 both answer with the plain element
    // type, while the name lookup answers with null.
    EXPECT_EQ(factory->getCreatableGUIElementTypeCount(), 22);
    EXPECT_EQ(factory->getCreateableGUIElementType(9), EGUIET_IMAGE);
    EXPECT_EQ(factory->getCreateableGUIElementType(22), EGUIET_ELEMENT);
    EXPECT_EQ(factory->getCreateableGUIElementType(-1), EGUIET_ELEMENT);
    EXPECT_STREQ(factory->getCreateableGUIElementTypeName(21), "window");
    EXPECT_EQ(factory->getCreateableGUIElementTypeName(22), nullptr);
    // The enum argument selects the overload that looks up by type; the integers above select the
    // one that looks up by index.
    EXPECT_STREQ(factory->getCreateableGUIElementTypeName(EGUIET_STATIC_TEXT), "staticText");

    // The expected default rectangles: most are 100 by 100, the image is empty until it gets a
    // size, and the fader covers the whole 480 by 320 screen of the recording driver.
    const struct {
        const c8* name;
        EGUI_ELEMENT_TYPE type;
        recti rect;
    } made[] = {
        {"staticText", EGUIET_STATIC_TEXT, recti(0, 0, 100, 100)},
        {"image", EGUIET_IMAGE, recti(0, 0, 0, 0)},
        {"inOutFader", EGUIET_IN_OUT_FADER, recti(0, 0, 480, 320)},
        {"editBox", EGUIET_EDIT_BOX, recti(0, 0, 100, 100)},
        {"comboBox", EGUIET_COMBO_BOX, recti(0, 0, 100, 100)},
        {"meshViewer", EGUIET_MESH_VIEWER, recti(0, 0, 100, 100)},
        {"spinBox", EGUIET_SPIN_BOX, recti(0, 0, 100, 100)},
        {"table", EGUIET_TABLE, recti(0, 0, 100, 100)},
    };
    for (const auto& m : made) {
        IGUIElement* e = env->addGUIElement(m.name);
        ASSERT_NE(e, nullptr) << m.name;
        EXPECT_EQ(e->getType(), m.type);
        EXPECT_EQ(e->getID(), -1);
        EXPECT_EQ(e->getRelativePosition(), m.rect) << m.name;
        // The environment is itself the root element, so whatever is added without a parent
        // becomes its child.
        EXPECT_EQ(e->getParent(), static_cast<IGUIElement*>(env));
        EXPECT_EQ(e->getReferenceCount(), 1) << "borrowed: the parent owns it";
    }
    IGUIElement* popup = env->addGUIElement("contextMenu");
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getRelativePosition(), recti(0, 0, 100, 10)) << "an empty menu";
    EXPECT_TRUE(env->hasFocus(popup)) << "a pop-up takes the focus";
    IGUIElement* bar = env->addGUIElement("menu");
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->getType(), EGUIET_MENU);
    EXPECT_EQ(bar->getRelativePosition().getWidth(), 480);
    IGUIElement* tabControl = env->addGUIElement("tabControl");
    ASSERT_NE(tabControl, nullptr);
    // Being a child of the tab control is not enough to be one of its tabs: created this way the
    // tab has no number and the count stays 0.
    IGUIElement* tab = env->addGUIElement("tab", tabControl);
    ASSERT_NE(tab, nullptr);
    EXPECT_EQ(static_cast<IGUITab*>(tab)->getNumber(), -1) << "a free tab: no control lists it";
    EXPECT_EQ(static_cast<IGUITabControl*>(tabControl)->getTabCount(), 0);
    IGUIElement* tools = env->addGUIElement("toolBar");
    ASSERT_NE(tools, nullptr);
    EXPECT_EQ(tools->getType(), EGUIET_TOOL_BAR);
    EXPECT_EQ(env->addGUIElement("StaticText"), nullptr) << "names are compared exactly";
    EXPECT_EQ(env->addGUIElement(nullptr), nullptr);

    IGUIElement* parent = env->addGUIElement("image");
    // Goes to the factory directly, by type and with a parent, instead of by name through the
    // environment.
    IGUIElement* child = factory->addGUIElement(EGUIET_STATIC_TEXT, parent);
    EXPECT_EQ(child->getParent(), parent);
    EXPECT_TRUE(static_cast<IGUIStaticText*>(child)->isWordWrapEnabled());
}

TEST_F(GUIFiles, SavedTreeLoadsBackEqualAndMatchesTheGoldenFile)
{
    video::ITexture* tex = texture("tex.png");
    // The caption holds characters of one, two, three and four UTF-8 bytes, so every branch of
    // utf32leToUtf8 runs, and markup characters that must be escaped in the XML.
    IGUIStaticText* text =
        env->addStaticText(L"Gr\u00fc\u00dfe \u2713 \U0001F600 <&>", recti(10, 20, 200, 60), true, true, nullptr, 1);
    text->setOverrideColor(video::SColor(255, 10, 20, 30));
    text->setTextAlignment(EGUIA_CENTER, EGUIA_LOWERRIGHT);
    text->setToolTipText(L"tip");
    // A child of the text rather than of the root, so nesting is saved and the lookup by id
    // further down has to search recursively.
    IGUIImage* image = env->addImage(tex, core::position2di(4, 5), false, text, 2, L"picture");
    image->setColor(video::SColor(0x80FF8040));
    image->setScaleImage(true);
    const recti faderRect(5, 5, 50, 50);
    IGUIInOutFader* fader = env->addInOutFader(&faderRect, nullptr, 3);
    fader->setColor(video::SColor(255, 1, 2, 3), video::SColor(0, 4, 5, 6));
    // Marked as a sub-element after creation, which alone keeps it out of the file although its
    // parent is written.
    IGUIStaticText* part = env->addStaticText(L"part of a widget", recti(0, 0, 10, 10), false, true, text, 4);
    part->setSubElement(true);

    const std::string bytes = save(env);
    ASSERT_GT(bytes.size(), 8u);
    // The length is passed because the literal contains zeros; without it the string would end
    // after two bytes.
    EXPECT_EQ(bytes.substr(0, 4), std::string("\xFF\xFE\0\0", 4)) << "UTF-32LE behind its byte order mark";

    const std::string text8 = utf32leToUtf8(bytes);
    // Read before the optional rewrite below. With the variable set to any value, the run still
    // compares against the previous text, so a changed format fails once and passes on the next
    // run.
    std::ifstream in(std::string(THORSK_SOURCE_DIR) + GoldenPath, std::ios::binary);
    std::stringstream golden;
    golden << in.rdbuf();
    if (std::getenv("THORSK_WRITE_GOLDEN"))
        std::ofstream(std::string(THORSK_SOURCE_DIR) + GoldenPath, std::ios::binary) << text8;
    EXPECT_EQ(text8, golden.str());
    EXPECT_EQ(text8.find("part of a widget"), std::string::npos) << "sub-elements are not written";

    // Shares the driver, so the loaded image can be compared with the original texture by pointer.
    CGUIEnvironment* copy = new CGUIEnvironment(fs, driver, nullptr);
    // A look different from the saved one, so that the metallic type seen after loading can only
    // have come from the file.
    copy->setSkin(copy->createSkin(EGST_BURNING_SKIN));
    // Releases the reference returned by createSkin; the environment keeps its own.
    copy->getSkin()->drop();
    ASSERT_TRUE(load(copy, bytes));
    EXPECT_EQ(copy->getSkin()->getType(), EGST_WINDOWS_METALLIC) << "the file's skin look comes back";
    expectSameTree(env, copy);
    IGUIImage* loadedImage = static_cast<IGUIImage*>(copy->getElementFromId(2, true));
    ASSERT_NE(loadedImage, nullptr);
    EXPECT_EQ(static_cast<CGUIImage*>(loadedImage)->getImage(), tex);
    copy->drop();

    // Saving a subtree writes it without the root and the skin.
    const std::string sub = utf32leToUtf8(save(env, image));
    EXPECT_EQ(sub.find("zoz_gui"), std::string::npos);
    EXPECT_NE(sub.find("<element type=\"image\">"), std::string::npos);
}

TEST_F(GUIFiles, TextureNamesAreTakenInsideTheFilesFolder)
{
    // The file is loaded as "ui/menu.xml", so "tex.png" must give this texture and not the one of
    // the same name outside the folder.
    video::ITexture* inside = texture("ui/tex.png");
    texture("tex.png");
    // This texture and the next are registered under the names a naive lookup would ask for:
    // "/abs.png" as it stands, and "../up.png" joined to the folder. A null result therefore means
    // that the name was refused, not that the texture was missing.
    texture("/abs.png");
    texture("ui/../up.png");

    const struct {
        const char* name;
        video::ITexture* expected;
    } cases[] = {
        {"tex.png", inside},
        {"/abs.png", nullptr},
        {"../up.png", nullptr},
        {"", nullptr},
    };
    for (const auto& c : cases) {
        GuiElement root;
        root.child("image").attr("int", "Id", "9").attr("texture", "Texture", c.name);
        const std::string file = fixtures::guiFile(root);
        // A new environment for each case, so the search for id 9 cannot find the image of an
        // earlier one.
        CGUIEnvironment* e = new CGUIEnvironment(fs, driver, nullptr);
        ASSERT_TRUE(load(e, file, "ui/menu.xml"));
        CGUIImage* image = static_cast<CGUIImage*>(e->getElementFromId(9));
        // A refused texture does not cost the element: the image exists and merely has no texture.
        ASSERT_NE(image, nullptr) << c.name;
        EXPECT_EQ(image->getImage(), c.expected) << c.name;
        e->drop();
    }
}

TEST_F(GUIFiles, TexturesSavedWithAFileLoadAgainBesideIt)
{
    // The written name is the texture's path without the file's folder: "ui/art/tex.png" beside
    // "ui/menu.xml" becomes "art/tex.png". The last two cases need the folder to match regardless
    // of letter case and with backslashes as separators.
    const struct {
        const char* file;
        const char* texture;
        const char* written;
    } cases[] = {
        {"menu.xml", "tex.png", "tex.png"},
        {"ui/menu.xml", "ui/tex.png", "tex.png"},
        {"ui/menu.xml", "ui/art/tex.png", "art/tex.png"},
        {"UI/Menu.xml", "ui/tex.png", "tex.png"},
        {"ui\\menu.xml", "ui\\tex.png", "tex.png"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " " + c.texture);
        video::ITexture* tex = texture(c.texture);
        CGUIEnvironment* e = new CGUIEnvironment(fs, driver, nullptr);
        e->addImage(tex, core::position2di(0, 0), true, nullptr, 9);
        const std::string bytes = save(e, nullptr, c.file);
        e->drop();
        EXPECT_NE(utf32leToUtf8(bytes).find("name=\"Texture\" value=\"" + std::string(c.written) + "\""),
                  std::string::npos);

        CGUIEnvironment* copy = new CGUIEnvironment(fs, driver, nullptr);
        // Loaded under the name it was saved with, as the shortened texture name only resolves
        // from the same folder.
        ASSERT_TRUE(load(copy, bytes, c.file));
        CGUIImage* image = static_cast<CGUIImage*>(copy->getElementFromId(9));
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->getImage(), tex);
        copy->drop();
    }
}

TEST_F(GUIFiles, ExtremeNumbersAreKeptInRange)
{
    const std::string top = std::to_string(MaxGUICoordinate);
    GuiElement root;
    root.attr("enum", "Skin", "windowsMetallic")
        .attr("int", "WindowButtonWidth", "2147483647").attr("int", "TextDistanceX", "-2147483648");
    root.child("window").attr("int", "Id", "1").attr("rect", "Rect", "0, 0, 200, 100");
    root.child("tabControl").attr("int", "Id", "2").attr("int", "TabHeight", "2147483647");
    root.child("staticText")
        .attr("int", "Id", "3")
        .attr("rect", "Rect", "-2147483648, -2147483648, 2147483647, 2147483647")
        .attr("position", "MinSize", "2147483647, 2147483647")
        .attr("position", "MaxSize", "2147483647, 2147483647");
    // Scaled to a parent of no extent: the fractions are infinite.
    GuiElement& flat = root.child("image");
    // No width and no height, which makes the child's scaled alignment divide by zero.
    flat.attr("int", "Id", "4").attr("rect", "Rect", "5, 5, 5, 5");
    flat.child("image")
        .attr("int", "Id", "5")
        .attr("rect", "Rect", "-3, -3, 9, 9")
        .attr("enum", "LeftAlign", "scale")
        .attr("enum", "RightAlign", "scale")
        .attr("enum", "TopAlign", "scale")
        .attr("enum", "BottomAlign", "scale");

    ASSERT_TRUE(load(env, fixtures::guiFile(root)));
    // Drawing computes with the limited values, so it covers more than the stored numbers checked
    // below.
    env->drawAll();
    EXPECT_EQ(env->getSkin()->getSize(EGDS_WINDOW_BUTTON_WIDTH), MaxGUICoordinate);
    EXPECT_EQ(env->getSkin()->getSize(EGDS_TEXT_DISTANCE_X), -MaxGUICoordinate);
    IGUITabControl* tabs = static_cast<IGUITabControl*>(env->getElementFromId(2));
    ASSERT_NE(tabs, nullptr);
    EXPECT_EQ(tabs->getTabHeight(), MaxGUICoordinate);
    // Both corners are first limited to plus and minus the maximum, which would be twice the
    // largest size. Cutting to that size from the upper left corner gives -Max + Max = 0 for the
    // lower right one.
    IGUIElement* text = env->getElementFromId(3);
    ASSERT_NE(text, nullptr);
    // The whole range, cut to the largest size from its upper left corner.
    EXPECT_EQ(text->getRelativePosition(), recti(-MaxGUICoordinate, -MaxGUICoordinate, 0, 0));
    for (s32 id = 1; id <= 5; ++id)
        ASSERT_NE(env->getElementFromId(id, true), nullptr) << id;
    // Only bounds are checked here, since the exact result of infinite fractions is not part of
    // the contract.
    const recti scaled = env->getElementFromId(5, true)->getRelativePosition();
    EXPECT_LE(scaled.LowerRightCorner.X, MaxGUICoordinate);
    EXPECT_GE(scaled.UpperLeftCorner.X, -MaxGUICoordinate);
}

TEST_F(GUIFiles, LoadingUnusualFiles)
{
    // Unknown types are logged and skipped with their attributes; what is
    // nested in them is still created, under the root.
    GuiElement root;
    root.attr("enum", "Skin", "windowsClassic");
    GuiElement& unknown = root.child("gauge");
    unknown.attr("int", "Id", "5");
    unknown.child("staticText").attr("int", "Id", "6");
    GuiElement& untyped = root.child("x");
    // Written without a type attribute, so the loader logs an empty type name and the recorded
    // line ends in the bar.
    untyped.hasType = false;
    GuiElement& text = root.child("staticText");
    text.attr("int", "Id", "7").attr("string", "Caption", "hello");
    fixtures::XmlNode stray("stray");
    text.extra.push_back(stray);

    // Encoded as UTF-16LE, unlike the later loads of the same tree, so the loader also has to
    // recognise that encoding.
    ASSERT_TRUE(load(env, fixtures::guiFile(root, fixtures::XmlEncoding::Utf16LE)));
    EXPECT_EQ(env->getSkin()->getType(), EGST_WINDOWS_CLASSIC);
    EXPECT_TRUE(logged("Could not create GUI element of unknown type|gauge"));
    EXPECT_TRUE(logged("Could not create GUI element of unknown type|"));
    EXPECT_TRUE(logged("Found unknown element in vudorede GUI file|stray"));
    IGUIElement* nested = env->getElementFromId(6);
    ASSERT_NE(nested, nullptr) << "created under the root";
    ASSERT_NE(env->getElementFromId(7), nullptr);
    EXPECT_STREQ(env->getElementFromId(7)->getText(), L"hello");
    // The id belonged to the unknown element and must not end up on another one.
    EXPECT_EQ(env->getElementFromId(5, true), nullptr);

    // Loading again adds a second set; nothing is replaced.
    const size_t before = env->getChildren().size();
    ASSERT_TRUE(load(env, fixtures::guiFile(root)));
    EXPECT_EQ(env->getChildren().size(), 2 * before);

    // With a parent, the file's root is not applied and its elements go under the root.
    env->setSkin(env->createSkin(EGST_BURNING_SKIN));
    env->getSkin()->drop();
    IGUIElement* holder = env->addGUIElement("image");
    ASSERT_TRUE(load(env, fixtures::guiFile(root), "tree.xml", holder));
    EXPECT_EQ(env->getSkin()->getType(), EGST_BURNING_SKIN);
    EXPECT_TRUE(holder->getChildren().empty());

    // A bare "element" at the top goes under the given parent.
    GuiElement lone("staticText");
    lone.attr("int", "Id", "8");
    ASSERT_TRUE(load(env, fixtures::guiFile(lone), "lone.xml", holder));
    // Fatal, because the next line dereferences the first child.
    ASSERT_EQ(holder->getChildren().size(), 1u);
    EXPECT_EQ((*holder->getChildren().begin())->getID(), 8);
}

TEST_F(GUIFiles, WithoutASkinNoRootIsWritten)
{
    // The environment starts with a skin, so it has to be taken away before saving.
    env->setSkin(nullptr);
    env->addStaticText(L"t", recti(0, 0, 10, 10), false, true, nullptr, 3);
    const std::string text = utf32leToUtf8(save(env));
    EXPECT_EQ(text.find("zoz_gui"), std::string::npos);
    EXPECT_NE(text.find("<element type=\"staticText\">"), std::string::npos);

    CGUIEnvironment* e = new CGUIEnvironment(fs, driver, nullptr);
    // A file without a root still loads, and its elements land directly under the environment.
    ASSERT_TRUE(load(e, save(env)));
    ASSERT_NE(e->getElementFromId(3), nullptr);
    EXPECT_EQ(e->getElementFromId(3)->getParent(), static_cast<IGUIElement*>(e));
    e->drop();
}

TEST_F(GUIFiles, DeepNestingIsBounded)
{
    // Far deeper than the bound: the excess is skipped, the stack stays flat.
    const u32 depth = 3000;
    std::string xml = "<zoz_gui>";
    for (u32 i = 0; i < depth; ++i)
        xml += "<element type=\"staticText\"><attributes><int name=\"Id\" value=\"" + std::to_string(i) +
            "\"/></attributes>";
    for (u32 i = 0; i < depth; ++i)
        xml += "</element>";
    // Follows the deep part as its sibling, to show that skipping ends at the matching close tag
    // and reading resumes in the right place.
    xml += "<element type=\"image\"><attributes><int name=\"Id\" value=\"-5\"/></attributes></element></zoz_gui>";
    ASSERT_TRUE(load(env, xml));

    u32 levels = 0;
    IGUIElement* e = env;
    // Descends through first children only. The image comes after the outermost text, so it does
    // not disturb the count.
    while (!e->getChildren().empty() && (*e->getChildren().begin())->getType() == EGUIET_STATIC_TEXT) {
        e = *e->getChildren().begin();
        ++levels;
    }
    // The nested texts get one level fewer than the bound: a bound of 10 would give 9.
    EXPECT_EQ(levels, CGUIEnvironment::MaxGUIFileDepth - 1);
    EXPECT_NE(env->getElementFromId(-5), nullptr) << "what follows the deep part still loads";
    EXPECT_TRUE(logged("GUI file nests its elements too deeply, skipped a part"));
}

TEST_F(GUIFiles, FailuresAreReported)
{
    EXPECT_FALSE(env->loadGUI("no/such/file.xml"));
    EXPECT_TRUE(logged("Unable to open gui file|no/such/file.xml"));
    // The cast picks the overload taking a file; a bare nullptr would fit the file name overload
    // as well.
    EXPECT_FALSE(env->loadGUI((io::IReadFile*)nullptr));
    EXPECT_TRUE(logged("Unable to open GUI file"));
    EXPECT_FALSE(env->saveGUI((io::IWriteFile*)nullptr));

    // Without a file system nothing can be read or written.
    CGUIEnvironment* bare = new CGUIEnvironment(nullptr, driver, nullptr);
    EXPECT_FALSE(bare->saveGUI("x.xml"));
    EXPECT_FALSE(bare->loadGUI("x.xml"));
    bare->drop();
}

TEST_F(GUIFiles, EveryWidgetRoundTrips)
{
    video::ITexture* tex = texture("tex.png");
    IGUIButton* button = env->addButton(recti(10, 10, 90, 40), nullptr, 1, L"Start", L"Begins the game");
    button->setIsPushButton(true);
    button->setPressed(true);
    button->setImage(tex, recti(0, 0, 4, 4));
    env->addCheckBox(true, recti(10, 50, 120, 70), nullptr, 2, L"Sound \u266a");
    IGUIScrollBar* bar = env->addScrollBar(true, recti(10, 80, 200, 94), nullptr, 3);
    // The position must lie within the range, so the maximum is set first.
    bar->setMax(40);
    bar->setPos(12);
    bar->setLargeStep(7);
    IGUIListBox* list = env->addListBox(recti(220, 10, 320, 110), nullptr, 4, true);
    list->addItem(L"\u00e9t\u00e9");
    list->addItem(L"winter");
    list->setItemOverrideColor(1, EGUI_LBC_TEXT_HIGHLIGHT, video::SColor(0xFF102030));
    IGUIWindow* window = env->addWindow(recti(100, 120, 300, 220), false, L"Options", nullptr, 5);
    env->addCheckBox(false, recti(10, 30, 100, 50), window, 6, L"Vibrate");
    env->addMessageBox(L"Quit", L"Leave the game?", false, 4 | 8, nullptr, 7);
    IGUIEditBox* edit = env->addEditBox(L"Naïve", recti(10, 230, 200, 260), true, window, 9);
    edit->setMax(12);
    edit->setPasswordBox(true, L'•');
    edit->setTextAlignment(EGUIA_CENTER, EGUIA_LOWERRIGHT);
    IGUISpinBox* spin = env->addSpinBox(L"4", recti(330, 10, 420, 30), nullptr, 10);
    spin->setRange(-1.f, 9.5f);
    spin->setStepSize(0.5f);
    spin->setDecimalPlaces(1);
    IGUIComboBox* combo = env->addComboBox(recti(330, 40, 420, 60), nullptr, 11);
    combo->addItem(L"easy");
    combo->addItem(L"härd");
    combo->setSelected(1);
    IGUIContextMenu* menuBar = env->addMenu(nullptr, 12);
    // The last argument but one, or the last here, asks for a submenu; getSubMenu(0) below relies
    // on it.
    menuBar->addItem(L"Game", 100, true, true);
    menuBar->addItem(L"Help", 101, false);
    menuBar->getSubMenu(0)->addItem(L"New", 110, true, false, true);
    menuBar->getSubMenu(0)->addSeparator();
    menuBar->getSubMenu(0)->addItem(L"Schließen", 111);
    IGUIContextMenu* popup = env->addContextMenu(recti(300, 200, 310, 210), window, 13);
    popup->addItem(L"Copy", 1);
    env->addToolBar(nullptr, 14);
    IGUITabControl* tabs = env->addTabControl(recti(10, 240, 300, 310), nullptr, true, false, 15);
    tabs->addTab(L"Video", 16);
    IGUITab* audio = tabs->addTab(L"Audio", 17);
    audio->setDrawBackground(true);
    audio->setBackgroundColor(video::SColor(0xFF203040));
    env->addCheckBox(true, recti(5, 5, 80, 20), audio, 18, L"Music");
    // Index 1 is the Audio tab, not the first one, so the active tab has to come from the file.
    tabs->setActiveTab(1);
    tabs->setTabVerticalAlignment(EGUIA_LOWERRIGHT);
    env->addMeshViewer(recti(400, 250, 470, 310), nullptr, 19, L"Model");
    IGUITable* table = env->addTable(recti(200, 200, 400, 300), nullptr, 20, true);
    table->addColumn(L"Joüeur");
    table->addColumn(L"得点");
    // Columns and the row must exist before a cell's text is set; cells are addressed by row, then
    // column.
    table->addRow(0);
    table->setCellText(0, 0, L"Léa", video::SColor(0xFF336699));
    table->setCellText(0, 1, L"42");
    table->setColumnOrdering(1, EGCO_DESCENDING);

    const std::string bytes = save(env);
    CGUIEnvironment* copy = new CGUIEnvironment(fs, driver, nullptr);
    ASSERT_TRUE(load(copy, bytes));
    expectSameTree(env, copy);
    copy->drop();

    // A modal dialog is written without its screen and comes back in its place.
    env->clear();
    env->addMessageBox(L"Quit", L"Leave the game?", true, 1, nullptr, 8);
    const std::string modal = utf32leToUtf8(save(env));
    EXPECT_EQ(modal.find("modalScreen"), std::string::npos);
    copy = new CGUIEnvironment(fs, driver, nullptr);
    ASSERT_TRUE(load(copy, save(env)));
    IGUIElement* box = copy->getElementFromId(8, true);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->getType(), EGUIET_MESSAGE_BOX);
    // The message box sits directly under the environment, because its screen was left out when
    // saving.
    EXPECT_EQ(box->getParent(), static_cast<IGUIElement*>(copy));
    copy->drop();

    // The dialogs come back modal, each in a screen of its own.
    env->clear();
    env->addFileOpenDialog(L"Open", true, nullptr, 21);
    // Opened without being modal, yet it is expected inside a modal screen after loading, just
    // like the file dialog.
    env->addColorSelectDialog(L"Colour", false, nullptr, 22);
    copy = new CGUIEnvironment(fs, driver, nullptr);
    ASSERT_TRUE(load(copy, save(env)));
    const struct {
        s32 id;
        EGUI_ELEMENT_TYPE type;
        const wchar_t* title;
    } dialogs[] = {{21, EGUIET_FILE_OPEN_DIALOG, L"Open"}, {22, EGUIET_COLOR_SELECT_DIALOG, L"Colour"}};
    for (const auto& d : dialogs) {
        IGUIElement* dialog = copy->getElementFromId(d.id, true);
        ASSERT_NE(dialog, nullptr) << d.id;
        EXPECT_EQ(dialog->getType(), d.type);
        // Wrapped in a wstring so that the characters are compared and not the two pointers.
        EXPECT_EQ(std::wstring(dialog->getText()), d.title);
        EXPECT_EQ(dialog->getParent()->getType(), EGUIET_MODAL_SCREEN);
    }
    copy->drop();
}
