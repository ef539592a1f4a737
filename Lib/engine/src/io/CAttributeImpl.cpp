/*
 * Implements the conversions that let a named value be read or written as another type. Scalar,
 * text and pointer kinds keep a native value and convert on each call; the texture kind holds
 * counted references to its driver and texture. Fixed-size lists share one path: typed setters
 * flatten their argument into components, setComponents stores them in the list's element type,
 * and typed getters rebuild values through elementF and elementI. List subclasses fix the count
 * and element type, store their first value in the constructor body, and override conversions
 * whose meaning differs, such as packed colours.
 */
#include "CAttributeImpl.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "ITexture.h"
#include "IVideoDriver.h"
#include "fast_atof.h"

namespace zoz {
namespace io {

core::stringc floatText(f32 f)
{
    // The longest result, a sign, 39 digits, the point and 6 decimals, takes 47 characters, so no
    // float is cut. 1.5 becomes "1.500000".
    c8 tmp[512];
    std::snprintf(tmp, sizeof(tmp), "%0.6f", (f64)f);
    return core::stringc(tmp);
}

namespace {

bool equalsFolded(const core::stringc& text, const c8* literal)
{
    core::stringc a(text);
    core::stringc b(literal);
    a.make_lower();
    b.make_lower();
    return a == b;
}

/// Channel of a float colour as 0-255, truncated and cut to its low 8 bits.
u32 channelByte(f32 v)
{
    // 1.0 gives 255 and 0.5 gives 127 (127.5 truncated), while 2.0 gives 510, whose low 8 bits are
    // 254.
    const f32 x = v * 255.f;
    // The negated comparison also catches NaN, which x <= 0 would let through.
    if (!(x > 0.f))
        return 0;
    // The literal rounds to 2^64 as a float. Values from there up, infinity included, don't fit in
    // u64, and converting them would be undefined behaviour.
    if (x >= 18446744073709551615.f)
        return 0;
    return u32((u64)x & 0xffu);
}

} // namespace

// Scalars

CBoolAttribute::CBoolAttribute(const c8* name, bool value, bool flag) : BoolValue(value)
{
    Name = name;
    Flag = flag;
}

// The match is exact and case-sensitive: "True", "1" and null all store false.
void CBoolAttribute::setString(const c8* text)
{
    BoolValue = text && std::strcmp(text, "true") == 0;
}

CIntAttribute::CIntAttribute(const c8* name, s32 value, bool flag) : Value(value)
{
    Name = name;
    Flag = flag;
}

// atoi stops at the first character that is no digit, so "12px" gives 12 and "px" gives 0. Null is
// caught first because atoi can't take it.
void CIntAttribute::setString(const c8* text)
{
    Value = text ? std::atoi(text) : 0;
}

CFloatAttribute::CFloatAttribute(const c8* name, f32 value, bool flag) : Value(value)
{
    Name = name;
    Flag = flag;
}

void CFloatAttribute::setString(const c8* text)
{
    Value = core::fast_atof(text);
}

// Texts

CStringAttribute::CStringAttribute(const c8* name, const c8* value, bool flag) : IsStringW(false)
{
    Name = name;
    Flag = flag;
    // The initialiser has already set IsStringW, which setString needs to pick the field it
    // writes.
    setString(value);
}

CStringAttribute::CStringAttribute(const c8* name, const wchar_t* value, bool flag) : IsStringW(true)
{
    Name = name;
    Flag = flag;
    setString(value);
}

core::stringc CStringAttribute::getString()
{
    return IsStringW ? core::stringc(ValueW.c_str()) : Value;
}

core::stringw CStringAttribute::getStringW()
{
    return IsStringW ? ValueW : core::stringw(Value.c_str());
}

s32 CStringAttribute::getInt()
{
    return std::atoi(getString().c_str());
}

f32 CStringAttribute::getFloat()
{
    return core::fast_atof(getString().c_str());
}

// Unlike CBoolAttribute::setString this ignores case, so "TRUE" is true; "1" is still false.
bool CStringAttribute::getBool()
{
    return equalsFolded(getString(), "true");
}

void CStringAttribute::setInt(s32 v)
{
    setString(core::stringc(v).c_str());
}

void CStringAttribute::setFloat(f32 v)
{
    setString(floatText(v).c_str());
}

void CStringAttribute::setString(const c8* text)
{
    if (!text)
        text = "";
    if (IsStringW)
        ValueW = text;
    else
        Value = text;
}

// The stored form doesn't follow the argument: wide text given to a narrow attribute is converted
// and put in Value.
void CStringAttribute::setString(const wchar_t* text)
{
    if (!text)
        text = L"";
    if (IsStringW)
        ValueW = text;
    else
        Value = text;
}

void CStringAttribute::setBinary(void* data, s32 maxLength)
{
    static const c8 digits[] = "0123456789abcdef";
    // Cleared before the check, so a null or empty block leaves an empty text and not the old one.
    Value = "";
    if (maxLength <= 0 || !data)
        return;
    core::stringc hex;
    // Two digits a byte plus one for the terminator. The largest s32 length gives 4294967295,
    // which still fits in u32.
    hex.reallocate(u32(maxLength) * 2u + 1u);
    const u8* bytes = static_cast<const u8*>(data);
    for (s32 i = 0; i < maxLength; ++i) {
        hex.append(digits[bytes[i] >> 4]);
        hex.append(digits[bytes[i] & 0x0f]);
    }
    Value = hex;
}

void CStringAttribute::getBinary(void* outdata, s32 maxLength)
{
    if (maxLength <= 0 || !outdata)
        return;
    u8* out = static_cast<u8*>(outdata);
    // Zeroed first so that bytes the text doesn't reach are defined.
    std::memset(out, 0, size_t(maxLength));
    const c8* p = Value.c_str();
    // Stops at the end of the text or the buffer, whichever comes first. Digits are paired from
    // the left, so "abc" fills 0xab and then 0xc0, the missing low digit counting as 0.
    for (s32 i = 0; *p && i < maxLength; ++i) {
        u8 high = 0;
        u8 low = 0;
        const c8 h = *p++;
        if (h >= '0' && h <= '9')
            high = u8(h - '0');
        else if (h >= 'a' && h <= 'f')
            high = u8(h - 'a' + 10);
        if (*p) {
            const c8 l = *p++;
            if (l >= '0' && l <= '9')
                low = u8(l - '0');
            else if (l >= 'a' && l <= 'f')
                low = u8(l - 'a' + 10);
        }
        out[i] = u8((high << 4) | low);
    }
}

CBinaryAttribute::CBinaryAttribute(const c8* name, void* binaryData, s32 lengthInBytes, bool flag)
    : CStringAttribute(name, "", flag)
{
    // The narrow "" given to the base makes IsStringW false, so getString returns the digits that
    // setBinary puts in Value.
    setBinary(binaryData, lengthInBytes);
}

// Enumerations

CEnumAttribute::CEnumAttribute(const c8* name, const c8* value, const c8* const* literals, bool flag)
{
    Name = name;
    Flag = flag;
    setEnum(value, literals);
}

// A null literal list keeps the present one and changes only the value. The value is stored even
// when no literal matches it.
void CEnumAttribute::setEnum(const c8* enumValue, const c8* const* enumerationLiterals)
{
    if (enumerationLiterals) {
        u32 count = 0;
        // The list carries no length; a null pointer marks its end.
        while (enumerationLiterals[count])
            ++count;
        // The given list replaces the old one: keeping old literals in front
        // would grow the list on every call and shift the indexes of the new ones.
        EnumLiterals.set_used(0);
        for (u32 i = 0; i < count; ++i)
            EnumLiterals.push_back(core::stringc(enumerationLiterals[i]));
    }
    setString(enumValue);
}

// The index is searched for on each call, ignoring case; the first match wins and -1 means the
// text is no literal. With "low" and "high", "HIGH" gives 1.
s32 CEnumAttribute::getInt()
{
    for (u32 i = 0; i < EnumLiterals.size(); ++i)
        if (Value.equals_ignore_case(EnumLiterals[i]))
            return (s32)i;
    return -1;
}

// An index outside the list clears the value: with two literals, 1 stores the second, while 2 or
// -1 stores an empty text.
void CEnumAttribute::setInt(s32 v)
{
    if (v < 0 || u32(v) >= EnumLiterals.size())
        Value = "";
    else
        Value = EnumLiterals[u32(v)];
}

// Textures

CTextureAttribute::CTextureAttribute(const c8* name, video::ITexture* value, video::IVideoDriver* driver, bool flag)
    : Value(0), Driver(driver)
{
    Name = name;
    Flag = flag;
    // Keeps the driver alive for later setString calls; the destructor gives this reference back.
    if (Driver)
        Driver->grab();
    // Value must already be null here, because setTexture drops whatever it finds there.
    setTexture(value);
}

CTextureAttribute::~CTextureAttribute()
{
    if (Driver)
        Driver->drop();
    if (Value)
        Value->drop();
}

core::stringc CTextureAttribute::getString()
{
    return Value ? Value->getName() : core::stringc();
}

void CTextureAttribute::getString(c8* target, s32 targetSize)
{
    copyBounded(Value ? Value->getName().c_str() : "", target, targetSize);
}

// Textures are found by name through the driver, so without one nothing changes, not even for an
// empty text. With a driver, a null or empty text clears the texture, and so does a null result
// from the lookup.
void CTextureAttribute::setString(const c8* text)
{
    if (!Driver)
        return;
    if (!text || !*text)
        setTexture(0);
    else
        setTexture(Driver->getTexture(text));
}

// Value holds one counted reference while it isn't null. Passing null releases the old texture and
// stores none.
void CTextureAttribute::setTexture(video::ITexture* texture)
{
    // Grab first: setting the same texture again must not release it.
    if (texture)
        texture->grab();
    if (Value)
        Value->drop();
    Value = texture;
}

// User pointers

CUserPointerAttribute::CUserPointerAttribute(const c8* name, void* value, bool flag) : Value(value)
{
    Name = name;
    Flag = flag;
}

// Keeps the low 32 bits: 0x123456789 gives 0x23456789, so different 64-bit pointers can give equal
// integers.
s32 CUserPointerAttribute::getInt()
{
    return (s32)(u32)(uintptr_t)Value;
}

void CUserPointerAttribute::getString(c8* target, s32 targetSize)
{
    if (!target || targetSize <= 0)
        return;
    std::snprintf(target, size_t(targetSize), "0x%llx", (unsigned long long)(uintptr_t)Value);
}

void CUserPointerAttribute::setString(const c8* text)
{
    unsigned long long v = 0;
    // v is used only after a successful scan, so null or unreadable text keeps the old pointer.
    // "0x1f" stores address 31.
    if (text && std::sscanf(text, "0x%llx", &v) == 1)
        Value = (void*)(uintptr_t)v;
}

CStringWArrayAttribute::CStringWArrayAttribute(const c8* name, const core::array<core::stringw>& value, bool flag)
    : Value(value)
{
    Name = name;
    Flag = flag;
}

// Number lists

CNumbersAttribute::CNumbersAttribute(const c8* name, u32 count, bool isFloat, bool flag)
    : Count(count), IsFloat(isFloat)
{
    Name = name;
    Flag = flag;
    // Just the array of the native type is sized here; the other stays empty until getFloatArray
    // or getIntArray needs it for a conversion.
    if (IsFloat)
        ValueF.set_used(Count);
    else
        ValueI.set_used(Count);
    reset();
}

void CNumbersAttribute::reset()
{
    for (u32 i = 0; i < Count; ++i) {
        if (IsFloat)
            ValueF[i] = 0.f;
        else
            ValueI[i] = 0;
    }
}

// Typed setters with float parts end here. Values past Count are dropped and elements past n
// become 0, so three parts on a list of four end in 0. The input must not point into this list's
// own array, which reset clears before the copy.
void CNumbersAttribute::setComponents(const f32* values, u32 n)
{
    reset();
    for (u32 i = 0; i < n && i < Count; ++i) {
        if (IsFloat)
            ValueF[i] = values[i];
        else
            ValueI[i] = core::checkedFloatToInt<s32>(values[i]);
    }
}

void CNumbersAttribute::setComponents(const s32* values, u32 n)
{
    reset();
    for (u32 i = 0; i < n && i < Count; ++i) {
        if (IsFloat)
            ValueF[i] = (f32)values[i];
        else
            ValueI[i] = values[i];
    }
}

// Reading past the end gives 0 instead of failing, which lets a getter such as getVector work on a
// list of one or two elements.
f32 CNumbersAttribute::elementF(u32 i) const
{
    if (i >= Count)
        return 0.f;
    return IsFloat ? ValueF[i] : (f32)ValueI[i];
}

s32 CNumbersAttribute::elementI(u32 i) const
{
    if (i >= Count)
        return 0;
    return IsFloat ? core::checkedFloatToInt<s32>(ValueF[i]) : ValueI[i];
}

s32 CNumbersAttribute::getInt()
{
    return elementI(0);
}

f32 CNumbersAttribute::getFloat()
{
    return elementF(0);
}

bool CNumbersAttribute::getBool()
{
    for (u32 i = 0; i < Count; ++i)
        if (IsFloat ? ValueF[i] != 0.f : ValueI[i] != 0)
            return true;
    return false;
}

// Elements are read as r, g, b, a. Integers count as 0-255, so 255 becomes 1.0; floats are taken
// as they are. A list of three has alpha 0, since elementF supplies the missing part.
video::SColorf CNumbersAttribute::getColorf()
{
    video::SColorf c(0.f, 0.f, 0.f, 0.f);
    f32 v[4];
    for (u32 i = 0; i < 4; ++i)
        v[i] = IsFloat ? elementF(i) : elementF(i) / 255.f;
    c.r = v[0];
    c.g = v[1];
    c.b = v[2];
    c.a = v[3];
    return c;
}

video::SColor CNumbersAttribute::getColor()
{
    const video::SColorf c = getColorf();
    // The constructor takes alpha first, unlike the element order.
    return video::SColor(channelByte(c.a), channelByte(c.r), channelByte(c.g), channelByte(c.b));
}

// setString can read this back: integers print as "1, 2" and floats as "1.000000, 2.000000".
core::stringc CNumbersAttribute::getString()
{
    core::stringc text;
    for (u32 i = 0; i < Count; ++i) {
        if (i)
            text.append(", ");
        if (IsFloat)
            text.append(floatText(ValueF[i]));
        else
            text.append(core::stringc(ValueI[i]));
    }
    return text;
}

core::stringw CNumbersAttribute::getStringW()
{
    return core::stringw(CNumbersAttribute::getString().c_str());
}

core::vector3df CNumbersAttribute::getVector()
{
    return core::vector3df(elementF(0), elementF(1), elementF(2));
}

core::position2di CNumbersAttribute::getPosition()
{
    return core::position2di(elementI(0), elementI(1));
}

core::rect<s32> CNumbersAttribute::getRect()
{
    core::rect<s32> r;
    r.UpperLeftCorner.X = elementI(0);
    r.UpperLeftCorner.Y = elementI(1);
    // A list without these elements repeats the upper left corner: {10, 20} becomes an empty
    // rectangle at 10, 20 rather than one reaching back to 0, 0.
    r.LowerRightCorner.X = Count > 2 ? elementI(2) : r.UpperLeftCorner.X;
    r.LowerRightCorner.Y = Count > 3 ? elementI(3) : r.UpperLeftCorner.Y;
    return r;
}

core::quaternion CNumbersAttribute::getQuaternion()
{
    return core::quaternion(elementF(0), elementF(1), elementF(2), elementF(3));
}

core::matrix4 CNumbersAttribute::getMatrix()
{
    core::matrix4 m;
    // A shorter list overwrites only the first Count elements; the rest keep what the matrix
    // constructor gave them.
    for (u32 i = 0; i < 16 && i < Count; ++i)
        m[i] = elementF(i);
    return m;
}

core::triangle3df CNumbersAttribute::getTriangle()
{
    return core::triangle3df(core::vector3df(elementF(0), elementF(1), elementF(2)),
                             core::vector3df(elementF(3), elementF(4), elementF(5)),
                             core::vector3df(elementF(6), elementF(7), elementF(8)));
}

core::line2df CNumbersAttribute::getLine2d()
{
    return core::line2df(elementF(0), elementF(1), elementF(2), elementF(3));
}

core::line3df CNumbersAttribute::getLine3d()
{
    return core::line3df(elementF(0), elementF(1), elementF(2), elementF(3), elementF(4), elementF(5));
}

core::aabbox3df CNumbersAttribute::getBBox()
{
    return core::aabbox3df(core::vector3df(elementF(0), elementF(1), elementF(2)),
                           core::vector3df(elementF(3), elementF(4), elementF(5)));
}

core::plane3df CNumbersAttribute::getPlane()
{
    return core::plane3df(core::vector3df(elementF(0), elementF(1), elementF(2)), elementF(3));
}

// On an integer list ValueF is only a buffer, refilled on each call because the setters write to
// ValueI alone.
core::array<f32> CNumbersAttribute::getFloatArray()
{
    if (!IsFloat) {
        ValueF.set_used(Count);
        for (u32 i = 0; i < Count; ++i)
            ValueF[i] = (f32)ValueI[i];
    }
    return ValueF;
}

core::array<s32> CNumbersAttribute::getIntArray()
{
    if (IsFloat) {
        ValueI.set_used(Count);
        for (u32 i = 0; i < Count; ++i)
            ValueI[i] = core::checkedFloatToInt<s32>(ValueF[i]);
    }
    return ValueI;
}

// Fills the whole list, whereas getInt reads just the first element.
void CNumbersAttribute::setInt(s32 v)
{
    for (u32 i = 0; i < Count; ++i) {
        if (IsFloat)
            ValueF[i] = (f32)v;
        else
            ValueI[i] = v;
    }
}

void CNumbersAttribute::setFloat(f32 v)
{
    for (u32 i = 0; i < Count; ++i) {
        if (IsFloat)
            ValueF[i] = v;
        else
            ValueI[i] = core::checkedFloatToInt<s32>(v);
    }
}

// Takes numbers in order and skips what lies between them, so separators are free: "x=4; y=-2" on
// a list of three gives 4, -2, 0. Null or empty text leaves zeros, because reset runs first.
void CNumbersAttribute::setString(const c8* text)
{
    reset();
    const c8* p = text ? text : "";
    for (u32 i = 0; i < Count; ++i) {
        while (*p && *p != '-' && (*p < '0' || *p > '9'))
            ++p;
        if (!*p)
            break;
        f32 v = 0.f;
        // Returns the position after the number, where the next search goes on. Integer lists also
        // parse as float, so "2.9" is stored as 2.
        p = core::parseFloatFast(p, v);
        if (IsFloat)
            ValueF[i] = v;
        else
            ValueI[i] = core::checkedFloatToInt<s32>(v);
    }
}

void CNumbersAttribute::setString(const wchar_t* text)
{
    const core::stringc narrow(text ? text : L"");
    // A virtual call, so a wide text given to CColorAttribute reaches its own hexadecimal reader.
    setString(narrow.c_str());
}

void CNumbersAttribute::setColor(video::SColorf color)
{
    f32 v[4] = {color.r, color.g, color.b, color.a};
    // Integer lists hold 0-255, so 0.5 is scaled to 127.5 and stored as 127.
    if (!IsFloat)
        for (f32& c : v)
            c *= 255.f;
    setComponents(v, 4);
}

// Bytes go into an integer list directly, without a float division and its rounding; in a float
// list 255 becomes 1.0.
void CNumbersAttribute::setColor(video::SColor color)
{
    if (IsFloat) {
        const f32 v[4] = {color.getRed() / 255.f, color.getGreen() / 255.f, color.getBlue() / 255.f,
                          color.getAlpha() / 255.f};
        setComponents(v, 4);
    } else {
        const s32 v[4] = {(s32)color.getRed(), (s32)color.getGreen(), (s32)color.getBlue(), (s32)color.getAlpha()};
        setComponents(v, 4);
    }
}

void CNumbersAttribute::setVector(core::vector3df v)
{
    const f32 c[3] = {v.X, v.Y, v.Z};
    setComponents(c, 3);
}

void CNumbersAttribute::setPosition(core::position2di v)
{
    const s32 c[2] = {v.X, v.Y};
    setComponents(c, 2);
}

void CNumbersAttribute::setVector2d(core::vector2df v)
{
    const f32 c[2] = {v.X, v.Y};
    setComponents(c, 2);
}

void CNumbersAttribute::setVector2d(core::vector2di v)
{
    const s32 c[2] = {v.X, v.Y};
    setComponents(c, 2);
}

void CNumbersAttribute::setDimension2d(core::dimension2di v)
{
    const s32 c[2] = {v.Width, v.Height};
    setComponents(c, 2);
}

// Stores both corners, not a size, in the order getRect expects.
void CNumbersAttribute::setRect(core::rect<s32> v)
{
    const s32 c[4] = {v.UpperLeftCorner.X, v.UpperLeftCorner.Y, v.LowerRightCorner.X, v.LowerRightCorner.Y};
    setComponents(c, 4);
}

void CNumbersAttribute::setLine2d(core::line2df v)
{
    const f32 c[4] = {v.start.X, v.start.Y, v.end.X, v.end.Y};
    setComponents(c, 4);
}

void CNumbersAttribute::setLine2d(core::line2di v)
{
    const s32 c[4] = {v.start.X, v.start.Y, v.end.X, v.end.Y};
    setComponents(c, 4);
}

void CNumbersAttribute::setQuaternion(core::quaternion v)
{
    const f32 c[4] = {v.X, v.Y, v.Z, v.W};
    setComponents(c, 4);
}

void CNumbersAttribute::setMatrix(core::matrix4 v)
{
    setComponents(v.pointer(), 16);
}

void CNumbersAttribute::setPlane(core::plane3df v)
{
    const f32 c[4] = {v.Normal.X, v.Normal.Y, v.Normal.Z, v.D};
    setComponents(c, 4);
}

void CNumbersAttribute::setBBox(core::aabbox3df v)
{
    const f32 c[6] = {v.MinEdge.X, v.MinEdge.Y, v.MinEdge.Z, v.MaxEdge.X, v.MaxEdge.Y, v.MaxEdge.Z};
    setComponents(c, 6);
}

void CNumbersAttribute::setTriangle(core::triangle3df v)
{
    const f32 c[9] = {v.pointA.X, v.pointA.Y, v.pointA.Z, v.pointB.X, v.pointB.Y,
                      v.pointB.Z, v.pointC.X, v.pointC.Y, v.pointC.Z};
    setComponents(c, 9);
}

// The list keeps its size: extra input is dropped, and an empty array sets the elements to 0.
void CNumbersAttribute::setFloatArray(const core::array<f32>& vals)
{
    setComponents(vals.const_pointer(), vals.size());
}

void CNumbersAttribute::setIntArray(const core::array<s32>& vals)
{
    setComponents(vals.const_pointer(), vals.size());
}

// Colours

CColorfAttribute::CColorfAttribute(const c8* name, video::SColorf value, bool flag)
    : CNumbersAttribute(name, 4, true, flag)
{
    setColor(value);
}

// Packs the colour as 0xAARRGGBB although the elements are r, g, b, a. Opaque red gives
// 0xffff0000, which is negative as s32.
s32 CColorfAttribute::getInt()
{
    const video::SColor c = getColor();
    return (s32)((c.getAlpha() << 24) | (c.getRed() << 16) | (c.getGreen() << 8) | c.getBlue());
}

// Through u32, so a word with the top bit set stays positive: 0xff000000 gives 4278190080, not
// -16777216.
f32 CColorfAttribute::getFloat()
{
    return (f32)(u32)getInt();
}

// The reverse of getInt: 0x80ff0000 gives r 1, g 0, b 0 and a about 0.502. ValueF can be written
// directly because the constructor fixes four floats.
void CColorfAttribute::setInt(s32 v)
{
    const u32 u = (u32)v;
    const f32 scale = 0.003921569f;
    ValueF[0] = f32((u >> 16) & 0xff) * scale;
    ValueF[1] = f32((u >> 8) & 0xff) * scale;
    ValueF[2] = f32(u & 0xff) * scale;
    ValueF[3] = f32((u >> 24) & 0xff) * scale;
}

void CColorfAttribute::setFloat(f32 v)
{
    // Through 64 bits, so the float of an unsigned colour word comes back whole.
    setInt((s32)(u32)(u64)core::checkedFloatToInt<s64>(v));
}

CColorAttribute::CColorAttribute(const c8* name, video::SColor value, bool flag)
    : CColorfAttribute(name, video::SColorf(0.f, 0.f, 0.f, 0.f), flag)
{
    setColor(value);
}

core::stringw CColorAttribute::getStringW()
{
    c8 tmp[16];
    // Leading zeros are kept, so red with alpha 0 is "00ff0000"; with the terminator this takes 9
    // of the 16 characters.
    std::snprintf(tmp, sizeof(tmp), "%08x", (u32)getInt());
    return core::stringw(tmp);
}

// Reads up to eight hexadecimal digits, the form getStringW writes. Null or text without a
// readable number leaves the colour as it was.
void CColorAttribute::setString(const c8* text)
{
    unsigned int c = 0;
    if (text && std::sscanf(text, "%08x", &c) == 1)
        setColor(video::SColor((u32)c));
}

// Kinds with derived values

CVector3DAttribute::CVector3DAttribute(const c8* name, core::vector3df value, bool flag)
    : CNumbersAttribute(name, 3, true, flag)
{
    setVector(value);
}

core::matrix4 CVector3DAttribute::getMatrix()
{
    core::matrix4 m;
    m[12] = elementF(0);
    m[13] = elementF(1);
    m[14] = elementF(2);
    return m;
}

CPosition2DAttribute::CPosition2DAttribute(const c8* name, core::position2di value, bool flag)
    : CNumbersAttribute(name, 2, false, flag)
{
    setPosition(value);
}

CRectAttribute::CRectAttribute(const c8* name, core::rect<s32> value, bool flag)
    : CNumbersAttribute(name, 4, false, flag)
{
    setRect(value);
}

CMatrixAttribute::CMatrixAttribute(const c8* name, const core::matrix4& value, bool flag)
    : CNumbersAttribute(name, 16, true, flag)
{
    setMatrix(value);
}

// Picks a part large enough to divide by, judged from the diagonal: for a rotation, t equals 4W^2
// - 1. The identity has t = 3, so s = 2, W = 1 and the other parts are 0.
core::quaternion CMatrixAttribute::getQuaternion()
{
    const core::matrix4 m = getMatrix();
    const f32 t = m[0] + m[5] + m[10];
    f32 X, Y, Z, W;
    if (t > 0.f) {
        const f32 s = std::sqrt(t + 1.f);
        W = s / 2.f;
        const f32 s2 = 0.5f / s;
        X = (m[9] - m[6]) * s2;
        Y = (m[2] - m[8]) * s2;
        Z = (m[4] - m[1]) * s2;
    } else if (m[0] > m[5] && m[0] > m[10]) {
        // W may be near 0 from here on, so the part with the largest diagonal element is computed
        // first. A half turn about X has the diagonal 1, -1, -1, which gives s = 2, X = 1 and 0
        // for the others.
        const f32 s = std::sqrt(m[0] - m[5] - m[10] + 1.f);
        X = s / 2.f;
        const f32 s2 = 0.5f / s;
        Y = (m[4] + m[1]) * s2;
        Z = (m[2] + m[8]) * s2;
        W = (m[9] - m[6]) * s2;
    } else if (m[5] > m[10]) {
        const f32 s = std::sqrt(m[5] - m[0] - m[10] + 1.f);
        Y = s / 2.f;
        const f32 s2 = 0.5f / s;
        X = (m[4] + m[1]) * s2;
        Z = (m[9] + m[6]) * s2;
        W = (m[2] - m[8]) * s2;
    } else {
        const f32 s = std::sqrt(m[10] - m[0] - m[5] + 1.f);
        Z = s / 2.f;
        const f32 s2 = 0.5f / s;
        X = (m[2] + m[8]) * s2;
        Y = (m[9] + m[6]) * s2;
        W = (m[4] - m[1]) * s2;
    }
    const f32 n = X * X + Y * Y + Z * Z + W * W;
    // Scaled or rounded input doesn't give unit length. The identity times 2 has t = 6, W about
    // 1.323 and n = 1.75, and this brings W back to 1.
    if (n != 1.f) {
        const f32 inv = 1.f / std::sqrt(n);
        X *= inv;
        Y *= inv;
        Z *= inv;
        W *= inv;
    }
    return core::quaternion(X, Y, Z, W);
}

CQuaternionAttribute::CQuaternionAttribute(const c8* name, core::quaternion value, bool flag)
    : CNumbersAttribute(name, 4, true, flag)
{
    setQuaternion(value);
}

// The list getter would copy the four parts into the first matrix elements instead of building a
// rotation.
core::matrix4 CQuaternionAttribute::getMatrix()
{
    return core::quaternion(elementF(0), elementF(1), elementF(2), elementF(3)).getMatrix();
}

CBBoxAttribute::CBBoxAttribute(const c8* name, core::aabbox3df value, bool flag)
    : CNumbersAttribute(name, 6, true, flag)
{
    setBBox(value);
}

CPlaneAttribute::CPlaneAttribute(const c8* name, core::plane3df value, bool flag)
    : CNumbersAttribute(name, 4, true, flag)
{
    setPlane(value);
}

CTriangleAttribute::CTriangleAttribute(const c8* name, core::triangle3df value, bool flag)
    : CNumbersAttribute(name, 9, true, flag)
{
    setTriangle(value);
}

core::plane3df CTriangleAttribute::getPlane()
{
    const core::triangle3df t = getTriangle();
    // The order of the factors sets the side the normal faces: corners (0,0,0), (1,0,0), (0,1,0)
    // give (0,0,-1).
    core::vector3df normal = (t.pointC - t.pointA).crossProduct(t.pointB - t.pointA);
    const f32 length = normal.getLength();
    // Corners on one line give a zero normal, which is left as it is to avoid dividing by 0.
    if (length != 0.f)
        normal = normal / length;
    // D makes the normal's dot product with a point of the plane, plus D, come to 0. With pointA
    // at z = 5 and normal (0,0,-1), D is 5.
    return core::plane3df(normal, -normal.dotProduct(t.pointA));
}

CLine2dAttribute::CLine2dAttribute(const c8* name, core::line2df value, bool flag)
    : CNumbersAttribute(name, 4, true, flag)
{
    setLine2d(value);
}

CLine3dAttribute::CLine3dAttribute(const c8* name, core::line3df value, bool flag)
    : CNumbersAttribute(name, 6, true, flag)
{
    // Number lists ignore setLine3d; the first value is stored directly.
    const f32 c[6] = {value.start.X, value.start.Y, value.start.Z, value.end.X, value.end.Y, value.end.Z};
    setComponents(c, 6);
}

} // namespace io
} // namespace zoz
