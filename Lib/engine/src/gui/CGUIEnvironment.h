#pragma once

#include "IGUIElement.h"
#include "IGUIEnvironment.h"
#include "zozArray.h"
#include "zozString.h"

namespace zoz {

class IOSOperator;

namespace io {
class IFileSystem;
}
namespace video {
class IVideoDriver;
}

namespace gui {

class IGUIStaticText;

/// The environment is also the root element of its tree.
class CGUIEnvironment : public IGUIElement, public IGUIEnvironment {
public:
    /// Keeps a reference to each of the three (any may be null), registers
    /// the default element factory, loads the built-in font and makes a
    /// metallic skin current.
    CGUIEnvironment(io::IFileSystem* fs, video::IVideoDriver* driver, IOSOperator* op);
    ~CGUIEnvironment() override;

    void drawAll() override;

    bool setFocus(IGUIElement* element) override;
    IGUIElement* getFocus() const override { return Focus; }
    bool removeFocus(IGUIElement* element) override;
    bool hasFocus(IGUIElement* element) const override { return element == Focus; }

    video::IVideoDriver* getVideoDriver() const override { return Driver; }
    io::IFileSystem* getFileSystem() const override { return FileSystem; }
    IOSOperator* getOSOperator() const override { return Operator; }

    void clear() override;
    bool postEventFromUser(const SEvent& event) override;
    void setUserEventReceiver(IEventReceiver* evr) override { UserReceiver = evr; }

    IGUISkin* getSkin() const override { return CurrentSkin; }
    void setSkin(IGUISkin* skin) override;
    IGUISkin* createSkin(EGUI_SKIN_TYPE type) override;

    IGUIFont* getFont(const c8* filename) override;
    IGUIFont* getTTFont(const c8*, u32) override { return nullptr; }
    IGUIFont* getTTFont(io::IReadFile*, u32) override { return nullptr; }
    bool removeTTFont(const c8*, u32) override { return true; }
    bool removeTTFont(io::IReadFile*, u32) override { return true; }
    bool removeTTFontFace(const c8*) override { return true; }
    bool removeTTFontFace(io::IReadFile*) override { return true; }
    IGUIFont* getBuiltInFont() override;
    IGUISpriteBank* getSpriteBank(const c8* filename) override;
    IGUISpriteBank* addEmptySpriteBank(const c8* filename) override;

    IGUIElement* getRootGUIElement() override { return this; }

    IGUIButton* addButton(const core::rect<s32>& rectangle, IGUIElement* parent = nullptr, s32 id = -1,
                          const wchar_t* text = nullptr, const wchar_t* tooltiptext = nullptr) override;
    IGUIWindow* addWindow(const core::rect<s32>& rectangle, bool modal = false, const wchar_t* text = nullptr,
                          IGUIElement* parent = nullptr, s32 id = -1) override;
    IGUIElement* addModalScreen(IGUIElement* parent) override;
    IGUIWindow* addMessageBox(const wchar_t* caption, const wchar_t* text = nullptr, bool modal = true,
                              s32 flags = 1, IGUIElement* parent = nullptr, s32 id = -1) override;
    IGUIScrollBar* addScrollBar(bool horizontal, const core::rect<s32>& rectangle, IGUIElement* parent = nullptr,
                                s32 id = -1) override;
    IGUIImage* addImage(video::ITexture* image, core::position2d<s32> pos, bool useAlphaChannel = true,
                        IGUIElement* parent = nullptr, s32 id = -1, const wchar_t* text = nullptr) override;
    IGUIImage* addImage(const core::rect<s32>& rectangle, IGUIElement* parent = nullptr, s32 id = -1,
                        const wchar_t* text = nullptr) override;
    IGUICheckBox* addCheckBox(bool checked, const core::rect<s32>& rectangle, IGUIElement* parent = nullptr,
                              s32 id = -1, const wchar_t* text = nullptr) override;
    IGUIEditBox* addEditBox(const wchar_t* text, const core::rect<s32>& rectangle, bool border = true,
                            IGUIElement* parent = nullptr, s32 id = -1) override;
    IGUISpinBox* addSpinBox(const wchar_t* text, const core::rect<s32>& rectangle, IGUIElement* parent = nullptr,
                            s32 id = -1) override;
    IGUIComboBox* addComboBox(const core::rect<s32>& rectangle, IGUIElement* parent = nullptr, s32 id = -1) override;
    IGUIContextMenu* addContextMenu(const core::rect<s32>& rectangle, IGUIElement* parent = nullptr,
                                    s32 id = -1) override;
    IGUIContextMenu* addMenu(IGUIElement* parent = nullptr, s32 id = -1) override;
    IGUIToolBar* addToolBar(IGUIElement* parent = nullptr, s32 id = -1) override;
    IGUITabControl* addTabControl(const core::rect<s32>& rectangle, IGUIElement* parent = nullptr,
                                  bool fillbackground = false, bool border = true, s32 id = -1) override;
    IGUITab* addTab(const core::rect<s32>& rectangle, IGUIElement* parent = nullptr, s32 id = -1) override;
    IGUIFileOpenDialog* addFileOpenDialog(const wchar_t* title = nullptr, bool modal = true,
                                          IGUIElement* parent = nullptr, s32 id = -1) override;
    IGUIColorSelectDialog* addColorSelectDialog(const wchar_t* title = nullptr, bool modal = true,
                                                IGUIElement* parent = nullptr, s32 id = -1) override;
    IGUITable* addTable(const core::rect<s32>& rectangle, IGUIElement* parent = nullptr, s32 id = -1,
                        bool drawBackground = false) override;
    IGUIMeshViewer* addMeshViewer(const core::rect<s32>& rectangle, IGUIElement* parent = nullptr, s32 id = -1,
                                  const wchar_t* text = nullptr) override;
    IGUIListBox* addListBox(const core::rect<s32>& rectangle, IGUIElement* parent = nullptr, s32 id = -1,
                            bool drawBackground = false) override;
    IGUIStaticText* addStaticText(const wchar_t* text, const core::rect<s32>& rectangle, bool border = false,
                                  bool wordWrap = true, IGUIElement* parent = nullptr, s32 id = -1,
                                  bool fillBackground = false) override;
    IGUIInOutFader* addInOutFader(const core::rect<s32>* rectangle = nullptr, IGUIElement* parent = nullptr,
                                  s32 id = -1) override;

    IGUIElementFactory* getDefaultGUIElementFactory() const override { return getGUIElementFactory(0); }
    void registerGUIElementFactory(IGUIElementFactory* factoryToAdd) override;
    u32 getRegisteredGUIElementFactoryCount() const override { return Factories.size(); }
    IGUIElementFactory* getGUIElementFactory(u32 index) const override;
    IGUIElement* addGUIElement(const c8* elementName, IGUIElement* parent = nullptr) override;

    bool saveGUI(const c8* filename, IGUIElement* start = nullptr) override;
    bool saveGUI(io::IWriteFile* file, IGUIElement* start = nullptr) override;
    bool loadGUI(const c8* filename, IGUIElement* parent = nullptr) override;
    bool loadGUI(io::IReadFile* file, IGUIElement* parent = nullptr) override;
    void writeGUIElement(io::IXMLWriter* writer, IGUIElement* node) override;
    void readGUIElement(io::IXMLReader* reader, IGUIElement* node) override;

    /// Elements nested deeper than this in a GUI file are skipped.
    static const u32 MaxGUIFileDepth = 256;

    /// Stores the skin's look and attributes; restores them and sets the
    /// root to the screen's size.
    void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options = 0) const override;
    void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options = 0) override;

    /// GUI events that reach the root go to the user receiver.
    bool OnEvent(const SEvent& event) override;
    /// Launches a due tool tip, then passes the time to the children.
    void OnPostRender(u32 time) override;

    IEventReceiver* getUserEventReceiver() const { return UserReceiver; }

private:
    /// A registered sprite bank; ordered by name for the binary search.
    struct SSpriteBank {
        core::stringc Filename;
        IGUISpriteBank* Bank;
        bool operator<(const SSpriteBank& other) const { return Filename < other.Filename; }
        bool operator==(const SSpriteBank& other) const { return Filename == other.Filename; }
    };

    /// A loaded font; ordered by name for the binary search.
    struct SFont {
        core::stringc Filename;
        IGUIFont* Font;
        bool operator<(const SFont& other) const { return Filename < other.Filename; }
        bool operator==(const SFont& other) const { return Filename == other.Filename; }
    };

    struct SToolTip {
        u32 LastTime;
        u32 LaunchTime;
        IGUIStaticText* Element;
    };

    void loadBuiltInFont();
    /// Unregisters and releases a bank (that of a font that failed to load).
    void removeSpriteBank(IGUISpriteBank* bank);
    /// The screen size as the driver reports it, (0, 0) without a driver.
    core::dimension2d<s32> screenSize() const;
    void updateHoveredElement(core::position2d<s32> mousePos);
    /// The element tab navigation moves the focus to, or null.
    IGUIElement* findNextTabElement(bool reverse, bool group);
    void launchToolTip(u32 time);
    void readGUIElement(io::IXMLReader* reader, IGUIElement* node, u32 depth);
    /// Sends a GUI event of that kind to `caller` and returns its answer.
    static bool sendGUIEvent(IGUIElement* caller, IGUIElement* other, EGUI_EVENT_TYPE type);

    SToolTip ToolTip;
    core::array<IGUIElementFactory*> Factories;
    core::array<SFont> Fonts;
    core::array<SSpriteBank> Banks;
    video::IVideoDriver* Driver;
    IGUIElement* Hovered;
    IGUIElement* Focus;
    core::position2d<s32> LastHoveredMousePos;
    IGUISkin* CurrentSkin;
    io::IFileSystem* FileSystem;
    IEventReceiver* UserReceiver;
    IOSOperator* Operator;
    /// The folder of the GUI file being loaded, with its trailing '/'.
    core::stringc LoadingFolder;
};

} // namespace gui
} // namespace zoz
