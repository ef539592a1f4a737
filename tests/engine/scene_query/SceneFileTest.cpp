/*
 * Tests saving scenes to XML and loading them back, entirely in memory apart from the golden file
 * and a few paths that cannot be opened. Most tests build a scene in one FileScene, save it to a
 * string and load that or hand-written XML into a fresh one, then compare the trees.
 * expectSameTree() does the comparison through attribute text, and RecordingSerializer logs the
 * callbacks so that their order can be checked. The rest covers skipped elements, failed writes,
 * very deep nesting and files in several encodings.
 */
#include "TestPaths.h"
#include "QueryTestSupport.h"
#include "SceneFileSupport.h"

#include "CAttributes.h"
#include "CXMLWriter.h"
#include "ISceneNodeAnimatorCollisionResponse.h"
#include "ISceneNodeFactory.h"
#include "ISceneUserDataSerializer.h"
#include "SceneFileWriter.h"

#include <gtest/gtest.h>
#include <fstream>
#include <pthread.h>
#include <iterator>

using namespace zoz;
using namespace zoz::scene;
using querytest::FileScene;
using querytest::utf32le;

namespace {

/// A node's attributes as the text an attribute set writes.
std::string attributesOf(ISceneNode* node)
{
    io::CAttributes attrs;
    node->serializeAttributes(&attrs);
    querytest::MemoryWriteFile* file = new querytest::MemoryWriteFile();
    io::CXMLWriter* writer = new io::CXMLWriter(file);
    attrs.write(writer);
    // The writer is finished with before the text is read; the file stays alive through the
    // reference made with new.
    writer->drop();
    // Data belongs to the file and goes away with it, so the text is copied before the drop.
    const std::string text = file->Data;
    file->drop();
    return text;
}

// The same route as attributesOf(), for an animator: equal text then stands for equal attributes.
std::string animatorAttributesOf(ISceneNodeAnimator* anim)
{
    io::CAttributes attrs;
    anim->serializeAttributes(&attrs);
    querytest::MemoryWriteFile* file = new querytest::MemoryWriteFile();
    io::CXMLWriter* writer = new io::CXMLWriter(file);
    attrs.write(writer);
    writer->drop();
    const std::string text = file->Data;
    file->drop();
    return text;
}

// Copies the list so that tests can index it and compare sizes. The pointers carry no reference of
// their own and are good only while the node keeps its children.
std::vector<ISceneNode*> children(ISceneNode* node)
{
    std::vector<ISceneNode*> out;
    for (ISceneNode::ChildList::ConstIterator it = node->getChildren().begin(); it != node->getChildren().end(); ++it)
        out.push_back(*it);
    return out;
}

std::vector<ISceneNodeAnimator*> animators(ISceneNode* node)
{
    std::vector<ISceneNodeAnimator*> out;
    for (ISceneNode::AnimatorList::ConstIterator it = node->getAnimators().begin(); it != node->getAnimators().end(); ++it)
        out.push_back(*it);
    return out;
}

/// Compares two subtrees node by node: type, attributes, materials' count and animators.
void expectSameTree(ISceneNode* a, ISceneNode* b)
{
    // Traces nest with the recursion, so a failure prints the names along the path from the root
    // to the node that differs.
    SCOPED_TRACE(a->getName());
    EXPECT_EQ(a->getType(), b->getType());
    EXPECT_EQ(attributesOf(a), attributesOf(b));
    EXPECT_EQ(a->getMaterialCount(), b->getMaterialCount());
    // A difference in the counts does not end the function, so the loop is bounded by both to stay
    // in range.
    for (u32 i = 0; i < a->getMaterialCount() && i < b->getMaterialCount(); ++i)
        EXPECT_TRUE(a->getMaterial(i) == b->getMaterial(i)) << "material " << i;
    const std::vector<ISceneNodeAnimator*> aa = animators(a), ab = animators(b);
    // Equal sizes are required before both lists are indexed together. A failure leaves only this
    // call; the callers go on with their other children.
    ASSERT_EQ(aa.size(), ab.size());
    for (size_t i = 0; i < aa.size(); ++i) {
        // Animators are compared by position, so their order has to survive the file as well.
        EXPECT_EQ(aa[i]->getType(), ab[i]->getType());
        EXPECT_EQ(animatorAttributesOf(aa[i]), animatorAttributesOf(ab[i]));
    }
    const std::vector<ISceneNode*> ca = children(a), cb = children(b);
    ASSERT_EQ(ca.size(), cb.size());
    for (size_t i = 0; i < ca.size(); ++i)
        expectSameTree(ca[i], cb[i]);
}

std::string readFile(const std::string& path)
{
    // Binary mode keeps the bytes unchanged for an exact comparison. A file that cannot be opened
    // gives an empty string.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

/// Records what the scene reader and writer ask of the application.
class RecordingSerializer : public ISceneUserDataSerializer
{
public:
    explicit RecordingSerializer(ISceneManager* smgr = 0) : Smgr(smgr) {}
    void onSceneNodeRead(ISceneNode* node) override
    {
        Log.push_back(std::string("read ") + node->getName());
        // Samples the parameter while the load is still running. Without a scene manager the flag
        // keeps its initial true, so a false can come only from a callback.
        if (Smgr)
            CreateInstancesWhileLoading = Smgr->getParameters()->getAttributeAsBool("COLLADA_CreateSceneInstances");
    }
    void readNodeUserData(ISceneNode* node, io::IAttributes* userData) override
    {
        Log.push_back(std::string("data ") + node->getName() + " " + userData->getAttributeAsString("Tag").c_str());
    }
    // Gives user data to nodes named "tagged" and null to others. The new set is returned with its
    // first reference, which the caller takes over.
    io::IAttributes* createNodeUserData(ISceneNode* node) override
    {
        if (std::string(node->getName()) != "tagged")
            return 0;
        io::CAttributes* a = new io::CAttributes();
        a->addString("Tag", "hello");
        return a;
    }
    ISceneManager* Smgr;
    std::vector<std::string> Log;
    bool CreateInstancesWhileLoading = true;
};

} // namespace

// A round trip in two directions: the loaded tree must equal the source, and saving the loaded
// tree must give the same bytes again.
TEST(SceneFile, EveryNodeKindSavesAndLoadsBackToEqualAttributes)
{
    FileScene source;
    ISceneNodeFactory* factory = source.Smgr->getDefaultSceneNodeFactory();
    std::vector<std::string> made;
    ISceneNode* holder = source.Smgr->addSceneNode("empty", source.Smgr->getRootSceneNode());
    holder->setName("holder");
    for (u32 i = 0; i < factory->getCreatableSceneNodeTypeCount(); ++i) {
        const c8* kind = factory->getCreateableSceneNodeTypeName(i);
        ISceneNode* node = source.Smgr->addSceneNode(kind, holder);
        // Kinds the factory lists but cannot create here are passed over; the check after the loop
        // makes sure the basic ones were not among them.
        if (!node)
            continue;
        made.push_back(kind);
        node->setName((std::string("kind ") + kind).c_str());
        // The position and id depend on the index, x = 1.5 * 2 = 3 for the third kind, so nodes
        // mixed up by the loader would not compare equal.
        node->setPosition(core::vector3df(1.5f * i, 2, -3));
        node->setID((s32)i);
    }
    for (const char* kind : {"empty", "dummyTransformation", "mesh", "light", "camera"})
        EXPECT_NE(std::find(made.begin(), made.end(), kind), made.end()) << kind;

    // Materials, animators and a nested child travel too.
    ISceneNode* mesh = source.Smgr->getRootSceneNode()->getSceneNodeFromName("kind mesh");
    ASSERT_NE(mesh, nullptr);
    if (mesh->getMaterialCount())
        mesh->getMaterial(0).Shininess = 12.5f;
    ISceneNodeAnimator* fly = static_cast<ISceneManager*>(source.Smgr)->createFlyCircleAnimator(core::vector3df(1, 2, 3), 4.f, 0.01f);
    mesh->addAnimator(fly);
    // The node holds its own reference after addAnimator(), so the one from the create call is
    // released.
    fly->drop();
    ISceneNodeAnimatorCollisionResponse* collide = source.Smgr->createCollisionResponseAnimator(
        0, mesh, core::vector3df(1, 2, 1), core::vector3df(0, -50, 0), core::vector3df(0, 1, 0), 0.0005f);
    mesh->addAnimator(collide);
    collide->drop();
    ISceneNode* nested = source.Smgr->addSceneNode("empty", mesh);
    nested->setName("nested");

    const std::string file = source.save();
    ASSERT_TRUE(source.Saved);

    // A separate scene, so nothing that is compared can be left over from the source.
    FileScene target;
    ASSERT_TRUE(target.load(file));
    expectSameTree(source.Smgr->getRootSceneNode(), target.Smgr->getRootSceneNode());
    // Saving what was loaded gives the same file.
    EXPECT_EQ(target.save(), file);
}

TEST(SceneFile, ASmallSceneMatchesItsGoldenFile)
{
    FileScene s;
    s.Smgr->setAmbientLight(video::SColorf(0.25f, 0.5f, 0.75f, 1.f));
    ISceneNode* empty = s.Smgr->addSceneNode("empty", s.Smgr->getRootSceneNode());
    empty->setName("box");
    empty->setPosition(core::vector3df(1, 2, 3));
    ISceneNode* hidden = s.Smgr->addSceneNode("empty", empty);
    // The debug flag must also keep out the child added next, although that child is not marked
    // itself.
    hidden->setIsDebugObject(true); // neither it nor its child is written
    s.Smgr->addSceneNode("empty", hidden)->setName("under debug");
    RecordingSerializer serializer;
    // RecordingSerializer supplies user data for this name alone, so the renaming puts a user data
    // block into the saved file.
    empty->setName("tagged");

    const std::string golden = readFile(THORSK_SOURCE_DIR "/tests/engine/scene_query/golden/small_scene.xml");
    // readFile() returns an empty string for a missing file; this reports that case before the
    // byte comparison.
    ASSERT_FALSE(golden.empty());
    EXPECT_EQ(s.save(&serializer), golden);
}

TEST(SceneFile, AnEmptySceneIsTheHeaderAndTheRootsAttributes)
{
    FileScene s;
    const std::string file = s.save();
    // The length 4 is needed because the mark contains zero bytes: a string built without it would
    // end after the first two. The text that follows takes four bytes for each character, and
    // lines end in a carriage return.
    const std::string header = std::string("\xFF\xFE\x00\x00", 4) + utf32le("<?xml version=\"1.0\"?>\r");
    // Has to hold before going on: it proves that the file is at least as long as the header,
    // which substr() below depends on.
    ASSERT_EQ(file.compare(0, header.size(), header), 0);
    const std::string rest = file.substr(header.size());
    EXPECT_EQ(rest.compare(0, utf32le("<zoz_scene>\r\r\t<attributes>\r").size(), utf32le("<zoz_scene>\r\r\t<attributes>\r")), 0);
    for (const char* name : {"\"Name\"", "\"Id\"", "\"AmbientLight\""})
        EXPECT_NE(rest.find(utf32le(name)), std::string::npos) << name;
    // The closing text has 14 characters, so the last 56 bytes are compared.
    EXPECT_EQ(rest.substr(rest.size() - utf32le("</zoz_scene>\r\r").size()), utf32le("</zoz_scene>\r\r"));
    EXPECT_EQ(rest.find(utf32le("<node")), std::string::npos);
}

TEST(SceneFile, UserDataIsWrittenAndReadAndEveryNodeIsReportedAfterItsChildren)
{
    FileScene source;
    source.Smgr->getRootSceneNode()->setName("root");
    ISceneNode* tagged = source.Smgr->addSceneNode("empty", source.Smgr->getRootSceneNode());
    tagged->setName("tagged");
    source.Smgr->addSceneNode("empty", tagged)->setName("child");
    RecordingSerializer writing;
    const std::string file = source.save(&writing);
    EXPECT_NE(file.find(utf32le("<userData>")), std::string::npos);

    FileScene target;
    // Set to true so that the test can tell the three stages apart: true before loading, false
    // during the callbacks, true again afterwards.
    target.Smgr->getParameters()->setAttribute("COLLADA_CreateSceneInstances", true);
    RecordingSerializer reading(target.Smgr);
    ASSERT_TRUE(target.load(file, &reading));
    // User data arrives while its node is still being read, before the child is reported; the root
    // comes last.
    EXPECT_EQ(reading.Log, (std::vector<std::string>{"data tagged hello", "read child", "read tagged", "read root"}));
    EXPECT_FALSE(reading.CreateInstancesWhileLoading);
    EXPECT_TRUE(target.Smgr->getParameters()->getAttributeAsBool("COLLADA_CreateSceneInstances"));
}

TEST(SceneFile, ReadingSkipsWhatItCannotPlace)
{
    struct Case {
        const char* name;
        const char* xml;
        std::vector<std::string> rootChildren; // names under the root after loading
    };
    // Each load must succeed: content that cannot be placed is passed over and is not an error.
    // The expected names show that reading picks up again at the right element, as with "kept"
    // after the unknown node type.
    const Case cases[] = {
        {"a node outside the scene element creates nothing",
         "<node type=\"empty\"><attributes><string name=\"Name\" value=\"lost\" /></attributes></node>", {}},
        {"no scene element at all", "<other />", {}},
        {"an unknown node type skips its subtree",
         "<zoz_scene><node type=\"nosuchkind\"><node type=\"empty\"><attributes><string name=\"Name\" value=\"inner\" />"
         "</attributes></node></node><node type=\"empty\"><attributes><string name=\"Name\" value=\"kept\" /></attributes>"
         "</node></zoz_scene>",
         {"kept"}},
        {"unknown elements are passed over",
         "<zoz_scene><strange /><node type=\"empty\"><odd>text</odd><attributes><string name=\"Name\" value=\"fine\" />"
         "</attributes></node></zoz_scene>",
         {"fine"}},
        {"extra material sets are read and ignored",
         "<zoz_scene><node type=\"empty\"><materials><attributes><float name=\"Shininess\" value=\"3\" /></attributes>"
         "<attributes /></materials><attributes><string name=\"Name\" value=\"plain\" /></attributes></node></zoz_scene>",
         {"plain"}},
        {"an unknown animator type is skipped",
         "<zoz_scene><node type=\"empty\"><animators><attributes><string name=\"Type\" value=\"nosuch\" /></attributes>"
         "</animators><attributes><string name=\"Name\" value=\"still\" /></attributes></node></zoz_scene>",
         {"still"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FileScene s;
        EXPECT_TRUE(s.load(std::string("<?xml version=\"1.0\"?>") + c.xml));
        std::vector<std::string> names;
        for (ISceneNode* n : children(s.Smgr->getRootSceneNode()))
            names.push_back(n->getName());
        EXPECT_EQ(names, c.rootChildren);
        // Matters for the unknown animator type, which must not leave an animator behind.
        for (ISceneNode* n : children(s.Smgr->getRootSceneNode()))
            EXPECT_TRUE(n->getAnimators().empty());
    }
}

TEST(SceneFile, FailuresAreReportedAsFailures)
{
    FileScene s;
    s.Smgr->addSceneNode("empty", s.Smgr->getRootSceneNode())->setName("something");
    // The casts choose the overloads that take a file object; a bare 0 could also stand for a file
    // name.
    EXPECT_FALSE(s.Smgr->saveScene((io::IWriteFile*)0));
    EXPECT_FALSE(s.Smgr->loadScene((io::IReadFile*)0));
    EXPECT_FALSE(s.Smgr->loadScene("/nonexistent/folder/scene.xml"));
    EXPECT_FALSE(s.Smgr->saveScene("/nonexistent/folder/scene.xml"));

    // A disk that fills up part way through: the save is not reported as done.
    for (long room : {0L, 10L, 400L}) {
        // The file accepts bytes up to its limit and returns the smaller count, which is the only
        // sign of failure the writer gets. With a room of 10, a first write of 4 bytes fits, and a
        // later one that would pass 10 is cut short.
        querytest::MemoryWriteFile* full = new querytest::MemoryWriteFile(room);
        EXPECT_FALSE(s.Smgr->saveScene(full)) << room;
        full->drop();
    }
    // The same scene with a mebibyte of room must save, which shows that the limit caused the
    // failures above.
    querytest::MemoryWriteFile* enough = new querytest::MemoryWriteFile(1 << 20);
    EXPECT_TRUE(s.Smgr->saveScene(enough));
    enough->drop();
}

TEST(SceneFile, DeeplyNestedNodesDoNotExhaustTheStack)
{
    std::string xml = "<?xml version=\"1.0\"?><zoz_scene>";
    for (int i = 0; i < 20000; ++i)
        xml += "<node type=\"empty\">";
    for (int i = 0; i < 20000; ++i)
        xml += "</node>";
    // This node is a sibling of the deep chain. It can be found only if the reader matches all the
    // closing tags of the part it skipped.
    xml += "<node type=\"empty\"><attributes><string name=\"Name\" value=\"after\" /></attributes></node></zoz_scene>";

    // Loaded on a thread with a small stack, which 20,000 nested calls would overrun.
    struct Job {
        std::string xml;
        int depth = 0;
        bool loaded = false;
        bool afterFound = false;
    } job;
    job.xml = xml;
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    // One mebibyte, so 20,000 nested calls would have to manage with about 52 bytes each.
    pthread_attr_setstacksize(&attr, 1 << 20);
    pthread_t thread;
    ASSERT_EQ(pthread_create(&thread, &attr,
                             [](void* arg) -> void* {
                                 Job* j = static_cast<Job*>(arg);
                                 // Built and destroyed on this thread, so taking the tree down has
                                 // to fit the small stack as well.
                                 FileScene s;
                                 j->loaded = s.load(j->xml);
                                 // Follows the first child at each level, which is the deep chain,
                                 // since "after" was added behind it. The root itself is not
                                 // counted.
                                 for (ISceneNode* n = s.Smgr->getRootSceneNode(); !n->getChildren().empty();
                                      n = *n->getChildren().begin())
                                     ++j->depth;
                                 j->afterFound = s.Smgr->getRootSceneNode()->getSceneNodeFromName("after") != 0;
                                 return 0;
                             },
                             &job),
              0);
    pthread_join(thread, 0);
    pthread_attr_destroy(&attr);
    EXPECT_TRUE(job.loaded);
    // The reader stops creating nodes at a fixed depth: of the 20,000 nested elements, 255 become
    // nodes below the root.
    EXPECT_EQ(job.depth, 255);
    EXPECT_TRUE(job.afterFound); // the skipped subtree ends where it should
}

TEST(SceneFile, ScenesWrittenElsewhereLoadInEveryEncoding)
{
    fixtures::SceneNode root;
    root.attr("string", "Name", "root").attr("colorf", "AmbientLight", "0.5, 0.25, 0.125, 1");
    fixtures::SceneNode& parent = root.child("empty");
    parent.attr("string", "Name", "parent").attr("vector3d", "Position", "1, 2, 3");
    parent.animators.push_back({"flyCircle", {{"float", "Radius", "7"}}});
    // Two separate sets on one node, which must arrive as two callbacks in file order.
    parent.userData.push_back({{"string", "Tag", "one"}});
    parent.userData.push_back({{"string", "Tag", "two"}});
    parent.child("dummyTransformation").attr("string", "Name", "inner");
    // Neither the unknown node nor the known kind inside it may appear after loading.
    parent.child("nosuchkind").child("empty").attr("string", "Name", "lost");
    root.child("light").attr("string", "Name", "lamp");

    for (fixtures::XmlEncoding encoding : {fixtures::XmlEncoding::Bytes, fixtures::XmlEncoding::Utf16LE,
                                           fixtures::XmlEncoding::Utf16BE, fixtures::XmlEncoding::Utf32LE,
                                           fixtures::XmlEncoding::Utf32BE}) {
        SCOPED_TRACE((int)encoding);
        FileScene s;
        RecordingSerializer serializer;
        ASSERT_TRUE(s.load(fixtures::sceneFile(root, encoding), &serializer));
        ISceneNode* r = s.Smgr->getRootSceneNode();
        EXPECT_STREQ(r->getName(), "root");
        ISceneNode* p = r->getSceneNodeFromName("parent");
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->getPosition(), core::vector3df(1, 2, 3));
        // Guards the index on the next line, as the size check on the children does further down.
        ASSERT_EQ(animators(p).size(), 1u);
        EXPECT_EQ(animators(p)[0]->getType(), ESNAT_FLY_CIRCLE);
        ASSERT_EQ(children(p).size(), 1u);
        EXPECT_STREQ(children(p)[0]->getName(), "inner");
        EXPECT_EQ(r->getSceneNodeFromName("lost"), nullptr);
        ASSERT_NE(r->getSceneNodeFromName("lamp"), nullptr);
        EXPECT_EQ(r->getSceneNodeFromName("lamp")->getType(), ESNT_LIGHT);
        // The same log is expected for each encoding. The unknown node and its child leave no
        // entry, and parent is reported after inner but before lamp, its later sibling.
        EXPECT_EQ(serializer.Log, (std::vector<std::string>{"data parent one", "data parent two", "read inner",
                                                            "read parent", "read lamp", "read root"}));
    }
}
