#pragma once

// Stand-in: the part of the GUI environment that the device and the game use;
// the GUI toolkit's environment also owns a skin, fonts and a tree of
// elements that it draws and offers events to.

#include "IEventReceiver.h"
#include "IReferenceCounted.h"
#include "rect.h"

namespace zoz {
namespace io {
class IFileSystem;
class IReadFile;
}
namespace video {
class IVideoDriver;
}
namespace gui {

class IGUIElement;
class IGUIFont;
class IGUISpriteBank;
class IGUIStaticText;

class IGUIEnvironment : public virtual IReferenceCounted {
public:
    virtual ~IGUIEnvironment() {}

    /// Draws every visible element.
    virtual void drawAll() = 0;

    /// Offers an input event to the elements; true when absorbed.
    virtual bool postEventFromUser(const SEvent& event) = 0;

    /// The receiver to which GUI events are reported (not counted; may be null).
    virtual void setUserEventReceiver(IEventReceiver* evr) = 0;

    /// Adds a static text element; the environment keeps it, the caller does
    /// not own the returned pointer.
    virtual IGUIStaticText* addStaticText(const wchar_t* text, const core::rect<s32>& rectangle, bool border = false,
                                          bool wordWrap = true, IGUIElement* parent = nullptr, s32 id = -1,
                                          bool fillBackground = false) = 0;

    /// The driver everything is drawn with (not counted for the caller).
    virtual video::IVideoDriver* getVideoDriver() const = 0;
    /// The file system that names are looked up in (not counted for the caller).
    virtual io::IFileSystem* getFileSystem() const = 0;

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
};

} // namespace gui
} // namespace zoz
