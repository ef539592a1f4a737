#include "CGUIFileOpenDialog.h"

#include "IFileList.h"
#include "IFileSystem.h"
#include "IGUIListBox.h"
#include "IGUIStaticText.h"

namespace zoz {
namespace gui {

namespace {

const s32 DialogWidth = 350;
const s32 DialogHeight = 250;

/// File names are bytes; each becomes one character (128-255 as Latin-1).
core::stringw widened(const c8* text)
{
    core::stringw wide;
    if (text)
        for (const c8* p = text; *p; ++p)
            wide.append((wchar_t)(u8)*p);
    return wide;
}

} // namespace

CGUIFileOpenDialog::CGUIFileOpenDialog(const wchar_t* title, IGUIEnvironment* environment, IGUIElement* parent,
                                       s32 id)
    : IGUIFileOpenDialog(environment, parent, id, centredIn(environment, parent, DialogWidth, DialogHeight)),
      DragStart(0, 0), Dragging(false), FileBox(nullptr), FileDirectory(nullptr), FileSystem(nullptr),
      FileList(nullptr)
{
    if (title)
        Text = title;

    const s32 w = RelativeRect.getWidth();
    Buttons = addDialogButtons(Environment, this, w);

    FileBox = Environment->addListBox(core::rect<s32>(10, 55, w - 90, 230), this, -1, true);
    FileBox->setSubElement(true);
    FileBox->setAlignment(EGUIA_UPPERLEFT, EGUIA_LOWERRIGHT, EGUIA_UPPERLEFT, EGUIA_LOWERRIGHT);
    FileBox->grab();

    FileDirectory = Environment->addStaticText(L"", core::rect<s32>(10, 30, w - 90, 50), true, false, this, -1, false);
    FileDirectory->setSubElement(true);
    FileDirectory->setAlignment(EGUIA_UPPERLEFT, EGUIA_LOWERRIGHT, EGUIA_UPPERLEFT, EGUIA_UPPERLEFT);
    FileDirectory->grab();

    FileSystem = Environment->getFileSystem();
    if (FileSystem) {
        FileSystem->grab();
        Folder = FileSystem->getWorkingDirectory();
    }

    setTabGroup(true);
    fillListBox();
}

CGUIFileOpenDialog::~CGUIFileOpenDialog()
{
    dropDialogButtons(Buttons);
    if (FileBox)
        FileBox->drop();
    if (FileDirectory)
        FileDirectory->drop();
    if (FileSystem)
        FileSystem->drop();
    if (FileList)
        FileList->drop();
}

void CGUIFileOpenDialog::fillListBox()
{
    IGUISkin* skin = Environment->getSkin();
    if (!skin || !FileSystem || !FileBox)
        return;

    if (FileList)
        FileList->drop();
    FileBox->clear();

    FileList = FileSystem->createFileList(Folder.c_str());
    if (FileList) {
        for (u32 i = 0; i < FileList->getFileCount(); ++i)
            FileBox->addItem(widened(FileList->getFileName(i)).c_str(),
                             (s32)skin->getIcon(FileList->isDirectory(i) ? EGDI_DIRECTORY : EGDI_FILE));
    }

    if (FileDirectory)
        FileDirectory->setText(widened(Folder.c_str()).c_str());
}

void CGUIFileOpenDialog::enterFolder(const core::stringc& name)
{
    if (name == "..") {
        s32 cut = -1;
        for (u32 i = 0; i < Folder.size(); ++i)
            if (Folder[i] == '/')
                cut = (s32)i;
        if (cut > 0)
            Folder = Folder.subString(0, (u32)cut);
        else if (cut == 0)
            Folder = "/";
        return;
    }
    // Only a name inside the folder shown: one component, not "." itself.
    if (name.size() == 0 || name == ".")
        return;
    for (u32 i = 0; i < name.size(); ++i)
        if (name[i] == '/')
            return;
    if (Folder.size() == 0 || Folder.lastChar() != '/')
        Folder.append('/');
    Folder.append(name);
}

void CGUIFileOpenDialog::chooseEntry(s32 index)
{
    if (index >= 0 && FileList->isDirectory((u32)index))
        FileName = L"";
    else
        FileName = widened(index >= 0 ? FileList->getFullFileName((u32)index) : nullptr);
}

bool CGUIFileOpenDialog::OnEvent(const SEvent& event)
{
    if (!IsEnabled)
        return IGUIElement::OnEvent(event);

    switch (event.EventType) {
    case EET_GUI_EVENT:
        switch (event.GUIEvent.EventType) {
        case GUI_EVENT_FOCUS_LOST:
            Dragging = false;
            break;
        case GUI_EVENT_BUTTON_CLICKED:
            if (event.GUIEvent.Caller == Buttons.Close || event.GUIEvent.Caller == Buttons.Cancel)
                return answerAndRemove(this, GUI_EVENT_FILE_CHOOSE_CANCELLED);
            if (event.GUIEvent.Caller == Buttons.Ok && FileName.size())
                return answerAndRemove(this, GUI_EVENT_FILE_SELECTED);
            break;
        case GUI_EVENT_LIST_BOX_CHANGED:
            if (FileList && FileSystem)
                chooseEntry(FileBox->getSelected());
            break;
        case GUI_EVENT_LIST_BOX_SELECTED_AGAIN:
            if (FileList && FileSystem) {
                const s32 selected = FileBox->getSelected();
                if (selected >= 0 && FileList->isDirectory((u32)selected)) {
                    enterFolder(FileList->getFileName((u32)selected));
                    fillListBox();
                    FileName = L"";
                } else {
                    chooseEntry(selected);
                    return true;
                }
            }
            break;
        default:
            break;
        }
        break;
    case EET_MOUSE_INPUT_EVENT:
        if (handleDialogDrag(this, Environment, event.MouseInput, DragStart, Dragging, false))
            return true;
        if (event.MouseInput.Event == EMIE_MOUSE_WHEEL)
            return FileBox->OnEvent(event);
        break;
    default:
        break;
    }
    return IGUIElement::OnEvent(event);
}

void CGUIFileOpenDialog::draw()
{
    if (!IsVisible)
        return;
    drawDialogFrame(this, Environment->getSkin(), Text, AbsoluteRect, AbsoluteClippingRect);
    IGUIElement::draw();
}

} // namespace gui
} // namespace zoz
