/*
 * Declares a class for each attribute kind, derived from IAttribute, so a caller can ask a kind
 * for a type other than its own and get a conversion. Scalar kinds store one public Value and do
 * simple conversions inline. List kinds inherit storage and conversions from CNumbersAttribute and
 * add a count, an element type, a type name and, where the meaning differs, overrides. Overriding
 * one setString overload hides the other, so classes that override a single one bring the base
 * overloads back with a using declaration.
 */
#pragma once

// The attribute kinds: scalars, enumerations, texts, binary data, textures,
// user pointers, text arrays and the number lists with the kinds built on them.

#include "IAttribute.h"
#include "zozFloatCast.h"

namespace zoz {
namespace video {
class IVideoDriver;
} // namespace video

namespace io {

/// Copies a text with its terminator into a buffer of `targetSize` characters, cut to fit.
template <class T>
void copyBounded(const T* text, T* target, s32 targetSize)
{
    if (!target || targetSize <= 0)
        return;
    s32 i = 0;
    // Leaves one place for the terminator: with targetSize 4, "stone" is stored as "sto". A null
    // text gives an empty one.
    for (; text && text[i] && i < targetSize - 1; ++i)
        target[i] = text[i];
    target[i] = 0;
}

/// "%0.6f" text of a float.
core::stringc floatText(f32 f);

// A truth value. Any integer but 0 sets it, and it reads back as 1 or 0, so setting 7 gives back
// 1.
class CBoolAttribute : public IAttribute {
public:
    CBoolAttribute(const c8* name, bool value, bool flag = false);
    using IAttribute::setString;
    s32 getInt() override { return BoolValue ? 1 : 0; }
    f32 getFloat() override { return BoolValue ? 1.f : 0.f; }
    bool getBool() override { return BoolValue; }
    core::stringw getStringW() override { return core::stringw(BoolValue ? "true" : "false"); }
    void setInt(s32 v) override { BoolValue = v != 0; }
    // NaN also stores true, since it is unequal to 0.
    void setFloat(f32 v) override { BoolValue = v != 0.f; }
    void setBool(bool v) override { BoolValue = v; }
    void setString(const c8* text) override;
    E_ATTRIBUTE_TYPE getType() const override { return EAT_BOOL; }
    const wchar_t* getTypeString() const override { return L"bool"; }

    bool BoolValue;
};

// A signed 32-bit integer. Reading it as a float may round, since f32 holds every whole number
// exactly only up to 2^24.
class CIntAttribute : public IAttribute {
public:
    CIntAttribute(const c8* name, s32 value, bool flag = false);
    using IAttribute::setString;
    s32 getInt() override { return Value; }
    f32 getFloat() override { return (f32)Value; }
    bool getBool() override { return Value != 0; }
    core::stringw getStringW() override { return core::stringw(Value); }
    void setInt(s32 v) override { Value = v; }
    // Checked because a plain cast of a float outside the s32 range is undefined behaviour.
    void setFloat(f32 v) override { Value = core::checkedFloatToInt<s32>(v); }
    void setString(const c8* text) override;
    E_ATTRIBUTE_TYPE getType() const override { return EAT_INT; }
    const wchar_t* getTypeString() const override { return L"int"; }

    s32 Value;
};

// A single float. Its text has six decimals, so a tiny value such as 0.0000001 reads as "0.000000"
// there.
class CFloatAttribute : public IAttribute {
public:
    CFloatAttribute(const c8* name, f32 value, bool flag = false);
    using IAttribute::setString;
    s32 getInt() override { return core::checkedFloatToInt<s32>(Value); }
    f32 getFloat() override { return Value; }
    bool getBool() override { return Value != 0.f; }
    core::stringw getStringW() override { return core::stringw(floatText(Value).c_str()); }
    void setInt(s32 v) override { Value = (f32)v; }
    void setFloat(f32 v) override { Value = v; }
    void setString(const c8* text) override;
    E_ATTRIBUTE_TYPE getType() const override { return EAT_FLOAT; }
    const wchar_t* getTypeString() const override { return L"float"; }

    f32 Value;
};

/// A text: narrow, or wide when built from a wide text.
class CStringAttribute : public IAttribute {
public:
    CStringAttribute(const c8* name, const c8* value, bool flag = false);
    CStringAttribute(const c8* name, const wchar_t* value, bool flag = false);
    s32 getInt() override;
    f32 getFloat() override;
    bool getBool() override;
    core::stringc getString() override;
    core::stringw getStringW() override;
    void setInt(s32 v) override;
    void setFloat(f32 v) override;
    void setString(const c8* text) override;
    void setString(const wchar_t* text) override;
    /// The bytes as lower-case hexadecimal text, two digits a byte.
    void setBinary(void* data, s32 maxLength) override;
    void getBinary(void* outdata, s32 maxLength) override;
    E_ATTRIBUTE_TYPE getType() const override { return EAT_STRING; }
    const wchar_t* getTypeString() const override { return L"string"; }

    // Set by the constructor; the text setters and getters use ValueW when it is true and Value
    // when it is false.
    bool IsStringW;
    core::stringc Value;
    core::stringw ValueW;
};

/// Binary data kept as hexadecimal text.
class CBinaryAttribute : public CStringAttribute {
public:
    // The data is encoded during construction, so the caller's buffer needn't outlive the call.
    CBinaryAttribute(const c8* name, void* binaryData, s32 lengthInBytes, bool flag = false);
    E_ATTRIBUTE_TYPE getType() const override { return EAT_BINARY; }
    const wchar_t* getTypeString() const override { return L"binary"; }
};

// One name out of a list of literals. The name is what is stored, and the index is worked out from
// the list when asked for, so replacing the list can change the index without touching the name.
class CEnumAttribute : public IAttribute {
public:
    // A null literals pointer leaves the list empty, and getInt then gives -1.
    CEnumAttribute(const c8* name, const c8* value, const c8* const* literals, bool flag = false);
    using IAttribute::setString;
    s32 getInt() override;
    f32 getFloat() override { return (f32)getInt(); }
    bool getBool() override { return getInt() != 0; }
    core::stringc getString() override { return Value; }
    core::stringw getStringW() override { return core::stringw(Value.c_str()); }
    const c8* getEnum() override { return Value.c_str(); }
    void setInt(s32 v) override;
    void setFloat(f32 v) override { setInt(core::checkedFloatToInt<s32>(v)); }
    // Takes names outside the list too; getInt gives -1 for them.
    void setString(const c8* text) override { Value = text ? text : ""; }
    void setEnum(const c8* enumValue, const c8* const* enumerationLiterals) override;
    E_ATTRIBUTE_TYPE getType() const override { return EAT_ENUM; }
    const wchar_t* getTypeString() const override { return L"enum"; }

    core::stringc Value;
    // The position in this array is the number that getInt and setInt use.
    core::array<core::stringc> EnumLiterals;
};

/// A texture, found by name through the video driver when set from text.
class CTextureAttribute : public IAttribute {
public:
    // Takes counted references to both objects, given back in the destructor, so the caller keeps
    // its own. Both may be null.
    CTextureAttribute(const c8* name, video::ITexture* value, video::IVideoDriver* driver, bool flag = false);
    ~CTextureAttribute() override;
    using IAttribute::setString;
    bool getBool() override { return Value != 0; }
    video::ITexture* getTexture() override { return Value; }
    core::stringc getString() override;
    core::stringw getStringW() override { return core::stringw(getString().c_str()); }
    /// Copies the texture's name into `target`, at most `targetSize` characters with the terminator.
    virtual void getString(c8* target, s32 targetSize);
    void setString(const c8* text) override;
    void setTexture(video::ITexture* texture) override;
    E_ATTRIBUTE_TYPE getType() const override { return EAT_TEXTURE; }
    const wchar_t* getTypeString() const override { return L"texture"; }

    // Null when no texture is set. Change it through setTexture, since a direct assignment would
    // upset the reference count.
    video::ITexture* Value;
    video::IVideoDriver* Driver;
};

// An address kept as a plain value: it is neither followed nor freed here, so the lifetime of its
// target is the caller's concern.
class CUserPointerAttribute : public IAttribute {
public:
    CUserPointerAttribute(const c8* name, void* value, bool flag = false);
    using IAttribute::getString;
    using IAttribute::setString;
    s32 getInt() override;
    bool getBool() override { return Value != 0; }
    void* getUserPointer() override { return Value; }
    void setUserPointer(void* v) override { Value = v; }
    /// Writes the pointer as "0x" and lower-case hexadecimal digits into `target`.
    virtual void getString(c8* target, s32 targetSize);
    /// Reads a pointer written as "0x" and hexadecimal digits; other texts change nothing.
    void setString(const c8* text) override;
    E_ATTRIBUTE_TYPE getType() const override { return EAT_USER_POINTER; }
    const wchar_t* getTypeString() const override { return L"userPointer"; }

    void* Value;
};

// A list of wide texts, exchanged whole: getArray returns a copy, so changes to it must be put
// back with setArray.
class CStringWArrayAttribute : public IAttribute {
public:
    CStringWArrayAttribute(const c8* name, const core::array<core::stringw>& value, bool flag = false);
    core::array<core::stringw> getArray() override { return Value; }
    void setArray(const core::array<core::stringw>& arr) override { Value = arr; }
    E_ATTRIBUTE_TYPE getType() const override { return EAT_STRINGWARRAY; }
    const wchar_t* getTypeString() const override { return L"stringwarray"; }

    core::array<core::stringw> Value;
};

/// A fixed count of integers or floats, converted to and from every value type.
class CNumbersAttribute : public IAttribute {
public:
    // The count and element type are fixed from here on; no setter resizes the list or changes its
    // type.
    CNumbersAttribute(const c8* name, u32 count, bool isFloat, bool flag = false);

    // The scalar getters read the first element, except getBool, which is true when at least one
    // element isn't 0.
    s32 getInt() override;
    f32 getFloat() override;
    bool getBool() override;
    video::SColorf getColorf() override;
    video::SColor getColor() override;
    core::stringc getString() override;
    core::stringw getStringW() override;
    // Getters for larger types treat missing elements as 0, apart from getRect and getMatrix,
    // which have their own fallbacks.
    core::vector3df getVector() override;
    core::position2di getPosition() override;
    core::rect<s32> getRect() override;
    core::quaternion getQuaternion() override;
    core::matrix4 getMatrix() override;
    core::triangle3df getTriangle() override;
    core::line2df getLine2d() override;
    core::line3df getLine3d() override;
    core::aabbox3df getBBox() override;
    core::plane3df getPlane() override;

    void setInt(s32 v) override;
    void setFloat(f32 v) override;
    // Goes through the virtual setInt, so a subclass that overrides setInt also changes what this
    // stores.
    void setBool(bool v) override { setInt(v ? 1 : 0); }
    void setString(const c8* text) override;
    void setString(const wchar_t* text) override;
    void setColor(video::SColorf color) override;
    void setColor(video::SColor color) override;
    // The typed setters replace the whole list. Surplus parts are dropped and elements without a
    // part become 0, so a vector stored in a list of two loses Z.
    void setVector(core::vector3df v) override;
    void setPosition(core::position2di v) override;
    void setVector2d(core::vector2df v) override;
    void setVector2d(core::vector2di v) override;
    void setDimension2d(core::dimension2di v) override;
    void setRect(core::rect<s32> v) override;
    void setLine2d(core::line2df v) override;
    void setLine2d(core::line2di v) override;
    void setQuaternion(core::quaternion v) override;
    void setMatrix(core::matrix4 v) override;
    void setPlane(core::plane3df v) override;
    void setBBox(core::aabbox3df v) override;
    void setTriangle(core::triangle3df v) override;

    /// A copy of the elements as floats (refilled from the integers on an integer list).
    virtual core::array<f32> getFloatArray();
    /// A copy of the elements as integers (refilled, truncated, on a float list).
    virtual core::array<s32> getIntArray();
    // Forwards to the virtual setBBox, as setTriangle3d does to setTriangle, so overriding the
    // target changes both.
    virtual void setBoundingBox(core::aabbox3df v) { setBBox(v); }
    virtual void setTriangle3d(core::triangle3df v) { setTriangle(v); }
    virtual void setFloatArray(const core::array<f32>& vals);
    virtual void setIntArray(const core::array<s32>& vals);
    virtual bool isNumberList() { return true; }
    virtual bool isFloat() { return IsFloat; }

    // Plain lists report just their element type; the subclasses below replace this with their own
    // kind.
    E_ATTRIBUTE_TYPE getType() const override { return IsFloat ? EAT_FLOATARRAY : EAT_INTARRAY; }
    const wchar_t* getTypeString() const override { return IsFloat ? L"floatlist" : L"intlist"; }

protected:
    // Zeroes the native array; setComponents and setString call it first so that no old element is
    // left behind.
    void reset();
    /// Resets, then stores float components in order (truncated into integers).
    void setComponents(const f32* values, u32 n);
    /// Resets, then stores integer components in order.
    void setComponents(const s32* values, u32 n);
    f32 elementF(u32 i) const;
    s32 elementI(u32 i) const;

    // IsFloat tells which of the two arrays holds the elements. The other is scratch space for
    // getIntArray or getFloatArray and may be out of date.
    core::array<s32> ValueI;
    core::array<f32> ValueF;
    // Must equal the size of the native array, as the loops index by it without another check.
    u32 Count;
    bool IsFloat;
};

/// Colours as four floats, 1 meaning full intensity.
class CColorfAttribute : public CNumbersAttribute {
public:
    CColorfAttribute(const c8* name, video::SColorf value, bool flag = false);
    // The packed word has alpha in its top byte, although alpha is the last element.
    s32 getInt() override;
    f32 getFloat() override;
    // Unpacks such a word into the four elements instead of writing the same value to each.
    void setInt(s32 v) override;
    void setFloat(f32 v) override;
    E_ATTRIBUTE_TYPE getType() const override { return EAT_COLORF; }
    const wchar_t* getTypeString() const override { return L"colorf"; }
};

/// A colour whose wide text is eight hexadecimal digits, alpha first.
class CColorAttribute : public CColorfAttribute {
public:
    CColorAttribute(const c8* name, video::SColor value, bool flag = false);
    using CNumbersAttribute::setString;
    core::stringw getStringW() override;
    // The wide overload, kept visible by the using line, converts its text and then calls this
    // one.
    void setString(const c8* text) override;
    E_ATTRIBUTE_TYPE getType() const override { return EAT_COLOR; }
    const wchar_t* getTypeString() const override { return L"color"; }
};

// Three floats x, y, z. As a matrix they go into elements 12 to 14, where the plain list would put
// them in 0 to 2.
class CVector3DAttribute : public CNumbersAttribute {
public:
    CVector3DAttribute(const c8* name, core::vector3df value, bool flag = false);
    core::matrix4 getMatrix() override;
    E_ATTRIBUTE_TYPE getType() const override { return EAT_VECTOR3D; }
    const wchar_t* getTypeString() const override { return L"vector3d"; }
};

// Two integers, so float input such as 3.7 is truncated to 3.
class CPosition2DAttribute : public CNumbersAttribute {
public:
    CPosition2DAttribute(const c8* name, core::position2di value, bool flag = false);
    E_ATTRIBUTE_TYPE getType() const override { return EAT_POSITION2D; }
    const wchar_t* getTypeString() const override { return L"position"; }
};

// Four integers: left, top, right and bottom, not a width and height.
class CRectAttribute : public CNumbersAttribute {
public:
    CRectAttribute(const c8* name, core::rect<s32> value, bool flag = false);
    E_ATTRIBUTE_TYPE getType() const override { return EAT_RECT; }
    const wchar_t* getTypeString() const override { return L"rect"; }
};

// Sixteen floats in the matrix's own element order. Read as a quaternion they give the rotation,
// not the first four elements.
class CMatrixAttribute : public CNumbersAttribute {
public:
    CMatrixAttribute(const c8* name, const core::matrix4& value, bool flag = false);
    core::quaternion getQuaternion() override;
    E_ATTRIBUTE_TYPE getType() const override { return EAT_MATRIX; }
    const wchar_t* getTypeString() const override { return L"matrix"; }
};

// Four floats x, y, z, w; read as a matrix they are converted to a rotation.
class CQuaternionAttribute : public CNumbersAttribute {
public:
    CQuaternionAttribute(const c8* name, core::quaternion value, bool flag = false);
    core::matrix4 getMatrix() override;
    E_ATTRIBUTE_TYPE getType() const override { return EAT_QUATERNION; }
    const wchar_t* getTypeString() const override { return L"quaternion"; }
};

// Six floats: the minimum edge, then the maximum. They are stored as given, without sorting.
class CBBoxAttribute : public CNumbersAttribute {
public:
    CBBoxAttribute(const c8* name, core::aabbox3df value, bool flag = false);
    E_ATTRIBUTE_TYPE getType() const override { return EAT_BBOX; }
    const wchar_t* getTypeString() const override { return L"box3d"; }
};

// Four floats: the normal, then D, stored as given without normalising.
class CPlaneAttribute : public CNumbersAttribute {
public:
    CPlaneAttribute(const c8* name, core::plane3df value, bool flag = false);
    E_ATTRIBUTE_TYPE getType() const override { return EAT_PLANE; }
    const wchar_t* getTypeString() const override { return L"plane"; }
};

// Nine floats, three per corner. getPlane computes the plane through the corners rather than
// taking the first four elements.
class CTriangleAttribute : public CNumbersAttribute {
public:
    CTriangleAttribute(const c8* name, core::triangle3df value, bool flag = false);
    core::plane3df getPlane() override;
    E_ATTRIBUTE_TYPE getType() const override { return EAT_TRIANGLE3D; }
    const wchar_t* getTypeString() const override { return L"triangle"; }
};

// Four floats: start x and y, then end x and y.
class CLine2dAttribute : public CNumbersAttribute {
public:
    CLine2dAttribute(const c8* name, core::line2df value, bool flag = false);
    E_ATTRIBUTE_TYPE getType() const override { return EAT_LINE2D; }
    const wchar_t* getTypeString() const override { return L"line2d"; }
};

// Six floats: the start point, then the end point. A later value can be given as a float array or
// text with the parts in that order.
class CLine3dAttribute : public CNumbersAttribute {
public:
    CLine3dAttribute(const c8* name, core::line3df value, bool flag = false);
    E_ATTRIBUTE_TYPE getType() const override { return EAT_LINE3D; }
    const wchar_t* getTypeString() const override { return L"line3d"; }
};

} // namespace io
} // namespace zoz
