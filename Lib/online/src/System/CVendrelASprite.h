#pragma once

#include <cstdint>
#include <vector>

namespace vendrel {
class CGLImage;
class CVendrelGraphics;
class CVendrelImage;
} // namespace vendrel

/// A ".bsprite" description over one image: modules (rectangles of the
/// image), frames made of positioned frame modules, and animation records.
/// Every index is checked when the sprite loads; a sprite whose data does
/// not hold together is left empty and paints nothing.
class CVendrelASprite {
public:
    CVendrelASprite();
    CVendrelASprite(const char* name, const char* imageName, int unused, bool flip);
    ~CVendrelASprite();

    void Load(const char* name, const char* imageName, int unused, bool flip);
    /// Reads name + ".bsprite" from the packs or the resource folder.
    void LoadSprite(const char* name);
    /// Paints from name + ".gtx": the host's cached image of that name, else
    /// one loaded here, uploaded and added to the cache.
    void LoadImage(const char* name, int unused, bool flip);
    /// Parses `length` bytes of ".bsprite" data from `offset`; false (and the
    /// sprite empty) when they are cut short or inconsistent.
    bool Load(const char* bytes, int offset, int length);
    static void arraycopy(const char* source, int sourceOffset, char* destination, int destinationOffset, int length);

    int GetModuleWidth(int module) const;
    /// Low 8 bits of the height.
    int GetModuleHeight(int module) const;
    /// Low 8 bits of the frame rectangle's width and height.
    int GetFrameWidth(int frame) const;
    int GetFrameHeight(int frame) const;
    int GetFrameModuleX(int frame, int fmodule) const;
    int GetFrameModuleY(int frame, int fmodule) const;
    /// Of the module named by the record's first byte alone.
    int GetFrameModuleWidth(int frame, int fmodule) const;
    int GetFrameModuleHeight(int frame, int fmodule) const;

    /// Paint flags: 1 mirror left-right, 2 mirror top-bottom, 4 quarter turn.
    void PaintModule(vendrel::CVendrelGraphics* g, int module, int x, int y, int flags);
    void PaintFModule(vendrel::CVendrelGraphics* g, int frame, int fmodule, int x, int y, int flags, int, int);
    void PaintFrame(vendrel::CVendrelGraphics* g, int frame, int x, int y, int flags, int, int);

    int ModuleCount() const { return int(m_moduleW.size()); }
    int FrameCount() const { return int(m_frameCount.size()); }

    std::vector<int16_t> m_moduleX, m_moduleY;
    std::vector<uint16_t> m_moduleW, m_moduleH;
    std::vector<uint8_t> m_frameCount;
    std::vector<uint16_t> m_frameFirst;
    std::vector<int16_t> m_frameRect;
    std::vector<uint8_t> m_frameBytes;
    /// Raw 6-byte records.
    std::vector<uint8_t> m_fmodules;
    /// Frame, time, x, y, flags per animation frame.
    std::vector<int16_t> m_aframes;
    std::vector<uint8_t> m_animCount;
    std::vector<uint16_t> m_animFirst;

    vendrel::CVendrelImage* m_pImage;
    vendrel::CGLImage* m_pOwnImage;
    bool m_bOwnsImage;
    unsigned m_anchor;

private:
    void Clear();
    void DeleteOwnImage();
    /// The record of frame module i of frame f, or null.
    const uint8_t* Record(int frame, int fmodule) const;
};
