#pragma once

// The GUI's central object: the root of the element tree, the keyboard focus
// and the hovered element, the skin, fonts, sprite banks and element
// factories, the creation of elements and the GUI files.

#include "IAttributeExchangingObject.h"
#include "IEventReceiver.h"
#include "IGUISkin.h"
#include "position2d.h"
#include "rect.h"
#include "zozXML.h"

namespace zoz {

class IOSOperator;

namespace io {
class IFileSystem;
class IReadFile;
class IWriteFile;
}
namespace io {
class IXMLWriter;
}
namespace video {
class IVideoDriver;
class ITexture;
}
namespace gui {

class IGUIButton;
class IGUIColorSelectDialog;
class IGUIFileOpenDialog;
class IGUICheckBox;
class IGUIComboBox;
class IGUIContextMenu;
class IGUIEditBox;
class IGUIElement;
class IGUIElementFactory;
class IGUIFont;
class IGUIImage;
class IGUIInOutFader;
class IGUIListBox;
class IGUIMeshViewer;
class IGUIScrollBar;
class IGUISpinBox;
class IGUISpriteBank;
class IGUIStaticText;
class IGUITab;
class IGUITabControl;
class IGUITable;
class IGUIToolBar;
class IGUIWindow;

class IGUIEnvironment : public virtual io::IAttributeExchangingObject {
public:
    virtual ~IGUIEnvironment() {}

    /// Fits the root to the 2D screen, draws the tree back to front and
    /// runs the post-render step (tool tips) with the frame's time.
    virtual void drawAll() = 0;

    /// Moves the keyboard focus (null or the root removes it); false when
    /// the element is already focused or the old or new owner refuses.
    virtual bool setFocus(IGUIElement* element) = 0;
    virtual IGUIElement* getFocus() const = 0;
    /// Takes the focus from `element` when it holds it; false when it refuses.
    virtual bool removeFocus(IGUIElement* element) = 0;
    virtual bool hasFocus(IGUIElement* element) const = 0;

    /// The driver everything is drawn with (not counted for the caller).
    virtual video::IVideoDriver* getVideoDriver() const = 0;
    /// The file system that names are looked up in (not counted for the caller).
    virtual io::IFileSystem* getFileSystem() const = 0;
    /// The clipboard service (not counted for the caller; may be null).
    virtual IOSOperator* getOSOperator() const = 0;

    /// Takes the focus and the hover away and removes every element.
    virtual void clear() = 0;

    /// Offers a pointer or key event to the elements; true when absorbed.
    virtual bool postEventFromUser(const SEvent& event) = 0;

    /// The receiver to which GUI events reaching the root are reported (not
    /// counted; may be null).
    virtual void setUserEventReceiver(IEventReceiver* evr) = 0;

    virtual IGUISkin* getSkin() const = 0;
    /// Makes the skin current (the environment keeps a reference).
    virtual void setSkin(IGUISkin* skin) = 0;
    /// A new skin of that look holding the built-in font; the caller owns
    /// the reference and the skin is not made current.
    virtual IGUISkin* createSkin(EGUI_SKIN_TYPE type) = 0;

    /// The font of that file, loaded on first request (an XML description
    /// or a marker-pixel image); null when it cannot be loaded. The
    /// environment keeps the font.
    virtual IGUIFont* getFont(const c8* filename) = 0;
    /// TrueType fonts are not supported: null.
    virtual IGUIFont* getTTFont(const c8* filename, u32 fontsize) = 0;
    virtual IGUIFont* getTTFont(io::IReadFile* file, u32 fontsize) = 0;
    /// TrueType fonts are not supported: true, nothing changes.
    virtual bool removeTTFont(const c8* filename, u32 fontsize) = 0;
    virtual bool removeTTFont(io::IReadFile* file, u32 fontsize) = 0;
    virtual bool removeTTFontFace(const c8* filename) = 0;
    virtual bool removeTTFontFace(io::IReadFile* file) = 0;
    /// The font the environment was built with, or null.
    virtual IGUIFont* getBuiltInFont() = 0;

    /// The sprite bank registered under the lower-cased name, or null.
    virtual IGUISpriteBank* getSpriteBank(const c8* filename) = 0;
    /// Registers a new empty sprite bank under the name as passed; null when
    /// the name is taken. The environment keeps the only reference.
    virtual IGUISpriteBank* addEmptySpriteBank(const c8* filename) = 0;

    /// The root of the element tree: the environment itself.
    virtual IGUIElement* getRootGUIElement() = 0;

    // Creation operations: the element joins `parent` (the root when null)
    // as its front-most child and the returned pointer is borrowed.

    /// A plain button with the caption and tool tip when given.
    virtual IGUIButton* addButton(const core::rect<s32>& rectangle, IGUIElement* parent = nullptr, s32 id = -1,
                                  const wchar_t* text = nullptr, const wchar_t* tooltiptext = nullptr) = 0;
    /// A window with the title when given; a modal one is put under a new
    /// modal screen.
    virtual IGUIWindow* addWindow(const core::rect<s32>& rectangle, bool modal = false, const wchar_t* text = nullptr,
                                  IGUIElement* parent = nullptr, s32 id = -1) = 0;
    /// An invisible element over the parent that keeps input and focus on
    /// its children.
    virtual IGUIElement* addModalScreen(IGUIElement* parent) = 0;
    /// A message box of the skin's size centred in the parent, with the
    /// answer buttons of `flags` (1 OK, 2 Cancel, 4 Yes, 8 No); null without
    /// a skin.
    virtual IGUIWindow* addMessageBox(const wchar_t* caption, const wchar_t* text = nullptr, bool modal = true,
                                      s32 flags = 1, IGUIElement* parent = nullptr, s32 id = -1) = 0;
    virtual IGUIScrollBar* addScrollBar(bool horizontal, const core::rect<s32>& rectangle,
                                        IGUIElement* parent = nullptr, s32 id = -1) = 0;

    /// An image at `pos` of the texture's original size (0 x 0 without one).
    virtual IGUIImage* addImage(video::ITexture* image, core::position2d<s32> pos, bool useAlphaChannel = true,
                                IGUIElement* parent = nullptr, s32 id = -1, const wchar_t* text = nullptr) = 0;
    /// An empty image over the rectangle.
    virtual IGUIImage* addImage(const core::rect<s32>& rectangle, IGUIElement* parent = nullptr, s32 id = -1,
                                const wchar_t* text = nullptr) = 0;
    virtual IGUICheckBox* addCheckBox(bool checked, const core::rect<s32>& rectangle, IGUIElement* parent = nullptr,
                                      s32 id = -1, const wchar_t* text = nullptr) = 0;
    /// A list box with the skin's sprite bank (or the built-in font's) for
    /// its icons.
    virtual IGUIListBox* addListBox(const core::rect<s32>& rectangle, IGUIElement* parent = nullptr, s32 id = -1,
                                    bool drawBackground = false) = 0;
    /// A text-entry field holding `text`, with a sunken border when `border`.
    virtual IGUIEditBox* addEditBox(const wchar_t* text, const core::rect<s32>& rectangle, bool border = true,
                                    IGUIElement* parent = nullptr, s32 id = -1) = 0;
    /// A number field showing `text` as given.
    virtual IGUISpinBox* addSpinBox(const wchar_t* text, const core::rect<s32>& rectangle,
                                    IGUIElement* parent = nullptr, s32 id = -1) = 0;
    /// A combo box without items.
    virtual IGUIComboBox* addComboBox(const core::rect<s32>& rectangle, IGUIElement* parent = nullptr,
                                      s32 id = -1) = 0;
    /// A pop-up menu that takes the focus and removes itself when it loses it.
    virtual IGUIContextMenu* addContextMenu(const core::rect<s32>& rectangle, IGUIElement* parent = nullptr,
                                            s32 id = -1) = 0;
    /// A menu bar along the top of the parent, as wide as the parent.
    virtual IGUIContextMenu* addMenu(IGUIElement* parent = nullptr, s32 id = -1) = 0;
    /// A tool bar across the top of the parent, under a menu bar there.
    virtual IGUIToolBar* addToolBar(IGUIElement* parent = nullptr, s32 id = -1) = 0;
    /// A tab control without tabs; its tabs are added through it.
    virtual IGUITabControl* addTabControl(const core::rect<s32>& rectangle, IGUIElement* parent = nullptr,
                                          bool fillbackground = false, bool border = true, s32 id = -1) = 0;
    /// A tab page that no tab control lists.
    virtual IGUITab* addTab(const core::rect<s32>& rectangle, IGUIElement* parent = nullptr, s32 id = -1) = 0;
    /// A file-open dialog centred in the parent, listing the working
    /// directory; a modal one is put under a new modal screen.
    virtual IGUIFileOpenDialog* addFileOpenDialog(const wchar_t* title = nullptr, bool modal = true,
                                                  IGUIElement* parent = nullptr, s32 id = -1) = 0;
    /// A colour-select dialog centred in the parent; a modal one is put
    /// under a new modal screen.
    virtual IGUIColorSelectDialog* addColorSelectDialog(const wchar_t* title = nullptr, bool modal = true,
                                                        IGUIElement* parent = nullptr, s32 id = -1) = 0;
    /// A table without columns or rows.
    virtual IGUITable* addTable(const core::rect<s32>& rectangle, IGUIElement* parent = nullptr, s32 id = -1,
                                bool drawBackground = false) = 0;
    /// A framed viewer of an animated mesh; `text` is stored, not shown.
    virtual IGUIMeshViewer* addMeshViewer(const core::rect<s32>& rectangle, IGUIElement* parent = nullptr, s32 id = -1,
                                          const wchar_t* text = nullptr) = 0;
    virtual IGUIStaticText* addStaticText(const wchar_t* text, const core::rect<s32>& rectangle, bool border = false,
                                          bool wordWrap = true, IGUIElement* parent = nullptr, s32 id = -1,
                                          bool fillBackground = false) = 0;
    /// A fader over the rectangle, or over the whole screen when it is null.
    virtual IGUIInOutFader* addInOutFader(const core::rect<s32>* rectangle = nullptr, IGUIElement* parent = nullptr,
                                          s32 id = -1) = 0;

    /// Factory 0, the one that knows the toolkit's own elements.
    virtual IGUIElementFactory* getDefaultGUIElementFactory() const = 0;
    /// Appends a factory (the environment keeps a reference); null is ignored.
    virtual void registerGUIElementFactory(IGUIElementFactory* factoryToAdd) = 0;
    virtual u32 getRegisteredGUIElementFactoryCount() const = 0;
    /// Null for an index out of range.
    virtual IGUIElementFactory* getGUIElementFactory(u32 index) const = 0;
    /// The element the first factory that knows the name creates under
    /// `parent` (the root when null); null when none does.
    virtual IGUIElement* addGUIElement(const c8* elementName, IGUIElement* parent = nullptr) = 0;

    /// Writes the tree below `start` (the whole tree and the skin when null)
    /// as a GUI file.
    virtual bool saveGUI(const c8* filename, IGUIElement* start = nullptr) = 0;
    virtual bool saveGUI(io::IWriteFile* file, IGUIElement* start = nullptr) = 0;
    /// Creates the elements of a GUI file under `parent` (the root when
    /// null); texture names in it are taken relative to the file.
    virtual bool loadGUI(const c8* filename, IGUIElement* parent = nullptr) = 0;
    virtual bool loadGUI(io::IReadFile* file, IGUIElement* parent = nullptr) = 0;
    /// Writes one element with its attributes and, nested, its children
    /// that are not sub-elements.
    virtual void writeGUIElement(io::IXMLWriter* writer, IGUIElement* node) = 0;
    /// Reads the element the reader stands on, with its nested elements.
    virtual void readGUIElement(io::IXMLReader* reader, IGUIElement* node) = 0;
};

} // namespace gui
} // namespace zoz
