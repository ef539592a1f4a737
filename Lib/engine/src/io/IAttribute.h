#pragma once

#include "EAttributes.h"
#include "IReferenceCounted.h"
#include "SColor.h"
#include "aabbox3d.h"
#include "dimension2d.h"
#include "line2d.h"
#include "line3d.h"
#include "matrix4.h"
#include "plane3d.h"
#include "position2d.h"
#include "quaternion.h"
#include "rect.h"
#include "triangle3d.h"
#include "vector2d.h"
#include "vector3d.h"
#include "zozArray.h"
#include "zozString.h"

namespace zoz {
namespace video {
class ITexture;
} // namespace video

namespace io {

/// One named value of a kind. Every kind can be read and written through every
/// operation: a kind converts what it knows and gives these defaults otherwise.
class IAttribute : public virtual IReferenceCounted {
public:
    ~IAttribute() override {}

    virtual s32 getInt() { return 0; }
    virtual f32 getFloat() { return 0.f; }
    virtual video::SColorf getColorf() { return video::SColorf(1.f, 1.f, 1.f, 1.f); }
    virtual video::SColor getColor() { return video::SColor(255, 255, 255, 255); }
    /// The wide text narrowed, each character cut to its low 8 bits.
    virtual core::stringc getString() { return core::stringc(getStringW().c_str()); }
    virtual core::stringw getStringW() { return core::stringw(); }
    virtual core::array<core::stringw> getArray() { return core::array<core::stringw>(); }
    virtual bool getBool() { return false; }
    /// Copies at most `maxLength` bytes of the value into `outdata`.
    virtual void getBinary(void* outdata, s32 maxLength) { (void)outdata; (void)maxLength; }
    virtual core::vector3df getVector() { return core::vector3df(); }
    virtual core::position2di getPosition() { return core::position2di(); }
    virtual core::rect<s32> getRect() { return core::rect<s32>(); }
    virtual core::quaternion getQuaternion() { return core::quaternion(); }
    virtual core::matrix4 getMatrix() { return core::matrix4(); }
    virtual core::triangle3df getTriangle()
    {
        return core::triangle3df(core::vector3df(), core::vector3df(), core::vector3df());
    }
    virtual core::vector2df getVector2d() { return core::vector2df(); }
    virtual core::vector2di getVector2di() { return core::vector2di(); }
    virtual core::line2df getLine2d() { return core::line2df(); }
    virtual core::line2di getLine2di() { return core::line2di(); }
    virtual core::line3df getLine3d() { return core::line3df(); }
    virtual core::line3di getLine3di() { return core::line3di(); }
    virtual core::dimension2di getDimension2d() { return core::dimension2di(); }
    virtual core::aabbox3df getBBox() { return core::aabbox3df(); }
    virtual core::plane3df getPlane() { return core::plane3df(); }
    virtual video::ITexture* getTexture() { return 0; }
    virtual const c8* getEnum() { return 0; }
    virtual void* getUserPointer() { return 0; }

    virtual void setInt(s32 intValue) { (void)intValue; }
    virtual void setFloat(f32 floatValue) { (void)floatValue; }
    /// A null text counts as the empty text.
    virtual void setString(const c8* text) { (void)text; }
    /// Narrows the text and hands it to the narrow setString.
    virtual void setString(const wchar_t* text)
    {
        const core::stringc narrow(text ? text : L"");
        setString(narrow.c_str());
    }
    virtual void setArray(const core::array<core::stringw>& arr) { (void)arr; }
    virtual void setColor(video::SColorf color) { (void)color; }
    virtual void setColor(video::SColor color) { (void)color; }
    virtual void setBool(bool boolValue) { (void)boolValue; }
    virtual void setBinary(void* data, s32 maxLength) { (void)data; (void)maxLength; }
    virtual void setVector(core::vector3df v) { (void)v; }
    virtual void setPosition(core::position2di v) { (void)v; }
    virtual void setRect(core::rect<s32> v) { (void)v; }
    virtual void setQuaternion(core::quaternion v) { (void)v; }
    virtual void setMatrix(core::matrix4 v) { (void)v; }
    virtual void setTriangle(core::triangle3df v) { (void)v; }
    virtual void setVector2d(core::vector2df v) { (void)v; }
    virtual void setVector2d(core::vector2di v) { (void)v; }
    virtual void setLine2d(core::line2df v) { (void)v; }
    virtual void setLine2d(core::line2di v) { (void)v; }
    virtual void setLine3d(core::line3df v) { (void)v; }
    virtual void setLine3d(core::line3di v) { (void)v; }
    virtual void setDimension2d(core::dimension2di v) { (void)v; }
    virtual void setBBox(core::aabbox3df v) { (void)v; }
    virtual void setPlane(core::plane3df v) { (void)v; }
    virtual void setUserPointer(void* v) { (void)v; }
    /// Sets the value text and, when `enumerationLiterals` is not null, the literals.
    virtual void setEnum(const c8* enumValue, const c8* const* enumerationLiterals)
    {
        (void)enumValue;
        (void)enumerationLiterals;
    }
    virtual void setTexture(video::ITexture* texture) { (void)texture; }

    virtual E_ATTRIBUTE_TYPE getType() const = 0;
    /// The kind's type string, also its XML element name.
    virtual const wchar_t* getTypeString() const = 0;

    core::stringc Name;
    bool Flag = false;
};

} // namespace io
} // namespace zoz
