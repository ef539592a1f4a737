#pragma once

#include "EDriverTypes.h"
#include "IReferenceCounted.h"
#include "SColor.h"
#include "dimension2d.h"
#include "zozString.h"

namespace zoz {
namespace video {

/// Sampler filters (values of the minification and magnification fields).
enum E_TEXTURE_FILTER {
    ETF_NEAREST = 0,
    ETF_LINEAR = 1,
    ETF_NEAREST_MIPMAP_NEAREST = 2,
    ETF_LINEAR_MIPMAP_NEAREST = 3,
    ETF_NEAREST_MIPMAP_LINEAR = 4,
    ETF_LINEAR_MIPMAP_LINEAR = 5
};

/// Wrap modes (values of the wrap fields); 1 to 3 all clamp to the edge.
enum E_TEXTURE_WRAP {
    ETW_REPEAT = 0,
    ETW_CLAMP = 1,
    ETW_CLAMP_TO_EDGE = 2,
    ETW_CLAMP_TO_BORDER = 3,
    ETW_MIRRORED_REPEAT = 4
};

/// Bits of the texture state word.
enum E_TEXTURE_STATE {
    ETS_MIN_FILTER_DIRTY = 0x01,
    ETS_MAG_FILTER_DIRTY = 0x02,
    ETS_WRAP_S_DIRTY = 0x04,
    ETS_WRAP_T_DIRTY = 0x08,
    ETS_ANISOTROPY_DIRTY = 0x10,
    ETS_LOD_BIAS_DIRTY = 0x20,
    ETS_DIRTY_MASK = 0xFF,
    ETS_MIPMAPS = 0x100,
    ETS_RENDER_TARGET = 0x200
};

/// A texture of a video driver: its name, its sampler state and its pixels.
class ITexture : public virtual IReferenceCounted {
public:
    /// The name is copied with its letters A-Z lowered (null counts as empty).
    explicit ITexture(const c8* name)
        : MinFilter(ETF_LINEAR), MagFilter(ETF_LINEAR), WrapS(ETW_REPEAT), WrapT(ETW_REPEAT),
          MaxAnisotropy(1.0f), LODBias(0.0f), Reserved0(0), Reserved1(0), State(0xFF)
    {
        setName(name);
    }

    /// The pixels for editing (or reading when `readOnly`), or null.
    virtual void* lock(bool readOnly = false) = 0;
    /// Ends a lock; a writable lock sends the pixels to the texture.
    virtual void unlock() = 0;
    /// Size of the source image.
    virtual const core::dimension2d<s32>& getOriginalSize() const = 0;
    /// Size of the texture.
    virtual const core::dimension2d<s32>& getSize() const = 0;
    virtual E_DRIVER_TYPE getDriverType() const = 0;
    virtual ECOLOR_FORMAT getColorFormat() const = 0;
    /// Bytes per row of the locked pixels.
    virtual u32 getPitch() const = 0;
    virtual void regenerateMipMapLevels() = 0;

    const core::stringc& getName() const { return Name; }

    /// Replaces the name, lowering the letters A-Z (null counts as empty).
    void setName(const c8* name)
    {
        Name = name ? name : "";
        Name.make_lower();
    }

    u8 getMinFilter() const { return MinFilter; }
    u8 getMagFilter() const { return MagFilter; }
    u8 getWrapS() const { return WrapS; }
    u8 getWrapT() const { return WrapT; }
    f32 getMaxAnisotropy() const { return MaxAnisotropy; }
    f32 getLODBias() const { return LODBias; }
    u32 getState() const { return State; }

    // Each setter marks its value for sending only when it changes.
    void setMinFilter(u8 v) { if (v != MinFilter) { MinFilter = v; State |= ETS_MIN_FILTER_DIRTY; } }
    void setMagFilter(u8 v) { if (v != MagFilter) { MagFilter = v; State |= ETS_MAG_FILTER_DIRTY; } }
    void setWrapS(u8 v) { if (v != WrapS) { WrapS = v; State |= ETS_WRAP_S_DIRTY; } }
    void setWrapT(u8 v) { if (v != WrapT) { WrapT = v; State |= ETS_WRAP_T_DIRTY; } }
    void setMaxAnisotropy(f32 v) { if (v != MaxAnisotropy) { MaxAnisotropy = v; State |= ETS_ANISOTROPY_DIRTY; } }
    void setLODBias(f32 v) { if (v != LODBias) { LODBias = v; State |= ETS_LOD_BIAS_DIRTY; } }

protected:
    core::stringc Name;
    u8 MinFilter;
    u8 MagFilter;
    u8 WrapS;
    u8 WrapT;
    f32 MaxAnisotropy;
    f32 LODBias;
    u32 Reserved0;
    u32 Reserved1;
    u32 State;
};

} // namespace video
} // namespace zoz
