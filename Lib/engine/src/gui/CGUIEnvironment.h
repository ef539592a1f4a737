#pragma once

// Stand-in: a GUI environment that keeps its static text elements, its
// fonts, its sprite banks and the user receiver, draws nothing and absorbs no event.
// The GUI toolkit's environment owns a skin, fonts and a tree of elements
// that it draws and offers events to (hovered and focused element, tab
// navigation).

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

class CGUIStaticText;

class CGUIEnvironment : public IGUIEnvironment {
public:
    /// Keeps a reference to each of the three (any may be null).
    CGUIEnvironment(io::IFileSystem* fs, video::IVideoDriver* driver, IOSOperator* op);
    ~CGUIEnvironment() override;

    void drawAll() override;
    bool postEventFromUser(const SEvent& event) override;
    void setUserEventReceiver(IEventReceiver* evr) override;
    IGUIStaticText* addStaticText(const wchar_t* text, const core::rect<s32>& rectangle, bool border = false,
                                  bool wordWrap = true, IGUIElement* parent = nullptr, s32 id = -1,
                                  bool fillBackground = false) override;

    video::IVideoDriver* getVideoDriver() const override { return Driver; }
    io::IFileSystem* getFileSystem() const override { return FileSystem; }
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

    IEventReceiver* getUserEventReceiver() const { return UserReceiver; }
    IOSOperator* getOSOperator() const { return Operator; }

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

    void loadBuiltInFont();
    /// Unregisters and releases a bank (that of a font that failed to load).
    void removeSpriteBank(IGUISpriteBank* bank);

    io::IFileSystem* FileSystem;
    video::IVideoDriver* Driver;
    IOSOperator* Operator;
    IEventReceiver* UserReceiver;
    core::array<CGUIStaticText*> Texts;
    core::array<SSpriteBank> Banks;
    core::array<SFont> Fonts;
};

} // namespace gui
} // namespace zoz
