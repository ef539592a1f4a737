/*
 * Loads a sprite, made of a binary layout and a texture, and paints its frames. The layout is
 * parsed into flat arrays: modules are rectangles of the image, frame modules place them, and a
 * frame is a run of frame modules. Parsing is all or nothing: data that is short or inconsistent
 * leaves the sprite empty, so painting can index the arrays with few checks. The image comes from
 * the shared cache when it is there; otherwise the sprite loads it, owns it and offers it to the
 * cache. Painting goes from frame to frame module to module, combining the mirror flags on the
 * way.
 */
#include "CVendrelASprite.h"

#include "CGLImage.h"
#include "CVendrelGraphics.h"
#include "CVendrelMemoryStream.h"
#include "VendrelHost.h"

#include <cstdio>
#include <cstring>

using namespace vendrel;

namespace {

// Byte 0 is the low part of the module number, bytes 1-2 and 3-4 are the signed x and y offsets,
// and byte 5 holds paint flags in its low half and the high module bits in its top two.
constexpr int kRecordSize = 6;

// Paint flags (left-right, top-bottom, quarter) to the canvas transform whose
// flag bits they are.
const int kFlagsToTransform[8] = {0, 2, 1, 3, 5, 7, 4, 6};

// Little-endian reads that fail once the data runs out.
class Reader {
public:
    // The length is the end position counted from the first byte, not from the offset.
    Reader(const char* bytes, int offset, int length) : m_p(reinterpret_cast<const uint8_t*>(bytes)), m_at(offset), m_end(length) {}
    bool ok() const { return m_ok; }
    bool has(long long n)
    {
        // A failure sticks: from then on each read gives 0 or null, so a parser may read on and
        // test ok() once at the end.
        if (!m_ok || n < 0 || m_at + n > m_end)
            m_ok = false;
        return m_ok;
    }
    unsigned u8() { return has(1) ? m_p[m_at++] : 0; }
    unsigned u16()
    {
        if (!has(2))
            return 0;
        const unsigned v = m_p[m_at] | m_p[m_at + 1] << 8;
        m_at += 2;
        return v;
    }
    uint32_t u32()
    {
        // The halves are read in separate statements because the order of two reads inside one
        // expression is not fixed.
        const uint32_t lo = u16();
        return lo | uint32_t(u16()) << 16;
    }
    const uint8_t* take(long long n)
    {
        if (!has(n))
            return nullptr;
        const uint8_t* p = m_p + m_at;
        m_at += int(n);
        return p;
    }

private:
    const uint8_t* m_p;
    long long m_at;
    long long m_end;
    bool m_ok = true;
};

} // namespace

CVendrelASprite::CVendrelASprite() : m_pImage(nullptr), m_pOwnImage(nullptr), m_bOwnsImage(false), m_anchor(0) {}

CVendrelASprite::CVendrelASprite(const char* name, const char* imageName, int unused, bool flip) : CVendrelASprite()
{
    Load(name, imageName, unused, flip);
}

CVendrelASprite::~CVendrelASprite()
{
    DeleteOwnImage();
}

void CVendrelASprite::DeleteOwnImage()
{
    if (m_pOwnImage) {
        // The image leaves the cache before it is deleted, so that GetImageByName cannot hand out
        // a dead pointer.
        RemoveImageFromCache(m_pOwnImage);
        delete m_pOwnImage;
    }
    // An image borrowed from the cache differs from the owned one and is left in place.
    if (m_pImage == m_pOwnImage)
        m_pImage = nullptr;
    m_pOwnImage = nullptr;
}

void CVendrelASprite::Load(const char* name, const char* imageName, int unused, bool flip)
{
    DeleteOwnImage();
    LoadSprite(name);
    // Without an image name the layout and the image share one base name.
    LoadImage(imageName ? imageName : name, unused, flip);
}

void CVendrelASprite::LoadSprite(const char* name)
{
    char file[256];
    const int n = std::snprintf(file, sizeof file, "%s.bsprite", name ? name : "");
    // A name that does not fit empties the sprite rather than opening a file under a shortened
    // name.
    if (n < 0 || n >= int(sizeof file)) {
        Clear();
        return;
    }
    CVendrelMemoryStream stream(file);
    const int length = stream.GetLength();
    std::vector<char> bytes(size_t(length > 0 ? length : 0));
    if (length > 0)
        stream.Read(bytes.data(), length);
    // For a missing or empty file the length is not above 0, and this call just clears the old
    // layout.
    Load(bytes.data(), 0, length);
    stream.Close();
}

void CVendrelASprite::LoadImage(const char* name, int, bool flip)
{
    // DeleteOwnImage goes by m_pOwnImage, not by this flag, so a cached image is not deleted here.
    m_bOwnsImage = true;
    char file[256];
    const int n = std::snprintf(file, sizeof file, "%s.gtx", name ? name : "");
    if (n < 0 || n >= int(sizeof file))
        return;
    if (CVendrelImage* cached = GetImageByName(file)) {
        m_pImage = cached;
        return;
    }
    CVendrelMemoryStream stream(file);
    CGLImage* image = new CGLImage(stream, flip);
    stream.Close();
    if (image->IsNull()) {
        delete image;
        return;
    }
    m_pOwnImage = image;
    m_pImage = image;
    // The result can be ignored: if the cache refuses the image, this sprite still owns and draws
    // it.
    AddImageToCache(file, image);
}

void CVendrelASprite::Clear()
{
    m_moduleX.clear();
    m_moduleY.clear();
    m_moduleW.clear();
    m_moduleH.clear();
    m_frameCount.clear();
    m_frameFirst.clear();
    m_frameRect.clear();
    m_frameBytes.clear();
    m_fmodules.clear();
    m_aframes.clear();
    m_animCount.clear();
    m_animFirst.clear();
}

void CVendrelASprite::arraycopy(const char* source, int sourceOffset, char* destination, int destinationOffset,
                                int length)
{
    if (length > 0)
        std::memcpy(destination + destinationOffset, source + sourceOffset, size_t(length));
}

// Reads the sections in their fixed order: modules, frame modules, frames, animation frames,
// animations. The flags say which fields are present, so a wrongly skipped field would shift
// everything after it. Returns false with all arrays empty on any failure.
bool CVendrelASprite::Load(const char* bytes, int offset, int length)
{
    Clear();
    if (!bytes || offset < 0 || length <= offset)
        return false;
    Reader in(bytes, offset, length);
    const unsigned version = in.u16();
    const uint32_t flags = in.u32();
    // The compact version has no kind byte before each module and stores frame rectangles as
    // single bytes.
    const bool compact = version == 991;

    const unsigned modules = in.u16();
    m_moduleX.assign(modules, 0);
    m_moduleY.assign(modules, 0);
    m_moduleW.assign(modules, 0);
    m_moduleH.assign(modules, 0);
    for (unsigned m = 0; m < modules && in.ok(); ++m) {
        // Module kinds other than plain image rectangles are not drawn here.
        if (!compact && in.u8() != 0)
            return Clear(), false;
        // Fields the flags leave out stay 0; a module without a size is then skipped by
        // PaintModule.
        if (flags & 0x20) {
            m_moduleX[m] = int16_t(in.u16());
            m_moduleY[m] = int16_t(in.u16());
        }
        if (flags & 0x10) {
            m_moduleW[m] = uint16_t(in.u16());
            m_moduleH[m] = uint16_t(in.u16());
        }
    }

    const unsigned fmodules = in.u16();
    // Frame modules are addressed as 6-byte records; the 4-byte form is refused.
    if (fmodules > 0 && !(flags & 0x400))
        return Clear(), false;
    if (const uint8_t* records = in.take((long long)fmodules * kRecordSize))
        m_fmodules.assign(records, records + fmodules * kRecordSize);

    const unsigned frames = in.u16();
    if (frames > 0) {
        m_frameCount.assign(frames, 0);
        m_frameFirst.assign(frames, 0);
        for (unsigned f = 0; f < frames && in.ok(); ++f) {
            m_frameCount[f] = uint8_t(in.u8());
            // The byte between the count and the first index is read just to step over it.
            in.u8();
            m_frameFirst[f] = uint16_t(in.u16());
        }
        // This bit means that the rectangles are absent; the frame width and height then read as
        // 0.
        if (!(flags & 0x1000)) {
            m_frameRect.assign(size_t(frames) * 4, 0);
            // A compact byte is sign-extended: 200 is stored as -56, and the mask in GetFrameWidth
            // turns it back into 200.
            for (size_t i = 0; i < m_frameRect.size() && in.ok(); ++i)
                m_frameRect[i] = compact ? int16_t(int8_t(in.u8())) : int16_t(in.u16());
        }
        if (flags & 0x2000) {
            if (const uint8_t* extra = in.take((long long)frames * 4))
                m_frameBytes.assign(extra, extra + frames * 4);
        }
    }

    const unsigned aframes = in.u16();
    m_aframes.reserve(size_t(aframes) * 5);
    for (unsigned i = 0; i < aframes && in.ok(); ++i) {
        // Each animation frame takes five consecutive values here, whatever their width in the
        // data.
        m_aframes.push_back(int16_t(in.u8()));
        m_aframes.push_back(int16_t(in.u8()));
        m_aframes.push_back(int16_t(in.u16()));
        m_aframes.push_back(int16_t(in.u16()));
        m_aframes.push_back(int16_t(in.u8()));
    }
    const unsigned anims = in.u16();
    for (unsigned i = 0; i < anims && in.ok(); ++i) {
        m_animCount.push_back(uint8_t(in.u8()));
        in.u8();
        m_animFirst.push_back(uint16_t(in.u16()));
    }
    if (!in.ok())
        return Clear(), false;

    // Every frame's records and every record's module must exist.
    for (unsigned f = 0; f < frames; ++f)
        if (unsigned(m_frameFirst[f]) + m_frameCount[f] > fmodules)
            return Clear(), false;
    for (unsigned r = 0; r < fmodules; ++r) {
        const uint8_t* record = &m_fmodules[size_t(r) * kRecordSize];
        // The top two bits of byte 5 extend the module number: 0x40 times 4 is 256, so byte 0 = 5
        // with 0x40 means module 261. PaintFModule relies on this check when it reads the module's
        // size.
        if (record[0] + (record[5] & 0xC0) * 4u >= modules)
            return Clear(), false;
    }
    return true;
}

int CVendrelASprite::GetModuleWidth(int module) const
{
    return module >= 0 && module < ModuleCount() ? m_moduleW[size_t(module)] : 0;
}

int CVendrelASprite::GetModuleHeight(int module) const
{
    return module >= 0 && module < ModuleCount() ? m_moduleH[size_t(module)] & 0xFF : 0;
}

int CVendrelASprite::GetFrameWidth(int frame) const
{
    return frame >= 0 && size_t(frame) * 4 + 3 < m_frameRect.size() ? m_frameRect[size_t(frame) * 4 + 2] & 0xFF : 0;
}

int CVendrelASprite::GetFrameHeight(int frame) const
{
    return frame >= 0 && size_t(frame) * 4 + 3 < m_frameRect.size() ? m_frameRect[size_t(frame) * 4 + 3] & 0xFF : 0;
}

// Finds the bytes of one frame module, or null for an index out of range. The sum needs no further
// check, since Load proved that each frame's run lies inside the records. The pointer is good
// until the arrays are next cleared or reloaded.
const uint8_t* CVendrelASprite::Record(int frame, int fmodule) const
{
    if (frame < 0 || frame >= FrameCount() || fmodule < 0 || fmodule >= m_frameCount[size_t(frame)])
        return nullptr;
    return &m_fmodules[(size_t(m_frameFirst[size_t(frame)]) + size_t(fmodule)) * kRecordSize];
}

int CVendrelASprite::GetFrameModuleX(int frame, int fmodule) const
{
    const uint8_t* r = Record(frame, fmodule);
    // The cast restores the sign: bytes 0xFE 0xFF give -2.
    return r ? int16_t(r[1] | r[2] << 8) : 0;
}

int CVendrelASprite::GetFrameModuleY(int frame, int fmodule) const
{
    const uint8_t* r = Record(frame, fmodule);
    return r ? int16_t(r[3] | r[4] << 8) : 0;
}

int CVendrelASprite::GetFrameModuleWidth(int frame, int fmodule) const
{
    const uint8_t* r = Record(frame, fmodule);
    return r ? GetModuleWidth(r[0]) : 0;
}

int CVendrelASprite::GetFrameModuleHeight(int frame, int fmodule) const
{
    const uint8_t* r = Record(frame, fmodule);
    return r ? GetModuleHeight(r[0]) : 0;
}

void CVendrelASprite::PaintModule(CVendrelGraphics* g, int module, int x, int y, int flags)
{
    if (!g || module < 0 || module >= ModuleCount())
        return;
    const int w = m_moduleW[size_t(module)], h = m_moduleH[size_t(module)];
    if (w == 0 || h == 0)
        return;
    // The mask keeps the table index within its eight entries, whatever other bits the flags
    // carry.
    g->DrawRegion(m_pImage, m_moduleX[size_t(module)], m_moduleY[size_t(module)], w, h, kFlagsToTransform[flags & 7],
                  x, y, m_anchor);
}

void CVendrelASprite::PaintFModule(CVendrelGraphics* g, int frame, int fmodule, int x, int y, int flags, int, int)
{
    const uint8_t* r = Record(frame, fmodule);
    if (!r)
        return;
    const int module = r[0] + (r[5] & 0xC0) * 4;
    const int dx = int16_t(r[1] | r[2] << 8);
    const int dy = int16_t(r[3] | r[4] << 8);
    x += (flags & 1) ? -dx : dx;
    y += (flags & 2) ? -dy : dy;
    // Mirroring reflects the module about the frame's origin, so its far edge becomes the near
    // one. With x = 100, offset 10 and width 16 it normally covers 110 to 126; mirrored it starts
    // at 100 - 10 - 16 = 74 and covers 74 to 90.
    if (flags & 1)
        x -= m_moduleW[size_t(module)];
    if (flags & 2)
        y -= m_moduleH[size_t(module)];
    // Exclusive or lets two mirrors cancel: a module stored mirrored is drawn plain in a mirrored
    // frame.
    PaintModule(g, module, x, y, (r[5] & 0x0F) ^ flags);
}

void CVendrelASprite::PaintFrame(CVendrelGraphics* g, int frame, int x, int y, int flags, int a, int b)
{
    if (frame < 0 || frame >= FrameCount())
        return;
    // Modules are painted in stored order, so where they overlap the later one lies on top.
    for (int i = 0; i < m_frameCount[size_t(frame)]; ++i)
        PaintFModule(g, frame, i, x, y, flags, a, b);
}
