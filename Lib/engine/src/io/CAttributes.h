/*
 * Keeps a list of named, typed values that can be reached by position or by name. The list holds
 * pointers to the attribute objects in insertion order, while a separate index maps a name to the
 * position of its first attribute, which is how a look-up by name avoids a walk. Both structures
 * have to change together whenever an attribute is added, dropped or moved. The typed members
 * repeat one pattern for each value type: an add method, then getters and setters in a by-name and
 * a by-position form.
 */
#pragma once

#include "CAttributeNameIndex.h"
#include "IAttributes.h"

namespace zoz {
namespace video {
class IVideoDriver;
} // namespace video

namespace io {

class IAttribute;

/// The named, typed attribute list, in insertion order.
class CAttributes : public IAttributes {
public:
    /// An empty list; grabs the driver when not null.
    explicit CAttributes(video::IVideoDriver* driver = 0);
    ~CAttributes() override;

    // The length of the list, not of the name index, so attributes that share a name count
    // separately. The result is unsigned while positions are passed as s32, so cast it before
    // comparing. Positions run from 0 to count - 1, and an empty list has none.
    u32 getAttributeCount() const override { return Attributes.size(); }
    const c8* getAttributeName(s32 index) override;
    E_ATTRIBUTE_TYPE getAttributeType(const c8* attributeName) override;
    E_ATTRIBUTE_TYPE getAttributeType(s32 index) override;
    const wchar_t* getAttributeTypeString(const c8* attributeName) override;
    const wchar_t* getAttributeTypeString(s32 index) override;
    bool existsAttribute(const c8* attributeName) override;
    s32 findAttribute(const c8* attributeName) override;
    void clear() override;
    // Default arguments come from the static type of the caller's pointer, not from the object.
    // Those here must stay equal to the ones in IAttributes, or a call through the interface and a
    // call through this class would behave differently.
    bool read(IXMLReader* reader, bool readCurrentElementOnly = false, const wchar_t* elementName = 0) override;
    bool write(IXMLWriter* writer, bool writeXMLHeader = false, const wchar_t* elementName = 0) override;

    // The flag is a parameter of the add methods and of none of the setters, so a setter call has
    // no way to pass a new one.
    void addInt(const c8* attributeName, s32 value, bool flag = false) override;
    void setAttribute(const c8* attributeName, s32 value) override;
    // A literal 0 selects the by-position overload below, because it matches s32 exactly while a
    // null name would need a conversion. The other getter pairs of this shape resolve the same
    // way.
    s32 getAttributeAsInt(const c8* attributeName) override;
    s32 getAttributeAsInt(s32 index) override;
    void setAttribute(s32 index, s32 value) override;

    void addFloat(const c8* attributeName, f32 value, bool flag = false) override;
    // The static type of the value selects the setter. A double such as 1.5 converts equally well
    // to s32, f32 and bool and makes the call ambiguous, so write 1.5f; a u32 needs a cast for the
    // same reason.
    void setAttribute(const c8* attributeName, f32 value) override;
    f32 getAttributeAsFloat(const c8* attributeName) override;
    f32 getAttributeAsFloat(s32 index) override;
    void setAttribute(s32 index, f32 value) override;

    void addString(const c8* attributeName, const c8* value, bool flag = false) override;
    void setAttribute(const c8* attributeName, const c8* value) override;
    core::stringc getAttributeAsString(const c8* attributeName) override;
    void getAttributeAsString(const c8* attributeName, c8* target, s32 targetSize) override;
    core::stringc getAttributeAsString(s32 index) override;
    void setAttribute(s32 index, const c8* value) override;

    void addString(const c8* attributeName, const wchar_t* value, bool flag = false) override;
    void setAttribute(const c8* attributeName, const wchar_t* value) override;
    core::stringw getAttributeAsStringW(const c8* attributeName) override;
    void getAttributeAsStringW(const c8* attributeName, wchar_t* target, s32 targetSize) override;
    core::stringw getAttributeAsStringW(s32 index) override;
    void setAttribute(s32 index, const wchar_t* value) override;

    void addBinary(const c8* attributeName, void* data, s32 dataSizeInBytes, bool flag = false) override;
    // The third argument separates this from the enumeration setter: an integer size selects
    // binary data, a literal table the enumeration. A literal 0 fits both when data is a non-const
    // c8 buffer and makes the call ambiguous, so pass a zero size as an s32 variable.
    void setAttribute(const c8* attributeName, void* data, s32 dataSizeInBytes) override;
    void getAttributeAsBinaryData(const c8* attributeName, void* outData, s32 maxSizeInBytes) override;
    void getAttributeAsBinaryData(s32 index, void* outData, s32 maxSizeInBytes) override;
    void setAttribute(s32 index, void* data, s32 dataSizeInBytes) override;

    void addArray(const c8* attributeName, const core::array<core::stringw>& value, bool flag = false) override;
    void setAttribute(const c8* attributeName, const core::array<core::stringw>& value) override;
    core::array<core::stringw> getAttributeAsArray(const c8* attributeName) override;
    core::array<core::stringw> getAttributeAsArray(s32 index) override;
    void setAttribute(s32 index, const core::array<core::stringw>& value) override;

    void addBool(const c8* attributeName, bool value, bool flag = false) override;
    // Pointers convert to bool implicitly. A pointer to a const object fits neither the texture
    // nor the user-pointer setter, so it would land here and be stored as true when not null.
    void setAttribute(const c8* attributeName, bool value) override;
    bool getAttributeAsBool(const c8* attributeName) override;
    bool getAttributeAsBool(s32 index) override;
    void setAttribute(s32 index, bool value) override;

    // The table comes with no length, so its end has to be recognisable from the table itself.
    void addEnum(const c8* attributeName, const c8* enumValue, const c8* const* enumerationLiterals,
                 bool flag = false) override;
    void addEnum(const c8* attributeName, s32 enumValue, const c8* const* enumerationLiterals,
                 bool flag = false) override;
    void setAttribute(const c8* attributeName, const c8* enumValue, const c8* const* enumerationLiterals) override;
    const c8* getAttributeAsEnumeration(const c8* attributeName) override;
    s32 getAttributeAsEnumeration(const c8* attributeName, const c8* const* enumerationLiteralsToUse) override;
    s32 getAttributeAsEnumeration(s32 index, const c8* const* enumerationLiteralsToUse) override;
    const c8* getAttributeAsEnumeration(s32 index) override;
    void getAttributeEnumerationLiteralsOfEnumeration(const c8* attributeName,
                                                      core::array<core::stringc>& outLiterals) override;
    void getAttributeEnumerationLiteralsOfEnumeration(s32 index, core::array<core::stringc>& outLiterals) override;
    void setAttribute(s32 index, const c8* enumValue, const c8* const* enumerationLiterals) override;

    void addColor(const c8* attributeName, video::SColor value, bool flag = false) override;
    void setAttribute(const c8* attributeName, video::SColor color) override;
    video::SColor getAttributeAsColor(const c8* attributeName) override;
    video::SColor getAttributeAsColor(s32 index) override;
    void setAttribute(s32 index, video::SColor color) override;

    void addColorf(const c8* attributeName, video::SColorf value, bool flag = false) override;
    void setAttribute(const c8* attributeName, video::SColorf color) override;
    video::SColorf getAttributeAsColorf(const c8* attributeName) override;
    video::SColorf getAttributeAsColorf(s32 index) override;
    void setAttribute(s32 index, video::SColorf color) override;

    void addVector3d(const c8* attributeName, core::vector3df value, bool flag = false) override;
    void setAttribute(const c8* attributeName, core::vector3df v) override;
    core::vector3df getAttributeAsVector3d(const c8* attributeName) override;
    core::vector3df getAttributeAsVector3d(s32 index) override;
    void setAttribute(s32 index, core::vector3df v) override;

    void addPosition2d(const c8* attributeName, core::position2di value, bool flag = false) override;
    void setAttribute(const c8* attributeName, core::position2di v) override;
    core::position2di getAttributeAsPosition2d(const c8* attributeName) override;
    core::position2di getAttributeAsPosition2d(s32 index) override;
    void setAttribute(s32 index, core::position2di v) override;

    void addRect(const c8* attributeName, core::rect<s32> value, bool flag = false) override;
    void setAttribute(const c8* attributeName, core::rect<s32> v) override;
    core::rect<s32> getAttributeAsRect(const c8* attributeName) override;
    core::rect<s32> getAttributeAsRect(s32 index) override;
    void setAttribute(s32 index, core::rect<s32> v) override;

    void addMatrix(const c8* attributeName, const core::CMatrix4<f32>& v, bool flag = false) override;
    void setAttribute(const c8* attributeName, const core::CMatrix4<f32>& v) override;
    core::CMatrix4<f32> getAttributeAsMatrix(const c8* attributeName) override;
    core::CMatrix4<f32> getAttributeAsMatrix(s32 index) override;
    void setAttribute(s32 index, const core::CMatrix4<f32>& v) override;

    void addQuaternion(const c8* attributeName, core::quaternion v, bool flag = false) override;
    void setAttribute(const c8* attributeName, core::quaternion v) override;
    core::quaternion getAttributeAsQuaternion(const c8* attributeName) override;
    core::quaternion getAttributeAsQuaternion(s32 index) override;
    void setAttribute(s32 index, core::quaternion v) override;

    void addBox3d(const c8* attributeName, core::aabbox3df v, bool flag = false) override;
    void setAttribute(const c8* attributeName, core::aabbox3df v) override;
    core::aabbox3df getAttributeAsBox3d(const c8* attributeName) override;
    core::aabbox3df getAttributeAsBox3d(s32 index) override;
    void setAttribute(s32 index, core::aabbox3df v) override;

    void addPlane3d(const c8* attributeName, core::plane3df v, bool flag = false) override;
    void setAttribute(const c8* attributeName, core::plane3df v) override;
    core::plane3df getAttributeAsPlane3d(const c8* attributeName) override;
    core::plane3df getAttributeAsPlane3d(s32 index) override;
    void setAttribute(s32 index, core::plane3df v) override;

    void addTriangle3d(const c8* attributeName, core::triangle3df v, bool flag = false) override;
    void setAttribute(const c8* attributeName, core::triangle3df v) override;
    core::triangle3df getAttributeAsTriangle3d(const c8* attributeName) override;
    core::triangle3df getAttributeAsTriangle3d(s32 index) override;
    void setAttribute(s32 index, core::triangle3df v) override;

    void addLine2d(const c8* attributeName, core::line2df v, bool flag = false) override;
    void setAttribute(const c8* attributeName, core::line2df v) override;
    core::line2df getAttributeAsLine2d(const c8* attributeName) override;
    core::line2df getAttributeAsLine2d(s32 index) override;
    void setAttribute(s32 index, core::line2df v) override;

    void addLine3d(const c8* attributeName, core::line3df v, bool flag = false) override;
    void setAttribute(const c8* attributeName, core::line3df v) override;
    core::line3df getAttributeAsLine3d(const c8* attributeName) override;
    core::line3df getAttributeAsLine3d(s32 index) override;
    void setAttribute(s32 index, core::line3df v) override;

    void addTexture(const c8* attributeName, video::ITexture* texture, bool flag = false) override;
    // A pointer to a class derived from ITexture picks this overload where the inheritance is
    // visible. While the derived class is merely forward-declared, the pointer converts to void*
    // and selects the user-pointer setter instead.
    void setAttribute(const c8* attributeName, video::ITexture* texture) override;
    video::ITexture* getAttributeAsTexture(const c8* attributeName) override;
    video::ITexture* getAttributeAsTexture(s32 index) override;
    void setAttribute(s32 index, video::ITexture* texture) override;

    void addUserPointer(const c8* attributeName, void* userPointer, bool flag = false) override;
    // Non-const object pointers with no closer overload end here, as the conversion to void* ranks
    // above the one to bool. The parameter carries neither size nor type, so whoever reads the
    // pointer back has to know what it points to.
    void setAttribute(const c8* attributeName, void* userPointer) override;
    void* getAttributeAsUserPointer(const c8* attributeName) override;
    void* getAttributeAsUserPointer(s32 index) override;
    void setAttribute(s32 index, void* userPointer) override;

    /// Reads one attribute element the reader stands on; other elements are skipped.
    void readAttributeFromXML(IXMLReader* reader);

    /// Largest entry count read for a text array.
    static const s32 MaxArrayEntries = 65536;

private:
    /// The `count` entries "value0" to "value<count-1>" of a text array element.
    static core::array<core::stringw> readArrayEntries(IXMLReader* reader, s32 count);
    // An unknown name gives -1 from indexOf, and -1 turns into 4294967295 as a u32 position, so it
    // has to be tested before it is used on Attributes.
    IAttribute* getAttributeP(const c8* attributeName) const;
    // Positions are signed here though the list counts in u32, so both ends of the range matter:
    // below 0, and at or above the list size.
    IAttribute* at(s32 index) const;
    // Adding at the end moves nothing, so earlier positions stay right and the index needs an
    // entry just when the name is new. For the names a, b, a the index must keep a at 0; the
    // second a is reached by position 2.
    void append(IAttribute* attribute);
    /// Drops the first attribute of that name; the ones behind move up.
    void removeAttribute(const c8* attributeName);

    /// Position of the first attribute of that name, or -1.
    s32 indexOf(const c8* attributeName) const;
    /// Puts every name back in the index after the list moved.
    void rebuildIndex();

    // The positions in Index refer to this array. Dropping position 0 from a, b, a leaves b, a: b
    // is now at 0 and a at 1, so the index must be rebuilt before the next look-up by name.
    // Positions that callers kept from before the drop shift in the same way.
    core::array<IAttribute*> Attributes;
    /// Position of the first attribute of each name, so that look-ups by
    /// name do not walk the list.
    CAttributeNameIndex Index;
    // Null when the list was made without a driver, so test it before use. Otherwise the
    // constructor's grab keeps the driver alive and has to be matched by one drop.
    video::IVideoDriver* Driver;
};

} // namespace io
} // namespace zoz
