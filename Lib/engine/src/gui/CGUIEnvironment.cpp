#include "CGUIEnvironment.h"

#include "BuiltInFont.h"
#include "CGUIFont.h"
#include "CGUISpriteBank.h"
#include "CGUIStaticText.h"
#include "IFileSystem.h"
#include "IOSOperator.h"
#include "IReadFile.h"
#include "IVideoDriver.h"
#include "os.h"

namespace zoz {
namespace gui {

CGUIEnvironment::CGUIEnvironment(io::IFileSystem* fs, video::IVideoDriver* driver, IOSOperator* op)
    : FileSystem(fs), Driver(driver), Operator(op), UserReceiver(nullptr)
{
    if (FileSystem)
        FileSystem->grab();
    if (Driver)
        Driver->grab();
    if (Operator)
        Operator->grab();
    loadBuiltInFont();
}

CGUIEnvironment::~CGUIEnvironment()
{
    for (u32 i = 0; i < Texts.size(); ++i)
        Texts[i]->drop();
    for (u32 i = 0; i < Fonts.size(); ++i)
        Fonts[i].Font->drop();
    for (u32 i = 0; i < Banks.size(); ++i)
        Banks[i].Bank->drop();
    if (Operator)
        Operator->drop();
    if (Driver)
        Driver->drop();
    if (FileSystem)
        FileSystem->drop();
}

void CGUIEnvironment::drawAll() {}

bool CGUIEnvironment::postEventFromUser(const SEvent&)
{
    return false;
}

void CGUIEnvironment::setUserEventReceiver(IEventReceiver* evr)
{
    UserReceiver = evr;
}

IGUIStaticText* CGUIEnvironment::addStaticText(const wchar_t* text, const core::rect<s32>& rectangle, bool, bool,
                                               IGUIElement*, s32 id, bool)
{
    CGUIStaticText* element = new (EMH_DEFAULT) CGUIStaticText(text, rectangle, id);
    if (!element)
        return nullptr;
    Texts.push_back(element);
    return element;
}

void CGUIEnvironment::loadBuiltInFont()
{
    io::IReadFile* file =
        io::createMemoryReadFile((void*)BuiltInFontData, (long)BuiltInFontDataSize, "#DefaultFont", false);
    if (!file)
        return;
    CGUIFont* font = new (EMH_DEFAULT) CGUIFont(this, "#DefaultFont");
    if (font->load(file)) {
        SFont entry;
        entry.Filename = "#DefaultFont";
        entry.Font = font;
        Fonts.push_back(entry);
    } else {
        os::Printer::log("Error: Could not load built-in Font. Did you compile without the BMP loader?", ELL_ERROR);
        removeSpriteBank(font->getSpriteBank());
        font->drop();
    }
    file->drop();
}

IGUIFont* CGUIEnvironment::getBuiltInFont()
{
    return Fonts.size() ? Fonts[0].Font : nullptr;
}

IGUIFont* CGUIEnvironment::getFont(const c8* filename)
{
    // The key is lower-cased for the cache only; files are opened by the name
    // as given, so names with capitals load on a case-sensitive file system.
    const core::stringc name(filename);
    SFont entry;
    entry.Filename = name;
    entry.Filename.make_lower();
    entry.Font = nullptr;
    const s32 found = Fonts.binary_search(entry);
    if (found != -1)
        return Fonts[found].Font;

    if (!FileSystem || !FileSystem->existFile(name)) {
        os::Printer::log("Could not load font because the file does not exist", entry.Filename.c_str(), ELL_ERROR);
        return nullptr;
    }

    IGUIFont* font = nullptr;
    io::IXMLReader* xml = FileSystem->createXMLReader(name.c_str());
    if (xml) {
        enum { Neither, Bitmap, Vector } kind = Neither;
        while (xml->read()) {
            if (xml->getNodeType() == io::EXN_ELEMENT && core::stringw(L"font") == xml->getNodeName()) {
                const core::stringw type(xml->getAttributeValue(L"type"));
                if (type == L"vector")
                    kind = Vector;
                else if (type == L"bitmap")
                    kind = Bitmap;
                break;
            }
        }
        if (kind == Bitmap) {
            // Texture names are resolved against the description's directory
            // by the font itself; the working directory is left alone.
            CGUIFont* bitmap = new (EMH_DEFAULT) CGUIFont(this, name.c_str());
            if (bitmap->load(xml)) {
                font = bitmap;
            } else {
                removeSpriteBank(bitmap->getSpriteBank());
                bitmap->drop();
            }
        } else if (kind == Vector) {
            os::Printer::log("Unable to load font, XML vector fonts are not supported yet", entry.Filename.c_str(),
                             ELL_ERROR);
        }
        xml->drop();
    }

    if (!font) {
        CGUIFont* image = new (EMH_DEFAULT) CGUIFont(this, entry.Filename.c_str());
        if (image->getSpriteBank() && image->load(name.c_str())) {
            font = image;
        } else {
            // Leave no half-made bank behind, so a later request starts afresh.
            removeSpriteBank(image->getSpriteBank());
            image->drop();
            return nullptr;
        }
    }

    entry.Font = font;
    Fonts.push_back(entry);
    return font;
}

void CGUIEnvironment::removeSpriteBank(IGUISpriteBank* bank)
{
    if (!bank)
        return;
    for (u32 i = 0; i < Banks.size(); ++i) {
        if (Banks[i].Bank == bank) {
            Banks.erase(i);
            bank->drop();
            return;
        }
    }
}

IGUISpriteBank* CGUIEnvironment::getSpriteBank(const c8* filename)
{
    SSpriteBank wanted;
    wanted.Filename = filename;
    wanted.Filename.make_lower();
    wanted.Bank = nullptr;
    const s32 found = Banks.binary_search(wanted);
    if (found != -1)
        return Banks[found].Bank;
    // Banks are never loaded from files; a missing file is worth a word.
    if (!FileSystem || !FileSystem->existFile(wanted.Filename))
        os::Printer::log("Could not load sprite bank because the file does not exist", filename ? filename : "",
                         ELL_ERROR);
    return nullptr;
}

IGUISpriteBank* CGUIEnvironment::addEmptySpriteBank(const c8* filename)
{
    SSpriteBank entry;
    entry.Filename = filename;
    entry.Bank = nullptr;
    if (Banks.binary_search(entry) != -1)
        return nullptr;
    entry.Bank = new (EMH_DEFAULT) CGUISpriteBank(this);
    Banks.push_back(entry);
    return entry.Bank;
}

} // namespace gui
} // namespace zoz
