/*
 * Keeps an ordered list of reference-counted, typed attributes beside an index that maps each name
 * to the position of its first attribute. Access by name goes through the index and access by
 * position through a range check; the operation is then forwarded to the attribute found, or a
 * getter falls back to a fixed default. Adding goes through append, and since the index stores
 * positions, any change to the list has to update, rebuild or empty it in the same step. Reading
 * XML creates an attribute of the kind the element name selects and lets it parse its own text,
 * while writing turns the list back into such elements in list order.
 */
#include "CAttributes.h"

#include "CAttributeImpl.h"
#include "IVideoDriver.h"
#include "IXMLWriter.h"
#include "zozAllocator.h"

namespace zoz {
namespace io {

namespace {

// Position of the value in a list of literals that ends with a null pointer, or -1. With the
// literals "a", "b", null, the value "b" gives 1 and "c" gives -1. The end marker is required, as
// no length is passed.
s32 literalIndex(const c8* value, const c8* const* literals)
{
    if (!value || !literals)
        return -1;
    for (s32 i = 0; literals[i]; ++i)
        if (core::stringc(value) == literals[i])
            return i;
    return -1;
}

// A null text equals nothing, not even another null, so a node without a name never matches an
// element name.
bool sameText(const wchar_t* a, const wchar_t* b)
{
    if (!a || !b)
        return false;
    // Stops at the first difference or at the end of both texts. For "int" and "integer" it stops
    // with the terminator against 'e', so the comparison below gives false; it gives true only
    // when both texts end together.
    while (*a && *a == *b) {
        ++a;
        ++b;
    }
    return *a == *b;
}

} // namespace

// The driver may be null. It is held by a reference for the life of this object because addTexture
// hands it to each texture attribute it creates.
CAttributes::CAttributes(video::IVideoDriver* driver) : Driver(driver)
{
    if (Driver)
        Driver->grab();
}

CAttributes::~CAttributes()
{
    // The attributes go first, while this object still holds its reference to the driver that
    // texture attributes were given.
    clear();
    if (Driver)
        Driver->drop();
}

void CAttributes::clear()
{
    // The list owns one reference to each attribute, so an attribute that someone else has grabbed
    // outlives this call.
    for (u32 i = 0; i < Attributes.size(); ++i)
        Attributes[i]->drop();
    Attributes.clear();
    // Positions left in the index would make getAttributeP read elements that the emptied list no
    // longer has.
    Index.clear();
}

// Needed after a removal, which moves later attributes down and may turn a later duplicate into
// the first of its name. Removing the first "a" from "a", "b", "a" leaves "b" at 0 and "a" at 1.
void CAttributes::rebuildIndex()
{
    Index.clear();
    // Ascending order matters: the index ignores a name it already holds, so the lowest position
    // wins.
    for (u32 i = 0; i < Attributes.size(); ++i)
        Index.add(Attributes[i]->Name.c_str(), i);
}

// The first attribute of that name, or null. The pointer is borrowed: no reference is added, so it
// is good only while the attribute stays in the list or is grabbed by the caller.
IAttribute* CAttributes::getAttributeP(const c8* attributeName) const
{
    const s32 index = indexOf(attributeName);
    // There is no range check here; the position is valid because the index is kept in step with
    // the list.
    return index < 0 ? 0 : Attributes[(u32)index];
}

// The attribute at a position, borrowed as in getAttributeP, or null when the position is out of
// range. This is the only way to reach a second attribute with a repeated name.
IAttribute* CAttributes::at(s32 index) const
{
    if (index < 0 || u32(index) >= Attributes.size())
        return 0;
    return Attributes[u32(index)];
}

// Takes over the reference the attribute was created with, so callers must not drop it. A null
// attribute leaves the list unchanged, which is why code that goes on to use the last element
// compares the list size first.
void CAttributes::append(IAttribute* attribute)
{
    if (attribute) {
        Attributes.push_back(attribute);
        // A repeated name keeps pointing at its first attribute.
        Index.add(attribute->Name.c_str(), Attributes.size() - 1);
    }
}

// Removes only the first attribute of the name; a later one with the same name is then the one
// found. Attributes behind it move down by one, so positions a caller has kept past this point no
// longer fit.
void CAttributes::removeAttribute(const c8* attributeName)
{
    const s32 index = findAttribute(attributeName);
    if (index < 0)
        return;
    const u32 i = (u32)index;
    // The name argument is not read after this drop, which matters when it points into the removed
    // attribute's own Name.
    Attributes[i]->drop();
    // Moves bare pointers, so no reference counts change. With four attributes and i = 1, element
    // 2 goes to 1 and 3 to 2, and the size is then cut to three to discard the leftover copy.
    for (u32 j = i; j + 1 < Attributes.size(); ++j)
        Attributes[j] = Attributes[j + 1];
    Attributes.set_used(Attributes.size() - 1);
    rebuildIndex();
}

// The text belongs to the attribute and must not be used after that attribute is released.
const c8* CAttributes::getAttributeName(s32 index)
{
    IAttribute* a = at(index);
    return a ? a->Name.c_str() : 0;
}

E_ATTRIBUTE_TYPE CAttributes::getAttributeType(const c8* attributeName)
{
    IAttribute* a = getAttributeP(attributeName);
    return a ? a->getType() : EAT_UNKNOWN;
}

E_ATTRIBUTE_TYPE CAttributes::getAttributeType(s32 index)
{
    IAttribute* a = at(index);
    return a ? a->getType() : EAT_UNKNOWN;
}

const wchar_t* CAttributes::getAttributeTypeString(const c8* attributeName)
{
    IAttribute* a = getAttributeP(attributeName);
    return a ? a->getTypeString() : L"unknown";
}

const wchar_t* CAttributes::getAttributeTypeString(s32 index)
{
    IAttribute* a = at(index);
    return a ? a->getTypeString() : L"unknown";
}

// Tells whether the name is present whatever its value, which the getters cannot do, since a
// default may equal a stored value.
bool CAttributes::existsAttribute(const c8* attributeName)
{
    return getAttributeP(attributeName) != 0;
}

s32 CAttributes::findAttribute(const c8* attributeName)
{
    return indexOf(attributeName);
}

// Costs one index look-up instead of a walk over the list. A null or unknown name gives -1.
s32 CAttributes::indexOf(const c8* attributeName) const
{
    return Index.find(attributeName);
}

// The kinds whose five operations differ only in their value type.
#define ZOZ_PLAIN_ATTRIBUTE_BLOCK(ADD, GET, TYPE, CLASS, SETTER, GETTER, ABSENT)                         \
    void CAttributes::ADD(const c8* attributeName, TYPE value, bool flag)                                \
    {                                                                                                      \
        append(new (EMH_DEFAULT) CLASS(attributeName, value, flag));                                       \
    }                                                                                                      \
    void CAttributes::setAttribute(const c8* attributeName, TYPE value)                                  \
    {                                                                                                      \
        if (IAttribute* a = getAttributeP(attributeName))                                                  \
            a->SETTER(value);                                                                              \
        else                                                                                               \
            ADD(attributeName, value, false);                                                              \
    }                                                                                                      \
    TYPE CAttributes::GET(const c8* attributeName)                                                        \
    {                                                                                                      \
        IAttribute* a = getAttributeP(attributeName);                                                      \
        return a ? a->GETTER() : ABSENT;                                                                   \
    }                                                                                                      \
    TYPE CAttributes::GET(s32 index)                                                                      \
    {                                                                                                      \
        IAttribute* a = at(index);                                                                         \
        return a ? a->GETTER() : ABSENT;                                                                   \
    }                                                                                                      \
    void CAttributes::setAttribute(s32 index, TYPE value)                                                 \
    {                                                                                                      \
        if (IAttribute* a = at(index))                                                                     \
            a->SETTER(value);                                                                              \
    }

// Each use defines an add, a setter and a getter by name, and a getter and a setter by position.
// Setting by name forwards to an existing attribute even if it is of another kind: an integer set
// on a float attribute calls that attribute's setInt and does not replace the object. Only a
// missing name creates an attribute, with the flag false; setting by position never creates one.
// The last argument is what both getters return when there is no attribute.
ZOZ_PLAIN_ATTRIBUTE_BLOCK(addInt, getAttributeAsInt, s32, CIntAttribute, setInt, getInt, 0)
ZOZ_PLAIN_ATTRIBUTE_BLOCK(addFloat, getAttributeAsFloat, f32, CFloatAttribute, setFloat, getFloat, 0.f)
ZOZ_PLAIN_ATTRIBUTE_BLOCK(addBool, getAttributeAsBool, bool, CBoolAttribute, setBool, getBool, false)
ZOZ_PLAIN_ATTRIBUTE_BLOCK(addColor, getAttributeAsColor, video::SColor, CColorAttribute, setColor, getColor,
                          video::SColor(0))
ZOZ_PLAIN_ATTRIBUTE_BLOCK(addColorf, getAttributeAsColorf, video::SColorf, CColorfAttribute, setColor, getColorf,
                          video::SColorf(0.f, 0.f, 0.f, 1.f))
ZOZ_PLAIN_ATTRIBUTE_BLOCK(addVector3d, getAttributeAsVector3d, core::vector3df, CVector3DAttribute, setVector,
                          getVector, core::vector3df())
ZOZ_PLAIN_ATTRIBUTE_BLOCK(addPosition2d, getAttributeAsPosition2d, core::position2di, CPosition2DAttribute,
                          setPosition, getPosition, core::position2di())
ZOZ_PLAIN_ATTRIBUTE_BLOCK(addRect, getAttributeAsRect, core::recti, CRectAttribute, setRect, getRect, core::recti())
ZOZ_PLAIN_ATTRIBUTE_BLOCK(addQuaternion, getAttributeAsQuaternion, core::quaternion, CQuaternionAttribute,
                          setQuaternion, getQuaternion, core::quaternion(0.f, 1.f, 0.f, 0.f))
ZOZ_PLAIN_ATTRIBUTE_BLOCK(addBox3d, getAttributeAsBox3d, core::aabbox3df, CBBoxAttribute, setBBox, getBBox,
                          core::aabbox3df(core::vector3df(), core::vector3df()))
ZOZ_PLAIN_ATTRIBUTE_BLOCK(addPlane3d, getAttributeAsPlane3d, core::plane3df, CPlaneAttribute, setPlane, getPlane,
                          core::plane3df())
ZOZ_PLAIN_ATTRIBUTE_BLOCK(addTriangle3d, getAttributeAsTriangle3d, core::triangle3df, CTriangleAttribute,
                          setTriangle, getTriangle,
                          core::triangle3df(core::vector3df(), core::vector3df(), core::vector3df()))
ZOZ_PLAIN_ATTRIBUTE_BLOCK(addLine2d, getAttributeAsLine2d, core::line2df, CLine2dAttribute, setLine2d, getLine2d,
                          core::line2df(0.f, 0.f, 0.f, 0.f))
ZOZ_PLAIN_ATTRIBUTE_BLOCK(addLine3d, getAttributeAsLine3d, core::line3df, CLine3dAttribute, setLine3d, getLine3d,
                          core::line3df(0.f, 0.f, 0.f, 0.f, 0.f, 0.f))
ZOZ_PLAIN_ATTRIBUTE_BLOCK(addUserPointer, getAttributeAsUserPointer, void*, CUserPointerAttribute, setUserPointer,
                          getUserPointer, 0)

#undef ZOZ_PLAIN_ATTRIBUTE_BLOCK

// matrix

void CAttributes::addMatrix(const c8* attributeName, const core::CMatrix4<f32>& v, bool flag)
{
    // Matrices are written out because they are passed by const reference, while the block above
    // passes by value.
    append(new (EMH_DEFAULT) CMatrixAttribute(attributeName, v, flag));
}

void CAttributes::setAttribute(const c8* attributeName, const core::CMatrix4<f32>& v)
{
    if (IAttribute* a = getAttributeP(attributeName))
        a->setMatrix(v);
    else
        addMatrix(attributeName, v, false);
}

core::CMatrix4<f32> CAttributes::getAttributeAsMatrix(const c8* attributeName)
{
    IAttribute* a = getAttributeP(attributeName);
    // A missing attribute reads as a default-constructed matrix.
    return a ? a->getMatrix() : core::CMatrix4<f32>();
}

core::CMatrix4<f32> CAttributes::getAttributeAsMatrix(s32 index)
{
    IAttribute* a = at(index);
    return a ? a->getMatrix() : core::CMatrix4<f32>();
}

void CAttributes::setAttribute(s32 index, const core::CMatrix4<f32>& v)
{
    if (IAttribute* a = at(index))
        a->setMatrix(v);
}

// string

void CAttributes::addString(const c8* attributeName, const c8* value, bool flag)
{
    // Narrow and wide text end up in the same attribute class, so either kind can be read through
    // both string getters.
    append(new (EMH_DEFAULT) CStringAttribute(attributeName, value, flag));
}

void CAttributes::setAttribute(const c8* attributeName, const c8* value)
{
    IAttribute* a = getAttributeP(attributeName);
    // A null value means removal and does nothing if the name is missing; an empty text is stored
    // like any other. The attribute looked up above is not touched after the removal.
    if (!value)
        removeAttribute(attributeName);
    else if (a)
        a->setString(value);
    else
        addString(attributeName, value, false);
}

core::stringc CAttributes::getAttributeAsString(const c8* attributeName)
{
    IAttribute* a = getAttributeP(attributeName);
    return a ? a->getString() : core::stringc();
}

void CAttributes::getAttributeAsString(const c8* attributeName, c8* target, s32 targetSize)
{
    IAttribute* a = getAttributeP(attributeName);
    // The text is kept in a local so that its buffer lives until the bounded copy is done. A
    // missing attribute copies an empty text.
    const core::stringc text = a ? a->getString() : core::stringc();
    copyBounded(text.c_str(), target, targetSize);
}

core::stringc CAttributes::getAttributeAsString(s32 index)
{
    IAttribute* a = at(index);
    return a ? a->getString() : core::stringc();
}

void CAttributes::setAttribute(s32 index, const c8* value)
{
    // Unlike the setter by name, a null value does not remove the attribute; it is passed on to
    // setString.
    if (IAttribute* a = at(index))
        a->setString(value);
}

// wide string

void CAttributes::addString(const c8* attributeName, const wchar_t* value, bool flag)
{
    append(new (EMH_DEFAULT) CStringAttribute(attributeName, value, flag));
}

void CAttributes::setAttribute(const c8* attributeName, const wchar_t* value)
{
    IAttribute* a = getAttributeP(attributeName);
    // Same rule as for narrow text: null removes the first attribute of the name.
    if (!value)
        removeAttribute(attributeName);
    else if (a)
        a->setString(value);
    else
        addString(attributeName, value, false);
}

core::stringw CAttributes::getAttributeAsStringW(const c8* attributeName)
{
    IAttribute* a = getAttributeP(attributeName);
    return a ? a->getStringW() : core::stringw();
}

void CAttributes::getAttributeAsStringW(const c8* attributeName, wchar_t* target, s32 targetSize)
{
    IAttribute* a = getAttributeP(attributeName);
    // As in the narrow version, the local keeps the buffer alive during the copy.
    const core::stringw text = a ? a->getStringW() : core::stringw();
    copyBounded(text.c_str(), target, targetSize);
}

core::stringw CAttributes::getAttributeAsStringW(s32 index)
{
    IAttribute* a = at(index);
    return a ? a->getStringW() : core::stringw();
}

void CAttributes::setAttribute(s32 index, const wchar_t* value)
{
    if (IAttribute* a = at(index))
        a->setString(value);
}

// binary

void CAttributes::addBinary(const c8* attributeName, void* data, s32 dataSizeInBytes, bool flag)
{
    append(new (EMH_DEFAULT) CBinaryAttribute(attributeName, data, dataSizeInBytes, flag));
}

void CAttributes::setAttribute(const c8* attributeName, void* data, s32 dataSizeInBytes)
{
    if (IAttribute* a = getAttributeP(attributeName))
        a->setBinary(data, dataSizeInBytes);
    else
        addBinary(attributeName, data, dataSizeInBytes, false);
}

// When the name is missing the output buffer is left as it was, and nothing reports this, so a
// caller that must know has to ask existsAttribute first.
void CAttributes::getAttributeAsBinaryData(const c8* attributeName, void* outData, s32 maxSizeInBytes)
{
    if (IAttribute* a = getAttributeP(attributeName))
        a->getBinary(outData, maxSizeInBytes);
}

void CAttributes::getAttributeAsBinaryData(s32 index, void* outData, s32 maxSizeInBytes)
{
    if (IAttribute* a = at(index))
        a->getBinary(outData, maxSizeInBytes);
}

void CAttributes::setAttribute(s32 index, void* data, s32 dataSizeInBytes)
{
    if (IAttribute* a = at(index))
        a->setBinary(data, dataSizeInBytes);
}

// string array

void CAttributes::addArray(const c8* attributeName, const core::array<core::stringw>& value, bool flag)
{
    append(new (EMH_DEFAULT) CStringWArrayAttribute(attributeName, value, flag));
}

void CAttributes::setAttribute(const c8* attributeName, const core::array<core::stringw>& value)
{
    // Replaces the whole array of an existing attribute; entries are not merged.
    if (IAttribute* a = getAttributeP(attributeName))
        a->setArray(value);
    else
        addArray(attributeName, value, false);
}

core::array<core::stringw> CAttributes::getAttributeAsArray(const c8* attributeName)
{
    IAttribute* a = getAttributeP(attributeName);
    return a ? a->getArray() : core::array<core::stringw>();
}

core::array<core::stringw> CAttributes::getAttributeAsArray(s32 index)
{
    IAttribute* a = at(index);
    return a ? a->getArray() : core::array<core::stringw>();
}

void CAttributes::setAttribute(s32 index, const core::array<core::stringw>& value)
{
    if (IAttribute* a = at(index))
        a->setArray(value);
}

// enum

void CAttributes::addEnum(const c8* attributeName, const c8* enumValue, const c8* const* enumerationLiterals,
                          bool flag)
{
    append(new (EMH_DEFAULT) CEnumAttribute(attributeName, enumValue, enumerationLiterals, flag));
}

// Creates the enumeration with an empty text and its literals, then lets the attribute take the
// number through setInt.
void CAttributes::addEnum(const c8* attributeName, s32 enumValue, const c8* const* enumerationLiterals, bool flag)
{
    const u32 before = Attributes.size();
    addEnum(attributeName, "", enumerationLiterals, flag);
    // The size check makes sure that the last element is the new attribute. Looking it up by name
    // instead would change an older attribute if the name is repeated.
    if (Attributes.size() > before)
        Attributes.getLast()->setInt(enumValue);
}

void CAttributes::setAttribute(const c8* attributeName, const c8* enumValue, const c8* const* enumerationLiterals)
{
    if (IAttribute* a = getAttributeP(attributeName))
        a->setEnum(enumValue, enumerationLiterals);
    else
        addEnum(attributeName, enumValue, enumerationLiterals, false);
}

// The text is not copied for the caller and must not be used after the attribute is released or
// changed.
const c8* CAttributes::getAttributeAsEnumeration(const c8* attributeName)
{
    IAttribute* a = getAttributeP(attributeName);
    return a ? a->getEnum() : 0;
}

// The number is the position in the caller's list, not in the literals stored with the attribute.
// The text "b" gives 0 for the list "b", "a", null and 1 for "a", "b", null. A missing attribute,
// a null list and a text not in the list all give -1.
s32 CAttributes::getAttributeAsEnumeration(const c8* attributeName, const c8* const* enumerationLiteralsToUse)
{
    IAttribute* a = getAttributeP(attributeName);
    return a ? literalIndex(a->getEnum(), enumerationLiteralsToUse) : -1;
}

s32 CAttributes::getAttributeAsEnumeration(s32 index, const c8* const* enumerationLiteralsToUse)
{
    IAttribute* a = at(index);
    return a ? literalIndex(a->getEnum(), enumerationLiteralsToUse) : -1;
}

const c8* CAttributes::getAttributeAsEnumeration(s32 index)
{
    IAttribute* a = at(index);
    return a ? a->getEnum() : 0;
}

void CAttributes::getAttributeEnumerationLiteralsOfEnumeration(const c8* attributeName,
                                                               core::array<core::stringc>& outLiterals)
{
    IAttribute* a = getAttributeP(attributeName);
    // The type check must come before the cast, since only the enumeration class has the literals.
    // For a missing attribute or another type the output array keeps its contents.
    if (a && a->getType() == EAT_ENUM)
        outLiterals = static_cast<CEnumAttribute*>(a)->EnumLiterals;
}

void CAttributes::getAttributeEnumerationLiteralsOfEnumeration(s32 index, core::array<core::stringc>& outLiterals)
{
    IAttribute* a = at(index);
    // Same guard as in the version by name.
    if (a && a->getType() == EAT_ENUM)
        outLiterals = static_cast<CEnumAttribute*>(a)->EnumLiterals;
}

void CAttributes::setAttribute(s32 index, const c8* enumValue, const c8* const* enumerationLiterals)
{
    if (IAttribute* a = at(index))
        a->setEnum(enumValue, enumerationLiterals);
}

// texture

void CAttributes::addTexture(const c8* attributeName, video::ITexture* texture, bool flag)
{
    // The attribute also receives the driver, which is null if this object was created without
    // one.
    append(new (EMH_DEFAULT) CTextureAttribute(attributeName, texture, Driver, flag));
}

void CAttributes::setAttribute(const c8* attributeName, video::ITexture* texture)
{
    if (IAttribute* a = getAttributeP(attributeName))
        a->setTexture(texture);
    else
        addTexture(attributeName, texture, false);
}

video::ITexture* CAttributes::getAttributeAsTexture(const c8* attributeName)
{
    IAttribute* a = getAttributeP(attributeName);
    return a ? a->getTexture() : 0;
}

video::ITexture* CAttributes::getAttributeAsTexture(s32 index)
{
    IAttribute* a = at(index);
    return a ? a->getTexture() : 0;
}

void CAttributes::setAttribute(s32 index, video::ITexture* texture)
{
    if (IAttribute* a = at(index))
        a->setTexture(texture);
}

// XML

namespace {

/// The index n of an attribute named "value<n>", n written as the decimal
/// text of a number (no sign, no leading zero), or -1 when the name has
/// another form or n is not below `count`.
s32 arrayEntryIndex(const wchar_t* name, s32 count)
{
    static const wchar_t prefix[] = L"value";
    if (!name)
        return -1;
    u32 i = 0;
    // A name shorter than the prefix fails at its terminator, so the loop does not read past its
    // end.
    for (; prefix[i]; ++i)
        if (name[i] != prefix[i])
            return -1;
    const wchar_t* digits = name + i;
    // Refusing leading zeros gives each index one spelling: "value0" and "value10" pass, "value"
    // and "value07" do not.
    if (!digits[0] || (digits[0] == L'0' && digits[1]))
        return -1;
    // The index is below count, a 32-bit number, before each multiplication by ten, so 64 bits
    // cannot overflow however many digits follow.
    s64 index = 0;
    for (const wchar_t* d = digits; *d; ++d) {
        if (*d < L'0' || *d > L'9')
            return -1;
        index = index * 10 + (*d - L'0');
        // With a count of 12, "value11" goes through 1 to 11 and is accepted, while "value12"
        // reaches 12 and is refused.
        if (index >= count)
            return -1;
    }
    return s32(index);
}

} // namespace

// Returns exactly count entries, or an empty array for a zero or negative count. The reader stays
// on the current element. With a count of 3 and only value0="a" and value2="c", the result is "a",
// "", "c".
core::array<core::stringw> CAttributes::readArrayEntries(IXMLReader* reader, s32 count)
{
    core::array<core::stringw> entries;
    if (count <= 0)
        return entries;
    // Entry i is the first attribute named "value<i>", empty when there is
    // none. One walk over the element's attributes finds them all; looking
    // each name up in turn would take time quadratic in the count.
    entries.set_used(u32(count));
    // Marks the entries already taken. An empty entry cannot serve as the mark, because an
    // attribute may hold an empty text.
    core::array<bool> found;
    found.set_used(u32(count));
    for (u32 i = 0; i < found.size(); ++i)
        found[i] = false;
    const int attributeCount = reader->getAttributeCount();
    for (int a = 0; a < attributeCount; ++a) {
        const s32 index = arrayEntryIndex(reader->getAttributeName(a), count);
        // Skips attributes such as "name" and "count", and later repeats of an entry. The sign is
        // tested first because the index is then used as a subscript.
        if (index < 0 || found[u32(index)])
            continue;
        found[u32(index)] = true;
        const wchar_t* value = reader->getAttributeValue(a);
        entries[u32(index)] = value ? value : L"";
    }
    return entries;
}

// Replaces the current contents with the attributes read up to the closing tag of the enclosing
// element, named "attributes" by default. A null reader returns before anything is cleared.
bool CAttributes::read(IXMLReader* reader, bool readCurrentElementOnly, const wchar_t* elementName)
{
    if (!reader)
        return false;
    clear();
    const wchar_t* enclosing = elementName ? elementName : L"attributes";
    // In this mode the reader must already stand on the enclosing element. On a mismatch the
    // result is false and the list is already empty. Otherwise the current node is not examined
    // and reading starts with the next one.
    if (readCurrentElementOnly && !sameText(reader->getNodeName(), enclosing))
        return false;

    while (reader->read()) {
        switch (reader->getNodeType()) {
        case EXN_ELEMENT:
            readAttributeFromXML(reader);
            break;
        case EXN_ELEMENT_END:
            // Other closing tags are passed over, so an attribute element may be self-closing or
            // have a separate closing tag.
            if (sameText(reader->getNodeName(), enclosing))
                return true;
            break;
        default:
            break;
        }
    }
    // Running out of input also counts as success; whatever was read up to then is kept.
    return true;
}

// Works in two steps: the element name selects the kind to create with a placeholder value, then
// the attribute converts the text of "value" itself. Arrays are built complete in one step, and an
// element with an unknown name adds nothing.
void CAttributes::readAttributeFromXML(IXMLReader* reader)
{
    const wchar_t* element = reader->getNodeName();
    const wchar_t* wideName = reader->getAttributeValue(L"name");
    // An element without a name is stored under the empty name. The local must stay alive as long
    // as n, which points into it.
    const core::stringc name(wideName ? wideName : L"");
    const c8* n = name.c_str();
    const wchar_t* value = reader->getAttributeValue(L"value");

    const u32 before = Attributes.size();
    // The chain ends at the first match. The casts on the null arguments select the addEnum that
    // takes a text, since a plain 0 would also fit the one that takes a number.
    if (sameText(element, L"enum"))
        addEnum(n, (const c8*)0, (const c8* const*)0, false);
    else if (sameText(element, L"color"))
        addColor(n, video::SColor(0), false);
    else if (sameText(element, L"colorf"))
        addColorf(n, video::SColorf(0.f, 0.f, 0.f, 1.f), false);
    else if (sameText(element, L"float"))
        addFloat(n, 0.f, false);
    else if (sameText(element, L"int"))
        addInt(n, 0, false);
    else if (sameText(element, L"bool"))
        addBool(n, false, false);
    else if (sameText(element, L"string")) {
        // Wide, so that text beyond one byte a character reads back unchanged.
        addString(n, L"", false);
    } else if (sameText(element, L"texture"))
        addTexture(n, 0, false);
    else if (sameText(element, L"vector3d"))
        addVector3d(n, core::vector3df(), false);
    else if (sameText(element, L"position"))
        addPosition2d(n, core::position2di(), false);
    else if (sameText(element, L"rect"))
        addRect(n, core::recti(), false);
    else if (sameText(element, L"matrix"))
        addMatrix(n, core::CMatrix4<f32>(), false);
    else if (sameText(element, L"quaternion"))
        addQuaternion(n, core::quaternion(0.f, 0.f, 0.f, 1.f), false);
    else if (sameText(element, L"box3d"))
        addBox3d(n, core::aabbox3df(core::vector3df(-1.f, -1.f, -1.f), core::vector3df(1.f, 1.f, 1.f)), false);
    else if (sameText(element, L"plane"))
        addPlane3d(n, core::plane3df(), false);
    else if (sameText(element, L"triangle"))
        addTriangle3d(n, core::triangle3df(core::vector3df(), core::vector3df(), core::vector3df()), false);
    else if (sameText(element, L"line2d"))
        addLine2d(n, core::line2df(0.f, 0.f, 1.f, 1.f), false);
    else if (sameText(element, L"line3d"))
        addLine3d(n, core::line3df(0.f, 0.f, 0.f, 1.f, 1.f, 1.f), false);
    else if (sameText(element, L"stringwarray")) {
        // The count comes from the input and sizes two arrays in readArrayEntries, so it is capped
        // before the call. A negative count passes through and gives an empty array.
        s32 count = reader->getAttributeValueAsInt(L"count");
        if (count > MaxArrayEntries)
            count = MaxArrayEntries;
        addArray(n, readArrayEntries(reader, count), false);
        // Leaves before the shared setString below, as the entries are already in place.
        return;
    } else {
        return;
    }

    // Without an added attribute the last element would be an older one, or the list would be
    // empty. The last element is used rather than a look-up by name, which would find the first of
    // a repeated name.
    if (Attributes.size() > before)
        Attributes.getLast()->setString(value);
}

// Writes one child element for each attribute, duplicates included, so that reading restores their
// order. To read the result back, pass the same element name to read.
bool CAttributes::write(IXMLWriter* writer, bool writeXMLHeader, const wchar_t* elementName)
{
    if (!writer)
        return false;
    if (writeXMLHeader)
        writer->writeXMLHeader();

    const wchar_t* enclosing = elementName ? elementName : L"attributes";
    // The element is left open here and closed by the closing tag after the loop.
    writer->writeElement(enclosing, false);
    writer->writeLineBreak();

    for (u32 i = 0; i < Attributes.size(); ++i) {
        IAttribute* a = Attributes[i];
        const core::stringw name(a->Name.c_str());
        if (a->getType() == EAT_STRINGWARRAY) {
            // Names and values are parallel lists and must grow together. The array "a", "b" named
            // "n" becomes name="n" count="2" value0="a" value1="b", the form readArrayEntries
            // expects.
            core::array<core::stringw> names;
            core::array<core::stringw> values;
            const core::array<core::stringw> entries = a->getArray();
            names.push_back(core::stringw(L"name"));
            values.push_back(name);
            names.push_back(core::stringw(L"count"));
            values.push_back(core::stringw((s32)entries.size()));
            for (u32 j = 0; j < entries.size(); ++j) {
                core::stringw valueName(L"value");
                valueName.append(core::stringw((s32)j));
                names.push_back(valueName);
                values.push_back(entries[j]);
            }
            writer->writeElement(a->getTypeString(), true, names, values);
        } else {
            // The local holds the converted text while the writer uses its pointer.
            const core::stringw value = a->getStringW();
            writer->writeElement(a->getTypeString(), true, L"name", name.c_str(), L"value", value.c_str());
        }
        writer->writeLineBreak();
    }

    writer->writeClosingTag(enclosing);
    writer->writeLineBreak();
    // Write errors are asked for once, at the end; a failure does not stop the loop, so part of
    // the output may already be written when this returns false.
    return !writer->hasWriteError();
}

} // namespace io
} // namespace zoz
