#pragma once

// Quake 3 shader scripts and level entities as the script parser stores
// them (groups of name and content variables), and the small functions that
// interpret a shader's text: keyword matching, numbers, waves, blending,
// depth, culling and the texture lists of a stage.

#include "EMaterialTypes.h"
#include "IReferenceCounted.h"
#include "zozArray.h"
#include "zozString.h"

namespace zoz {
namespace io {
class IFileSystem;
}
namespace video {
class ITexture;
class IVideoDriver;
} // namespace video
namespace scene {
namespace quake3 {

/// The value of a variable a group does not have.
extern const core::stringc zozEmptyStringc;

/// One line of a block: its first word and the further words joined by single blanks.
struct SVarEntry {
    SVarEntry() {}
    SVarEntry(const core::stringc& n, const core::stringc& c) : name(n), content(c) {}
    core::stringc name;
    core::stringc content;
};

/// The variables of one block, in the order read.
struct SVarGroup {
    /// Index of the first variable of exactly that name, or -1.
    s32 getIndex(const c8* name) const
    {
        for (u32 i = 0; i < variables.size(); ++i)
            if (variables[i].name == name)
                return s32(i);
        return -1;
    }
    /// The content of the first variable of that name, or the empty string.
    const core::stringc& get(const c8* name) const
    {
        const s32 i = getIndex(name);
        return i < 0 ? zozEmptyStringc : variables[u32(i)].content;
    }
    core::array<SVarEntry> variables;
};

/// Group 0: the lines outside any brace; group 1: the outer block; groups
/// 2 onward: one inner block (shader stage) each.
struct SVarGroupList : public virtual IReferenceCounted {
    core::array<SVarGroup> variableGroups;
};

/// A shader or an entity. The list that holds it holds one reference to
/// `groups`; copies of the record share it without a reference of their own.
struct SShader {
    bool operator==(const SShader& other) const { return name == other.name; }
    bool operator<(const SShader& other) const { return name < other.name; }

    /// The group of that number, or null.
    const SVarGroup* getGroup(u32 index) const
    {
        return groups && index < groups->variableGroups.size() ? &groups->variableGroups[index] : 0;
    }
    u32 groupCount() const { return groups ? groups->variableGroups.size() : 0; }

    s32 id = 0;
    core::stringc name;
    SVarGroupList* groups = 0;
};

typedef core::array<SShader> tQ3EntityList;

/// One stage modifier while a stage is animated, with its wave.
struct SModifierFunction {
    /// The wave's value at time dt in seconds.
    f32 evaluate(f32 dt) const;

    s32 modifier = -2;
    s32 keyword = 0;
    s32 waveform = 0;
    s32 coordSource = 8;
    f32 base = 0.f;
    f32 amplitude = 1.f;
    f32 phase = 0.f;
    f32 frequency = 1.f;
    f32 spread = 1.f;
};

/// What "blendfunc" and "alphafunc" make of a stage.
struct SBlendFunc {
    video::E_MATERIAL_TYPE materialType = video::EMT_SOLID;
    f32 typeParam = 0.f;
    bool transparent = false;
};

/// Matches the word at pos against the first listSize entries; gives the
/// index of the first entry that is the whole word and moves pos past the
/// word and its blank, or gives -2 and leaves pos alone.
s32 isEqual(const core::stringc& string, u32& pos, const c8* const list[], u32 listSize);

/// Reads a number at pos (C rules: sign, digits, fraction, exponent) and
/// moves pos one past where it stopped; no number reads as 0.
f32 getAsFloat(const core::stringc& string, u32& pos);

/// Reads a wave word and base, amplitude, phase and frequency.
void getModifierFunc(SModifierFunction& fill, const core::stringc& string, u32& pos);

/// Applies one blend description ("blendfunc" or "alphafunc" content).
void getBlendFunc(const core::stringc& string, SBlendFunc& blendfunc);

/// The depth comparison of a "depthfunc" content: 2 equal, else 3 less or equal.
u32 getDepthFunction(const core::stringc& string);

/// True when the first word is "none" or "disable".
bool isDisabled(const core::stringc& string);

/// One entry per blank-separated name from pos on: the texture of the name
/// with ".jpg" or else ".tga" in place of its extension, or null. Names are
/// kept inside the file system: absolute ones and ones climbing with ".."
/// are reduced to their last part. The textures are not grabbed.
void getTextures(core::array<video::ITexture*>& textures, const core::stringc& string, u32& pos,
                 io::IFileSystem* fileSystem, video::IVideoDriver* driver);

} // namespace quake3
} // namespace scene
} // namespace zoz
