#include "CGUIEnvironment.h"

#include "CGUIStaticText.h"
#include "IFileSystem.h"
#include "IOSOperator.h"
#include "IVideoDriver.h"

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

} // namespace gui
} // namespace zoz
