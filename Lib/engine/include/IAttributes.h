#pragma once

#include "EAttributes.h"
#include "IReferenceCounted.h"
#include "SColor.h"
#include "aabbox3d.h"
#include "line2d.h"
#include "line3d.h"
#include "matrix4.h"
#include "plane3d.h"
#include "position2d.h"
#include "quaternion.h"
#include "rect.h"
#include "triangle3d.h"
#include "vector3d.h"
#include "zozArray.h"
#include "zozString.h"
#include "zozXML.h"

namespace zoz {
namespace video {
class ITexture;
} // namespace video

namespace io {

class IXMLWriter;

/// An ordered list of named, typed attributes. Names need not be unique: every
/// lookup by name finds the first. A missing name or a bad index gives the
/// kind's default value.
class IAttributes : public virtual IReferenceCounted {
public:
    virtual u32 getAttributeCount() const = 0;
    /// Name at `index`, or null.
    virtual const c8* getAttributeName(s32 index) = 0;
    /// Kind of the first attribute of that name (or at that index); EAT_UNKNOWN when absent.
    virtual E_ATTRIBUTE_TYPE getAttributeType(const c8* attributeName) = 0;
    virtual E_ATTRIBUTE_TYPE getAttributeType(s32 index) = 0;
    /// The kind's type string; "unknown" when absent.
    virtual const wchar_t* getAttributeTypeString(const c8* attributeName) = 0;
    virtual const wchar_t* getAttributeTypeString(s32 index) = 0;
    virtual bool existsAttribute(const c8* attributeName) = 0;
    /// Index of the first attribute of that name, or -1.
    virtual s32 findAttribute(const c8* attributeName) = 0;
    virtual void clear() = 0;

    /// Empties the list, then reads it from the elements inside the enclosing
    /// element (`elementName`, "attributes" when null).
    virtual bool read(IXMLReader* reader, bool readCurrentElementOnly = false,
                      const wchar_t* elementName = 0) = 0;
    /// Writes the list as one empty element per attribute inside the enclosing element;
    /// false for a null writer or when the writer could not write everything.
    virtual bool write(IXMLWriter* writer, bool writeXMLHeader = false, const wchar_t* elementName = 0) = 0;

    // int
    virtual void addInt(const c8* attributeName, s32 value, bool flag = false) = 0;
    virtual void setAttribute(const c8* attributeName, s32 value) = 0;
    virtual s32 getAttributeAsInt(const c8* attributeName) = 0;
    virtual s32 getAttributeAsInt(s32 index) = 0;
    virtual void setAttribute(s32 index, s32 value) = 0;

    // float
    virtual void addFloat(const c8* attributeName, f32 value, bool flag = false) = 0;
    virtual void setAttribute(const c8* attributeName, f32 value) = 0;
    virtual f32 getAttributeAsFloat(const c8* attributeName) = 0;
    virtual f32 getAttributeAsFloat(s32 index) = 0;
    virtual void setAttribute(s32 index, f32 value) = 0;

    // string; a null text given to a set by name removes the first attribute of that name
    virtual void addString(const c8* attributeName, const c8* value, bool flag = false) = 0;
    virtual void setAttribute(const c8* attributeName, const c8* value) = 0;
    virtual core::stringc getAttributeAsString(const c8* attributeName) = 0;
    /// Copies the text into `target`, at most `targetSize` characters with the terminator.
    virtual void getAttributeAsString(const c8* attributeName, c8* target, s32 targetSize) = 0;
    virtual core::stringc getAttributeAsString(s32 index) = 0;
    virtual void setAttribute(s32 index, const c8* value) = 0;

    // wide string
    virtual void addString(const c8* attributeName, const wchar_t* value, bool flag = false) = 0;
    virtual void setAttribute(const c8* attributeName, const wchar_t* value) = 0;
    virtual core::stringw getAttributeAsStringW(const c8* attributeName) = 0;
    /// Copies the text into `target`, at most `targetSize` characters with the terminator.
    virtual void getAttributeAsStringW(const c8* attributeName, wchar_t* target, s32 targetSize) = 0;
    virtual core::stringw getAttributeAsStringW(s32 index) = 0;
    virtual void setAttribute(s32 index, const wchar_t* value) = 0;

    // binary
    virtual void addBinary(const c8* attributeName, void* data, s32 dataSizeInBytes, bool flag = false) = 0;
    virtual void setAttribute(const c8* attributeName, void* data, s32 dataSizeInBytes) = 0;
    /// Copies at most `maxSizeInBytes` bytes; an absent attribute leaves the buffer untouched.
    virtual void getAttributeAsBinaryData(const c8* attributeName, void* outData, s32 maxSizeInBytes) = 0;
    virtual void getAttributeAsBinaryData(s32 index, void* outData, s32 maxSizeInBytes) = 0;
    virtual void setAttribute(s32 index, void* data, s32 dataSizeInBytes) = 0;

    // string array
    virtual void addArray(const c8* attributeName, const core::array<core::stringw>& value, bool flag = false) = 0;
    virtual void setAttribute(const c8* attributeName, const core::array<core::stringw>& value) = 0;
    virtual core::array<core::stringw> getAttributeAsArray(const c8* attributeName) = 0;
    virtual core::array<core::stringw> getAttributeAsArray(s32 index) = 0;
    virtual void setAttribute(s32 index, const core::array<core::stringw>& value) = 0;

    // bool
    virtual void addBool(const c8* attributeName, bool value, bool flag = false) = 0;
    virtual void setAttribute(const c8* attributeName, bool value) = 0;
    virtual bool getAttributeAsBool(const c8* attributeName) = 0;
    virtual bool getAttributeAsBool(s32 index) = 0;
    virtual void setAttribute(s32 index, bool value) = 0;

    // enum; `enumerationLiterals` is a null-terminated list
    virtual void addEnum(const c8* attributeName, const c8* enumValue,
                         const c8* const* enumerationLiterals, bool flag = false) = 0;
    virtual void addEnum(const c8* attributeName, s32 enumValue,
                         const c8* const* enumerationLiterals, bool flag = false) = 0;
    virtual void setAttribute(const c8* attributeName, const c8* enumValue,
                              const c8* const* enumerationLiterals) = 0;
    /// The current literal text, or null.
    virtual const c8* getAttributeAsEnumeration(const c8* attributeName) = 0;
    /// Position of the current literal in `enumerationLiteralsToUse`, or -1.
    virtual s32 getAttributeAsEnumeration(const c8* attributeName,
                                          const c8* const* enumerationLiteralsToUse) = 0;
    virtual s32 getAttributeAsEnumeration(s32 index, const c8* const* enumerationLiteralsToUse) = 0;
    virtual const c8* getAttributeAsEnumeration(s32 index) = 0;
    /// Copies the literals of an enum attribute; other kinds leave `outLiterals` as it was.
    virtual void getAttributeEnumerationLiteralsOfEnumeration(const c8* attributeName,
                                                              core::array<core::stringc>& outLiterals) = 0;
    virtual void getAttributeEnumerationLiteralsOfEnumeration(s32 index,
                                                              core::array<core::stringc>& outLiterals) = 0;
    virtual void setAttribute(s32 index, const c8* enumValue, const c8* const* enumerationLiterals) = 0;

    // color
    virtual void addColor(const c8* attributeName, video::SColor value, bool flag = false) = 0;
    virtual void setAttribute(const c8* attributeName, video::SColor color) = 0;
    virtual video::SColor getAttributeAsColor(const c8* attributeName) = 0;
    virtual video::SColor getAttributeAsColor(s32 index) = 0;
    virtual void setAttribute(s32 index, video::SColor color) = 0;

    // colorf
    virtual void addColorf(const c8* attributeName, video::SColorf value, bool flag = false) = 0;
    virtual void setAttribute(const c8* attributeName, video::SColorf color) = 0;
    virtual video::SColorf getAttributeAsColorf(const c8* attributeName) = 0;
    virtual video::SColorf getAttributeAsColorf(s32 index) = 0;
    virtual void setAttribute(s32 index, video::SColorf color) = 0;

    // vector3d
    virtual void addVector3d(const c8* attributeName, core::vector3df value, bool flag = false) = 0;
    virtual void setAttribute(const c8* attributeName, core::vector3df v) = 0;
    virtual core::vector3df getAttributeAsVector3d(const c8* attributeName) = 0;
    virtual core::vector3df getAttributeAsVector3d(s32 index) = 0;
    virtual void setAttribute(s32 index, core::vector3df v) = 0;

    // position2d
    virtual void addPosition2d(const c8* attributeName, core::position2di value, bool flag = false) = 0;
    virtual void setAttribute(const c8* attributeName, core::position2di v) = 0;
    virtual core::position2di getAttributeAsPosition2d(const c8* attributeName) = 0;
    virtual core::position2di getAttributeAsPosition2d(s32 index) = 0;
    virtual void setAttribute(s32 index, core::position2di v) = 0;

    // rect
    virtual void addRect(const c8* attributeName, core::rect<s32> value, bool flag = false) = 0;
    virtual void setAttribute(const c8* attributeName, core::rect<s32> v) = 0;
    virtual core::rect<s32> getAttributeAsRect(const c8* attributeName) = 0;
    virtual core::rect<s32> getAttributeAsRect(s32 index) = 0;
    virtual void setAttribute(s32 index, core::rect<s32> v) = 0;

    // matrix
    virtual void addMatrix(const c8* attributeName, const core::CMatrix4<f32>& v, bool flag = false) = 0;
    virtual void setAttribute(const c8* attributeName, const core::CMatrix4<f32>& v) = 0;
    virtual core::CMatrix4<f32> getAttributeAsMatrix(const c8* attributeName) = 0;
    virtual core::CMatrix4<f32> getAttributeAsMatrix(s32 index) = 0;
    virtual void setAttribute(s32 index, const core::CMatrix4<f32>& v) = 0;

    // quaternion
    virtual void addQuaternion(const c8* attributeName, core::quaternion v, bool flag = false) = 0;
    virtual void setAttribute(const c8* attributeName, core::quaternion v) = 0;
    virtual core::quaternion getAttributeAsQuaternion(const c8* attributeName) = 0;
    virtual core::quaternion getAttributeAsQuaternion(s32 index) = 0;
    virtual void setAttribute(s32 index, core::quaternion v) = 0;

    // box3d
    virtual void addBox3d(const c8* attributeName, core::aabbox3df v, bool flag = false) = 0;
    virtual void setAttribute(const c8* attributeName, core::aabbox3df v) = 0;
    virtual core::aabbox3df getAttributeAsBox3d(const c8* attributeName) = 0;
    virtual core::aabbox3df getAttributeAsBox3d(s32 index) = 0;
    virtual void setAttribute(s32 index, core::aabbox3df v) = 0;

    // plane3d
    virtual void addPlane3d(const c8* attributeName, core::plane3df v, bool flag = false) = 0;
    virtual void setAttribute(const c8* attributeName, core::plane3df v) = 0;
    virtual core::plane3df getAttributeAsPlane3d(const c8* attributeName) = 0;
    virtual core::plane3df getAttributeAsPlane3d(s32 index) = 0;
    virtual void setAttribute(s32 index, core::plane3df v) = 0;

    // triangle3d
    virtual void addTriangle3d(const c8* attributeName, core::triangle3df v, bool flag = false) = 0;
    virtual void setAttribute(const c8* attributeName, core::triangle3df v) = 0;
    virtual core::triangle3df getAttributeAsTriangle3d(const c8* attributeName) = 0;
    virtual core::triangle3df getAttributeAsTriangle3d(s32 index) = 0;
    virtual void setAttribute(s32 index, core::triangle3df v) = 0;

    // line2d
    virtual void addLine2d(const c8* attributeName, core::line2df v, bool flag = false) = 0;
    virtual void setAttribute(const c8* attributeName, core::line2df v) = 0;
    virtual core::line2df getAttributeAsLine2d(const c8* attributeName) = 0;
    virtual core::line2df getAttributeAsLine2d(s32 index) = 0;
    virtual void setAttribute(s32 index, core::line2df v) = 0;

    // line3d
    virtual void addLine3d(const c8* attributeName, core::line3df v, bool flag = false) = 0;
    virtual void setAttribute(const c8* attributeName, core::line3df v) = 0;
    virtual core::line3df getAttributeAsLine3d(const c8* attributeName) = 0;
    virtual core::line3df getAttributeAsLine3d(s32 index) = 0;
    virtual void setAttribute(s32 index, core::line3df v) = 0;

    // texture
    virtual void addTexture(const c8* attributeName, video::ITexture* texture, bool flag = false) = 0;
    virtual void setAttribute(const c8* attributeName, video::ITexture* texture) = 0;
    virtual video::ITexture* getAttributeAsTexture(const c8* attributeName) = 0;
    virtual video::ITexture* getAttributeAsTexture(s32 index) = 0;
    virtual void setAttribute(s32 index, video::ITexture* texture) = 0;

    // user pointer
    virtual void addUserPointer(const c8* attributeName, void* userPointer, bool flag = false) = 0;
    virtual void setAttribute(const c8* attributeName, void* userPointer) = 0;
    virtual void* getAttributeAsUserPointer(const c8* attributeName) = 0;
    virtual void* getAttributeAsUserPointer(s32 index) = 0;
    virtual void setAttribute(s32 index, void* userPointer) = 0;
};

} // namespace io
} // namespace zoz
