#include "CGUIEnvironment.h"

#include "CGUISpriteBank.h"
#include "CGUIStaticText.h"
#include "IFileSystem.h"
#include "IOSOperator.h"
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
}

CGUIEnvironment::~CGUIEnvironment()
{
    for (u32 i = 0; i < Texts.size(); ++i)
        Texts[i]->drop();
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
