// GUI files: the bytes are loaded as a GUI file into an environment, then the
// tree that came of it is drawn, saved and loaded once more.

#include "FuzzTarget.h"

#include "CFileSystem.h"
#include "CGUIEnvironment.h"
#include "CNullDriver.h"
#include "GuiFileWriter.h"
#include "IReadFile.h"
#include "IWriteFile.h"

using namespace zoz;

namespace {

// Takes a GUI file through a full round trip: load, draw, save into memory, then load the saved
// bytes into a second environment. MemoryWriteFile is the link between the halves, collecting what
// saveGUI writes in a string that the second load reads from. Both environments share one file
// system and one driver, made anew for each input so that no state passes from one run to the
// next. The seeds are built as trees of elements and turned into files: ordinary widgets, widgets
// whose counts don't match their contents, numbers at the edges of their ranges, and one deep
// chain.
class MemoryWriteFile : public io::IWriteFile {
public:
    s32 write(const void* buffer, u32 size) override
    {
        Data.append(static_cast<const char*>(buffer), size);
        // Reports the whole size as written, so the writer doesn't see a short write.
        return (s32)size;
    }
    // Seeks are refused, which keeps the file append-only; getPos can therefore be the length of
    // the data.
    bool seek(long, bool) override { return false; }
    long getPos() const override { return (long)Data.size(); }
    const c8* getFileName() const override { return "saved.xml"; }
    std::string Data;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    io::IFileSystem* fs = new io::CFileSystem();
    // The driver has no file system: texture names in the file find nothing.
    video::IVideoDriver* driver = video::createNullDriver(nullptr, core::dimension2d<s32>(480, 320));
    gui::CGUIEnvironment* env = new gui::CGUIEnvironment(fs, driver, nullptr);

    // The bytes belong to the caller and are const; the cast is there only to fit the parameter,
    // so nothing may write through it.
    io::IReadFile* file = io::createMemoryReadFile(const_cast<uint8_t*>(data), long(size), "ui/fuzz.xml", false);
    // The result isn't looked at: drawing and saving go ahead with whatever tree the load left,
    // even a partial or empty one.
    env->loadGUI(file);
    file->drop();
    env->drawAll();

    MemoryWriteFile* saved = new MemoryWriteFile();
    env->saveGUI(saved);
    gui::CGUIEnvironment* copy = new gui::CGUIEnvironment(fs, driver, nullptr);
    // The reader is given a pointer into saved->Data, so saved is released after the reader, and
    // nothing may be written to it in between.
    file = io::createMemoryReadFile((void*)saved->Data.data(), long(saved->Data.size()), "saved.xml", false);
    copy->loadGUI(file);
    file->drop();
    saved->drop();

    // Released in reverse order of creation: the environments were built on the driver and the
    // file system, so they go first.
    copy->drop();
    env->drop();
    driver->drop();
    fs->drop();
    return 0;
}

std::vector<std::string> ThorskFuzzSeeds()
{
    std::vector<std::string> seeds;

    fixtures::GuiElement root;
    root.attr("enum", "Skin", "burning").attr("color", "Window", "ff102030").attr("int", "TextDistanceX", "4");
    // child() gives back the new element, so the attributes chained after it belong to that child
    // and not to the root.
    fixtures::GuiElement& text = root.child("staticText");
    text.attr("int", "Id", "1")
        .attr("string", "Caption", "debug text that wraps over several lines")
        .attr("rect", "Rect", "370, 70, 480, 320")
        .attr("bool", "WordWrap", "true")
        .attr("bool", "Border", "true")
        .attr("enum", "HTextAlign", "center")
        .attr("enum", "VTextAlign", "lowerRight");
    text.child("image").attr("texture", "Texture", "tex.png").attr("bool", "ScaleImage", "true");
    root.child("inOutFader").attr("rect", "Rect", "0, 0, 480, 320").attr("color", "FullColor", "ff000000");
    // The pressed rectangle runs from 4, 4 back to 0, 0, so its corners are the wrong way round.
    root.child("button")
        .attr("bool", "PushButton", "true")
        .attr("bool", "Pressed", "true")
        .attr("texture", "Image", "tex.png")
        .attr("rect", "ImageRect", "0, 0, 8, 8")
        .attr("rect", "PressedImageRect", "4, 4, 0, 0");
    root.child("checkBox").attr("bool", "Checked", "true");
    // The maximum is below zero and the value lies above it.
    root.child("scrollBar").attr("bool", "Horizontal", "true").attr("int", "Max", "-3").attr("int", "Value", "7");
    // Three items are announced but texts exist only for 0 and 1, so the last has to be read
    // without any entry of its own.
    root.child("listBox")
        .attr("int", "ItemCount", "3")
        .attr("string", "text0", "first")
        .attr("bool", "UseColIconHl0", "true")
        .attr("color", "ColIconHl0", "ff112233")
        .attr("string", "text1", "second");
    fixtures::GuiElement& window = root.child("window");
    window.attr("rect", "Rect", "10, 10, 200, 120").attr("string", "Caption", "Options");
    window.child("checkBox").attr("rect", "Rect", "5, 30, 100, 50");
    // The message box hangs below the modal screen, not beside it, and its attributes follow from
    // the second child() call.
    root.child("modalScreen")
        .child("messageBox")
        .attr("bool", "OkayButton", "true")
        .attr("bool", "NoButton", "true")
        .attr("string", "MessageText", "Quit?");
    // A type that is not in the list of type names further down, with an ordinary element inside
    // it.
    fixtures::GuiElement& unknown = root.child("gauge");
    unknown.child("staticText");
    root.child("x").hasType = false;
    seeds.push_back(fixtures::guiFile(root));
    // The same tree with four bytes to a character, so only the decoding differs from the seed
    // before.
    seeds.push_back(fixtures::guiFile(root, fixtures::XmlEncoding::Utf32LE));

    // The rest of the widgets, with counts and numbers a file could lie about.
    fixtures::GuiElement widgets;
    // The caption has four letters, one more than MaxChars allows.
    widgets.child("editBox")
        .attr("string", "Caption", "name")
        .attr("int", "MaxChars", "3")
        .attr("bool", "MultiLine", "true")
        .attr("bool", "PasswordBox", "true")
        .attr("string", "PasswordChar", "");
    // The caption is a number in exponent form, 150, paired with the largest signed 32-bit count
    // of decimals.
    widgets.child("spinBox").attr("string", "Caption", "1.5e2").attr("int", "DecimalPlaces", "2147483647");
    // Two billion items are announced, one is described, and the selection points at index 5.
    widgets.child("comboBox")
        .attr("int", "ItemCount", "2000000000")
        .attr("string", "Item0Text", "one")
        .attr("int", "Selected", "5");
    fixtures::GuiElement& menu = widgets.child("menu");
    menu.attr("int", "ItemCount", "2")
        .attr("bool", "IsSeparator0", "false")
        .attr("string", "Text0", "File")
        .attr("bool", "IsSeparator1", "true");
    // ParentItem 0 is the "File" entry above. The one item this submenu announces has no text.
    menu.child("contextMenu").attr("int", "ParentItem", "0").attr("int", "ItemCount", "1").attr(
        "bool", "IsSeparator0", "false");
    // No item has the index -9, so this submenu names a parent that doesn't exist.
    menu.child("contextMenu").attr("int", "ParentItem", "-9");
    widgets.child("toolBar");
    fixtures::GuiElement& tabs = widgets.child("tabControl");
    // Three tabs follow, with indices 0 to 2, so an active tab of 3 is one past the last.
    tabs.attr("int", "TabHeight", "-5").attr("int", "ActiveTab", "3");
    // The tab numbers are a billion, -4 and 0: out of sequence, and the first far beyond the
    // number of tabs.
    tabs.child("tab").attr("int", "TabNumber", "1000000000").attr("bool", "Visible", "true");
    tabs.child("tab").attr("int", "TabNumber", "-4");
    tabs.child("tab").attr("int", "TabNumber", "0");
    widgets.child("meshViewer").attr("string", "Caption", "model");
    widgets.child("colorSelectDialog").attr("string", "Caption", "Colour");
    widgets.child("fileOpenDialog").attr("rect", "Rect", "-5, -5, 10, 10");
    // Three columns are announced and two described, one with a negative width and one with the
    // largest. Two billion rows are announced, but only row 0 has cells.
    widgets.child("table")
        .attr("int", "ColumnCount", "3")
        .attr("string", "Column0name", "Name")
        .attr("int", "Column0width", "-7")
        .attr("enum", "Column0OrderingMode", "ascend_descend")
        .attr("string", "Column1name", "Score")
        .attr("int", "Column1width", "2147483647")
        .attr("int", "RowCount", "2000000000")
        .attr("string", "Row0cell0text", "a very long cell text that is cut")
        .attr("color", "Row0cell0color", "ff00ff00")
        .attr("string", "Row0cell1text", "7")
        .attr("int", "CellWidthPadding", "-2147483647")
        .attr("int", "CellHeightPadding", "2147483647")
        .attr("enum", "CurrentOrdering", "descending");
    seeds.push_back(fixtures::guiFile(widgets));

    // Every number a widget or the skin reads, at the edges of its range and
    // beyond, on every type of element, under a skin with the same sizes.
    const char* const typeNames[] = {"button",     "checkBox",      "comboBox",   "contextMenu", "menu",
                                     "editBox",    "fileOpenDialog", "colorSelectDialog", "inOutFader",
                                     "image",      "listBox",       "meshViewer", "messageBox",  "modalScreen",
                                     "scrollBar",  "spinBox",       "staticText", "tab",         "tabControl",
                                     "table",      "toolBar",       "window"};
    // Each element gets all of these keys, whether or not its type reads them, so a key added here
    // is tried on every type in the list.
    const char* const intKeys[] = {"ActiveTab", "CellHeightPadding", "CellWidthPadding", "ColumnCount",
                                   "DecimalPlaces", "DrawFlags", "ItemCount", "LargeStep", "Max", "MaxChars",
                                   "ParentItem", "RowCount", "Selected", "SmallStep", "TabHeight", "TabNumber",
                                   "TabOrder", "Value", "Column0width", "CommandID0", "Checked0"};
    // "Max" is among the integer keys as well, so an element carries it twice, first as an int and
    // then as a float.
    const char* const floatKeys[] = {"Max", "Min", "Step"};
    const char* const skinSizes[] = {"ScrollBarSize", "MenuHeight", "WindowButtonWidth", "CheckBoxWidth",
                                     "MessageBoxWidth", "MessageBoxHeight", "ButtonWidth", "ButtonHeight",
                                     "TextDistanceX", "TextDistanceY", "windowClose", "checkBoxChecked"};
    // Each pair is the same kind of edge written for an integer and for a float. 1e-45 rounds to
    // the smallest positive float, 3.4e38 is just below the largest and 1e99 is beyond it;
    // 4294967296 is 2 to the power of 32, one more than 32 bits can hold.
    const struct {
        const char* integer;
        const char* real;
    } extremes[] = {{"0", "0"}, {"1", "1e-45"}, {"2147483647", "3.4e38"}, {"-2147483648", "-3.4e38"},
                    {"4294967296", "1e99"}};
    for (const auto& x : extremes) {
        const std::string i(x.integer);
        const std::string rect = i + ", " + i + ", " + i + ", " + i;
        fixtures::GuiElement skinned;
        skinned.attr("enum", "Skin", "windowsClassic");
        for (const char* size : skinSizes)
            skinned.attr("int", size, i);
        // The element that receives the next child. Everything up to tabControl hangs off the
        // root; table, toolBar and window then go inside tabControl.
        fixtures::GuiElement* parent = &skinned;
        for (const char* type : typeNames) {
            fixtures::GuiElement& e = parent->child(type);
            // Only the negative pair gets the full-range rectangle, whose width of 2147483647 +
            // 2147483648 = 4294967295 doesn't fit a signed 32-bit number. The others use four
            // equal numbers, which makes a rectangle of no width or height.
            e.attr("rect", "Rect", i[0] == '-' ? "-2147483648, -2147483648, 2147483647, 2147483647" : rect)
                .attr("position", "MinSize", i + ", " + i)
                .attr("position", "MaxSize", i + ", " + i)
                .attr("rect", "ImageRect", rect)
                .attr("position", "Position", i + ", " + i)
                .attr("bool", "Visible", "true")
                .attr("enum", "LeftAlign", "scale")
                .attr("enum", "BottomAlign", "lowerRight")
                .attr("string", "Caption", "a\r\nb")
                .attr("bool", "MultiLine", "true")
                .attr("bool", "WordWrap", "true")
                .attr("string", "text0", "item")
                .attr("string", "Text0", "item")
                .attr("string", "Column0name", "c");
            for (const char* key : intKeys)
                e.attr("int", key, i);
            for (const char* key : floatKeys)
                e.attr("float", key, x.real);
            // Windows and tabs hold the next element, so sizes add up.
            if (std::string(type) == "window" || std::string(type) == "tabControl")
                parent = &e;
        }
        seeds.push_back(fixtures::guiFile(skinned));
    }

    fixtures::GuiElement deep("staticText");
    // Steps down one level for each new child, so the result is a single chain of 21 elements,
    // static texts and images in turn, with an image at the bottom.
    fixtures::GuiElement* level = &deep;
    for (int i = 0; i < 20; ++i)
        level = &level->child(i % 2 ? "image" : "staticText");
    seeds.push_back(fixtures::guiFile(deep, fixtures::XmlEncoding::Utf16LE));
    return seeds;
}
