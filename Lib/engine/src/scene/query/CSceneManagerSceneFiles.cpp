// The scene manager's XML scene files: the whole graph with each node's
// attributes, materials, animators and the application's user data.

#include "CSceneManager.h"

#include "IAttributes.h"
#include "IFileSystem.h"
#include "IReadFile.h"
#include "ISceneNodeAnimatorFactory.h"
#include "ISceneUserDataSerializer.h"
#include "IVideoDriver.h"
#include "IWriteFile.h"
#include "IXMLWriter.h"
#include "os.h"

#include <cwchar>

namespace zoz {
namespace scene {

namespace {

const wchar_t* const kSceneElement = L"zoz_scene";
const wchar_t* const kNodeElement = L"node";
const wchar_t* const kAttributesElement = L"attributes";
const wchar_t* const kMaterialsElement = L"materials";
const wchar_t* const kAnimatorsElement = L"animators";
const wchar_t* const kUserDataElement = L"userData";
const c8* const kCreateInstances = "COLLADA_CreateSceneInstances";

/// Node elements nested deeper than this are passed over whole, so that a
/// hostile file cannot exhaust the stack.
const u32 kMaxNodeDepth = 256;

// A null on either side compares unequal, even null with null, so a reader item without a name
// matches no element.
bool same(const wchar_t* a, const wchar_t* b) { return a && b && std::wcscmp(a, b) == 0; }

// Copies character by character without decoding; null gives an empty string.
core::stringw widen(const c8* text)
{
    core::stringw out;
    for (const c8* c = text ? text : ""; *c; ++c)
        out.append((wchar_t)*c);
    return out;
}

// Keeps the low eight bits of each character, so 0x0141 comes out as 0x41, 'A'. Null gives an
// empty string, so a reader's result can be passed straight in.
core::stringc narrow(const wchar_t* text)
{
    core::stringc out;
    for (const wchar_t* c = text ? text : L""; *c; ++c)
        out.append((c8)(*c & 0xff));
    return out;
}

/// Reads and writes one scene file for a scene manager.
class SceneFile
{
public:
    // The pointers are borrowed and not grabbed, so they must outlive this object, which the scene
    // manager creates for a single save or load. Without a driver the materials are left out, and
    // without a serializer the user data is.
    SceneFile(CSceneManager* manager, io::IFileSystem* fileSystem, video::IVideoDriver* driver,
              ISceneUserDataSerializer* serializer)
        : Manager(manager), FileSystem(fileSystem), Driver(driver), Serializer(serializer)
    {
    }

    // Writes one node and then, by recursion, its children inside the same element. The reader
    // applies sections in file order, so attributes come first: they are in place before materials
    // are matched against the node's material count. A debug object is left out together with its
    // whole subtree.
    void writeNode(io::IXMLWriter* writer, ISceneNode* node)
    {
        if (!writer || !node || node->isDebugObject())
            return;

        // The root is the scene manager itself. It gets the scene element without a type, because
        // loading maps that element to the existing root and creates nothing for it.
        const bool isRoot = node == Manager->getRootSceneNode();
        const wchar_t* element = isRoot ? kSceneElement : kNodeElement;
        if (isRoot) {
            writer->writeElement(element, false);
        } else {
            const core::stringw type = widen(Manager->getSceneNodeTypeName(node->getType()));
            writer->writeElement(element, false, L"type", type.c_str());
        }
        writer->writeLineBreak();
        writer->writeLineBreak();

        // This one set serves the node's own attributes and then each animator in turn. It is
        // owned here until the drop after the children, so every level of the recursion holds a
        // set of its own.
        io::IAttributes* attr = FileSystem->createEmptyAttributes(Driver);
        node->serializeAttributes(attr);
        if (attr->getAttributeCount() != 0) {
            attr->write(writer);
            writer->writeLineBreak();
        }

        if (node->getMaterialCount() && Driver) {
            writer->writeElement(kMaterialsElement);
            writer->writeLineBreak();
            for (u32 i = 0; i < node->getMaterialCount(); ++i) {
                io::IAttributes* material = Driver->createAttributesFromMaterial(node->getMaterial(i));
                if (material) {
                    material->write(writer);
                    material->drop();
                }
            }
            writer->writeClosingTag(kMaterialsElement);
            writer->writeLineBreak();
        }

        const ISceneNode::AnimatorList& animators = node->getAnimators();
        if (!animators.empty()) {
            writer->writeElement(kAnimatorsElement);
            writer->writeLineBreak();
            for (ISceneNode::AnimatorList::ConstIterator it = animators.begin(); it != animators.end(); ++it) {
                // Without the clear, the node's attributes or those of the previous animator would
                // be written into this one's set.
                attr->clear();
                const c8* typeName = Manager->getAnimatorTypeName((*it)->getType());
                // readAnimators looks up this entry by the same name to choose a factory, so the
                // two strings must stay equal.
                attr->addString("Type", typeName ? typeName : "");
                (*it)->serializeAttributes(attr);
                attr->write(writer);
            }
            writer->writeClosingTag(kAnimatorsElement);
            writer->writeLineBreak();
        }

        if (Serializer) {
            // The serializer hands over a reference that is dropped below; null means the node has
            // no user data and gets no element.
            io::IAttributes* userData = Serializer->createNodeUserData(node);
            if (userData) {
                writer->writeLineBreak();
                writer->writeElement(kUserDataElement);
                writer->writeLineBreak();
                userData->write(writer);
                writer->writeClosingTag(kUserDataElement);
                writer->writeLineBreak();
                writer->writeLineBreak();
                userData->drop();
            }
        }

        const ISceneNode::ChildList& children = node->getChildren();
        for (ISceneNode::ChildList::ConstIterator it = children.begin(); it != children.end(); ++it)
            writeNode(writer, *it);

        attr->drop();
        writer->writeClosingTag(element);
        writer->writeLineBreak();
        writer->writeLineBreak();
    }

    /// Reads the element the reader stands on and everything inside it.
    void readNode(io::IXMLReader* reader, ISceneNode* parent, u32 depth)
    {
        // Stays null when the element yields no node. The loop below still consumes everything
        // inside, so the reader keeps in step, and node elements nested in it get a null parent
        // and are not created either.
        ISceneNode* node = 0;
        const wchar_t* name = reader->getNodeName();
        if (!parent && same(name, kSceneElement)) {
            // The scene element stands for the root that already exists, so loaded nodes are added
            // to whatever the scene holds.
            node = Manager->getRootSceneNode();
        } else if (parent && same(name, kNodeElement)) {
            const core::stringc type = narrow(reader->getAttributeValue(L"type"));
            node = Manager->addSceneNode(type.c_str(), parent);
            if (!node)
                os::Printer::log("Could not create scene node of unknown type", type.c_str(), ELL_INFORMATION);
        }

        // Each nested readNode and each section helper consumes its own closing tag, so the first
        // node or scene closing tag seen here ends this element. Other closing tags are passed
        // over.
        while (reader->read()) {
            const wchar_t* element = reader->getNodeName();
            if (reader->getNodeType() == io::EXN_ELEMENT_END) {
                if (same(element, kNodeElement) || same(element, kSceneElement))
                    break;
                continue;
            }
            if (reader->getNodeType() != io::EXN_ELEMENT)
                continue;
            if (same(element, kAttributesElement)) {
                io::IAttributes* attr = FileSystem->createEmptyAttributes(Driver);
                attr->read(reader, true);
                if (node)
                    node->deserializeAttributes(attr);
                attr->drop();
            } else if (same(element, kMaterialsElement)) {
                readMaterials(reader, node);
            } else if (same(element, kAnimatorsElement)) {
                readAnimators(reader, node);
            } else if (same(element, kUserDataElement)) {
                readUserData(reader, node);
            } else if (same(element, kNodeElement) || same(element, kSceneElement)) {
                // The depth starts at 0 and grows by one per nested call, so a call at depth 255
                // still descends to 256, and a call at 256 skips its child elements. Skipping has
                // to consume the whole child, or its closing tag would end this node too early.
                if (depth < kMaxNodeDepth)
                    readNode(reader, node, depth + 1);
                else
                    skipElement(reader);
            } else {
                os::Printer::log("Found unknown element in vudorede scene file", narrow(element).c_str(),
                                 ELL_INFORMATION);
            }
        }

        // Runs after the children have been read, so the serializer hears of a child before its
        // parent and of the root last.
        if (node && Serializer)
            Serializer->onSceneNodeRead(node);
    }

private:
    /// Passes over the element the reader stands on and everything inside it.
    static void skipElement(io::IXMLReader* reader)
    {
        if (reader->isEmptyElement())
            return;
        // Counts elements still open. For a node holding an empty attributes element and one inner
        // node, the count goes 1, stays 1, rises to 2, then falls to 1 and 0, where the reader
        // stands on the outer closing tag. Empty elements are not counted because no closing tag
        // follows them.
        u32 open = 1;
        while (open && reader->read()) {
            if (reader->getNodeType() == io::EXN_ELEMENT && !reader->isEmptyElement())
                ++open;
            else if (reader->getNodeType() == io::EXN_ELEMENT_END)
                --open;
        }
    }

    /// Calls take(set) for each attribute set up to the end of the enclosing element.
    template <class Take>
    void readSets(io::IXMLReader* reader, const wchar_t* enclosing, Take take)
    {
        // Also stops when the file ends before the enclosing element is closed.
        while (reader->read()) {
            const wchar_t* element = reader->getNodeName();
            if (reader->getNodeType() == io::EXN_ELEMENT_END && same(element, enclosing))
                return;
            if (reader->getNodeType() == io::EXN_ELEMENT && same(element, kAttributesElement)) {
                io::IAttributes* attr = FileSystem->createEmptyAttributes(Driver);
                attr->read(reader, false);
                // The set is dropped right after this call, so a take that wants to keep it must
                // grab it.
                take(attr);
                attr->drop();
            }
        }
    }

    void readMaterials(io::IXMLReader* reader, ISceneNode* node)
    {
        // Counts sets, not applied materials: set n belongs to material n. With two materials and
        // three sets, the third has index 2, which is not below 2, and is ignored.
        u32 index = 0;
        readSets(reader, kMaterialsElement, [&](io::IAttributes* attr) {
            if (node && Driver && index < node->getMaterialCount())
                Driver->fillMaterialStructureFromAttributes(node->getMaterial(index), attr);
            ++index;
        });
    }

    void readAnimators(io::IXMLReader* reader, ISceneNode* node)
    {
        readSets(reader, kAnimatorsElement, [&](io::IAttributes* attr) {
            if (!node)
                return;
            const core::stringc type = attr->getAttributeAsString("Type");
            // Factories are asked in index order and the first that makes an animator for this
            // type wins. When none does, the set is passed over and loading goes on.
            for (u32 i = 0; i < Manager->getRegisteredSceneNodeAnimatorFactoryCount(); ++i) {
                ISceneNodeAnimator* anim =
                    Manager->getSceneNodeAnimatorFactory(i)->createSceneNodeAnimator(type.c_str(), node);
                if (anim) {
                    anim->deserializeAttributes(attr);
                    // Gives back the reference from creation; the node was handed to the factory
                    // as the animator's target.
                    anim->drop();
                    break;
                }
            }
        });
    }

    void readUserData(io::IXMLReader* reader, ISceneNode* node)
    {
        readSets(reader, kUserDataElement, [&](io::IAttributes* attr) {
            if (node && Serializer)
                Serializer->readNodeUserData(node, attr);
        });
    }

    CSceneManager* Manager;
    io::IFileSystem* FileSystem;
    video::IVideoDriver* Driver;
    ISceneUserDataSerializer* Serializer;
};

} // namespace

// Opens the file and leaves the work to the overload below. The file is dropped whether or not the
// scene was written.
bool CSceneManager::saveScene(const c8* filename, ISceneUserDataSerializer* userDataSerializer)
{
    io::IWriteFile* file = FileSystem ? FileSystem->createAndWriteFile(filename, false) : 0;
    if (!file)
        return false;
    const bool written = saveScene(file, userDataSerializer);
    file->drop();
    return written;
}

bool CSceneManager::saveScene(io::IWriteFile* file, ISceneUserDataSerializer* userDataSerializer)
{
    if (!file || !FileSystem)
        return false;
    io::IXMLWriter* writer = FileSystem->createXMLWriter(file);
    if (!writer)
        return false;
    writer->writeXMLHeader();
    SceneFile(this, FileSystem, Driver, userDataSerializer).writeNode(writer, this);
    // A short write (a full disk) must not be reported as a saved scene.
    const bool written = !writer->hasWriteError();
    // The error state is read before this drop, since the writer may be gone afterwards.
    writer->drop();
    return written;
}

bool CSceneManager::loadScene(const c8* filename, ISceneUserDataSerializer* userDataSerializer)
{
    io::IReadFile* file = FileSystem ? FileSystem->createAndOpenFile(filename) : 0;
    if (!file) {
        os::Printer::log("Unable to open scene file", filename ? filename : "", ELL_ERROR);
        return false;
    }
    const bool loaded = loadScene(file, userDataSerializer);
    file->drop();
    return loaded;
}

// True means the file could be opened as XML and was read to its end. Nodes of unknown type are
// logged and do not change the result.
bool CSceneManager::loadScene(io::IReadFile* file, ISceneUserDataSerializer* userDataSerializer)
{
    if (!file) {
        os::Printer::log("Unable to open scene file", ELL_ERROR);
        return false;
    }
    io::IXMLReader* reader = FileSystem ? FileSystem->createXMLReader(file) : 0;
    if (!reader) {
        os::Printer::log("Scene is not a valid XML file", file->getFileName(), ELL_ERROR);
        return false;
    }

    // The parameter is off only while nodes are read, then the caller's value is put back. A
    // return added between the two would leave it off for later loads.
    const bool oldCreateInstances = Parameters.getAttributeAsBool(kCreateInstances);
    Parameters.setAttribute(kCreateInstances, false);

    SceneFile sceneFile(this, FileSystem, Driver, userDataSerializer);
    // The first item may be something other than the scene element, such as the XML declaration.
    // readNode then runs with no node, meets the scene element in its own loop and calls itself at
    // depth 1, where the null parent still lets it match the root.
    while (reader->read())
        sceneFile.readNode(reader, 0, 0);

    Parameters.setAttribute(kCreateInstances, oldCreateInstances);
    reader->drop();
    return true;
}

} // namespace scene
} // namespace zoz
