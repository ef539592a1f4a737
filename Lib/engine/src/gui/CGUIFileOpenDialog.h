#pragma once

#include "GUIDialogFrame.h"
#include "IGUIFileOpenDialog.h"
#include "zozString.h"

namespace zoz {
namespace io {
class IFileList;
class IFileSystem;
}
namespace gui {

class IGUIListBox;
class IGUIStaticText;

/// Lists one folder at a time through the engine file system. The folder
/// shown is the dialog's own: it starts at the file system's working
/// directory and moves only to entries of the listing, and the process's
/// current directory is never changed.
class CGUIFileOpenDialog : public IGUIFileOpenDialog {
public:
    CGUIFileOpenDialog(const wchar_t* title, IGUIEnvironment* environment, IGUIElement* parent, s32 id);
    ~CGUIFileOpenDialog() override;

    const wchar_t* getFileName() const override { return FileName.c_str(); }

    bool OnEvent(const SEvent& event) override;
    void draw() override;

    /// Lists the folder again and shows its path.
    void fillListBox();

    /// The folder shown.
    const core::stringc& getFolder() const { return Folder; }
    IGUIListBox* getFileBox() const { return FileBox; }
    IGUIStaticText* getPathText() const { return FileDirectory; }
    IGUIButton* getOkButton() const { return Buttons.Ok; }
    IGUIButton* getCancelButton() const { return Buttons.Cancel; }
    IGUIButton* getCloseButton() const { return Buttons.Close; }

private:
    /// Moves to the listed folder `name`: ".." goes up one level; any
    /// other name must be one path component.
    void enterFolder(const core::stringc& name);
    /// The file name of entry `index`, or empty for a folder or none.
    void chooseEntry(s32 index);

    core::position2d<s32> DragStart;
    core::stringw FileName;
    bool Dragging;
    DialogButtons Buttons;
    IGUIListBox* FileBox;
    IGUIStaticText* FileDirectory;
    io::IFileSystem* FileSystem;
    io::IFileList* FileList;
    core::stringc Folder;
};

} // namespace gui
} // namespace zoz
