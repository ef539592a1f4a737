// Damaged and hostile binary Collada documents: each is refused at load with
// one line, before anything reads the records it damages.

#include "CColladaDatabase.h"
#include "CResFileManager.h"
#include "ColladaTestSupport.h"

#include <cstring>
#include <string>
#include <vector>

using namespace zoz;
using namespace zoz::collada;

namespace {

using colladatest::oneJointSkin;

// Kind 1 makes this a morph, so its source goes into the morph part of the record. A source of
// "#m2" chains it to another controller, while "#sq" ends the chain at the box's mesh.
fixtures::BdaeController morphOver(const char* id, const char* source)
{
    fixtures::BdaeController c;
    c.id = id;
    c.kind = 1;
    c.morph.source = source;
    return c;
}

/// The box with a node drawing the controller.
fixtures::BdaeDocument boxDrawing(const char* controllerUrl)
{
    // Index 0 is within the box document's material library, so the binding added below cannot be
    // the reason a document built here is refused.
    fixtures::BdaeDocument d = colladatest::boxDocument();
    fixtures::BdaeNode n;
    n.id = "deformed";
    fixtures::BdaeInstance in = fixtures::instance(2, controllerUrl);
    in.bindings.push_back({"", "", 0});
    n.instances.push_back(in);
    d.nodes.push_back(n);
    return d;
}

class HostileDocumentTest : public colladatest::ColladaTest {
protected:
    /// Loads and builds the file with its animator; expects it refused with
    /// one line naming the problem.
    void expectRefused(const std::string& name, const std::string& bytes, const char* problem)
    {
        // Several tests call this in a loop, and the counts below must see the lines of this load
        // alone.
        Logger->Lines.clear();
        const std::string path = write(name + ".bdae", bytes);
        scene::ISceneNode* root = CColladaDatabase::constructScene(path.c_str(), true);
        EXPECT_EQ(nullptr, root) << name;
        // EXPECT_EQ does not stop the test, so a tree built by mistake still has to be released
        // here.
        if (root)
            root->drop();
        EXPECT_EQ(1, Logger->count("Refused binary Collada file")) << name;
        EXPECT_EQ(1, Logger->count(problem)) << name;
    }
    void expectBuilt(const std::string& name, const std::string& bytes)
    {
        const std::string path = write(name + ".bdae", bytes);
        scene::ISceneNode* root = CColladaDatabase::constructScene(path.c_str(), true);
        EXPECT_NE(nullptr, root) << name;
        if (root) {
            // Animating once makes an accepted document prove more than its load: its deformers
            // and key times are also put to use.
            root->OnAnimate(40);
            root->drop();
        }
    }
};

// The document is written out whole and then patched in its bytes, so the geometry count is the
// one thing wrong with its layout.
TEST_F(HostileDocumentTest, CheckEndsAtTheFirstDamagedLibrary)
{
    // The skin's source names no geometry, so a later look-up would walk the
    // whole geometry library, whose count reaches far past the file.
    fixtures::BdaeDocument d = boxDrawing("#skin");
    d.controllers.push_back(oneJointSkin("skin", "#nothing", 4));
    std::string bytes = d.bytes();
    u32 root = 0;
    // The word at byte 28 holds the root record's offset from the start of the file, which is why
    // it can index the string directly. The copy avoids reading a u32 through a char pointer that
    // may not be aligned.
    std::memcpy(&root, &bytes[28], 4);
    const u32 geometries = 0x10000000;
    std::memcpy(&bytes[root + 76], &geometries, 4);
    expectRefused("geometry-count", bytes, "vector range outside the image");
}

TEST_F(HostileDocumentTest, BuffersWithoutIndicesKeepTheirVertexRangeInsideTheVertices)
{
    // The range is inclusive, so it holds last - first + 1 of the mesh's four vertices. 0 to 3
    // gives 4 and 2 to 1 gives 0, both accepted. 3 to -1 gives -3 and is refused. 300 to 299 also
    // gives 0 but starts past the vertices, so being empty does not excuse it.
    const struct {
        const char* name;
        int16_t first, last;
        bool refused;
    } cases[] = {
        {"past-the-vertices", 0, 200, true},
        {"backwards", 3, -1, true},
        {"negative", -5, 2, true},
        {"empty", 2, 1, false},
        {"empty past the vertices", 300, 299, true},
        {"all-four", 0, 3, false},
        {"unset", 0, 0, false},
    };
    for (const auto& c : cases) {
        fixtures::BdaeDocument d = boxDrawing("#skin");
        fixtures::BdaeBuffer indexless;
        indexless.ownRange = true;
        indexless.firstVertex = c.first;
        indexless.lastVertex = c.last;
        d.geometries[0].mesh.buffers.push_back(indexless);
        d.controllers.push_back(oneJointSkin("skin", "#sq", 4));
        d.controllers.push_back(morphOver("morph", "#sq"));
        // The copy is taken while the instance has its single binding. Pointing it at the morph
        // sends the same buffer through both kinds of controller.
        d.nodes.back().instances.push_back(d.nodes.back().instances[0]);
        d.nodes.back().instances.back().url = "#morph";
        // The extra buffer makes two in the mesh, so both instances get a second binding.
        for (auto& in : d.nodes.back().instances)
            in.bindings.push_back({"", "", 0});
        if (c.refused)
            expectRefused(c.name, d.bytes(), "vertex range outside the vertices");
        else
            expectBuilt(c.name, d.bytes());
    }
}

// The skins have one joint, so 0 is the only index in range. Running each chain with joint 0 as
// well shows that the chain itself is accepted and that joint 3 alone causes the refusal.
TEST_F(HostileDocumentTest, InfluencesAreCheckedThroughChainedControllers)
{
    // Influences naming joint 3 of a one-joint skin, at the end of chains of
    // skins and morphs; the same chains with sound influences load.
    const struct {
        const char* name;
        std::vector<fixtures::BdaeController> chain;
    } cases[] = {
        {"skin-over-skin", {oneJointSkin("inner", "#sq", 4)}},
        {"skin-over-morph-over-morph", {morphOver("m1", "#m2"), morphOver("m2", "#sq")}},
        {"skin-over-skin-over-morph", {oneJointSkin("inner", "#m2", 4), morphOver("m2", "#sq")}},
    };
    for (const auto& c : cases) {
        for (uint16_t joint : {0, 3}) {
            fixtures::BdaeDocument d = boxDrawing("#outer");
            // The outer skin must name the first link of the chain. The third case then runs
            // outer, inner, m2 and finally the mesh "sq".
            const char* source = c.chain[0].id == "inner" ? "#inner" : "#m1";
            d.controllers.push_back(oneJointSkin("outer", source, 4, joint));
            d.controllers.insert(d.controllers.end(), c.chain.begin(), c.chain.end());
            const std::string name = std::string(c.name) + "-joint-" + std::to_string(joint);
            if (joint)
                expectRefused(name, d.bytes(), "influence names a joint or weight past its array");
            else
                expectBuilt(name, d.bytes());
        }
    }
    // A chain that goes round ends at no mesh and builds nothing to skin.
    fixtures::BdaeDocument round = boxDrawing("#a");
    // Both skins name joint 3 and still load: a leads to b and b back to a, so no mesh is reached.
    // The resolver has to notice the loop, or this test would never end.
    round.controllers = {oneJointSkin("a", "#b", 4, 3), oneJointSkin("b", "#a", 4, 3)};
    expectBuilt("round", round.bytes());
}

TEST_F(HostileDocumentTest, ImageSequenceFrameTimesLieInsideTheImage)
{
    fixtures::BdaeDocument d = colladatest::boxDocument();
    fixtures::BdaeImage frames{"frames", "", {"a.tga", "b.tga", "c.tga"}};
    frames.samplerInput = 1;
    d.images.push_back(frames);
    expectBuilt("sampled-from-source-1", d.bytes());
    // push_back copied the image, so the change goes through the document. The frame times are the
    // only difference from the document accepted just above.
    d.images.back().frameTimes = false;
    expectRefused("no-frame-times", d.bytes(), "frame list outside the image");
}

TEST_F(HostileDocumentTest, KeyTimesAndClipsFurtherApartThanThirtyTwoBits)
{
    // Written as a subtraction because 2147483648 does not fit in an int, so the smallest value
    // cannot be spelled as one negated int literal.
    const int32_t earliest = -2147483647 - 1;
    fixtures::BdaeDocument d = colladatest::boxDocument();
    fixtures::BdaeAnimation a;
    a.target = "box";
    // The keys lie 2147483748 apart, 101 more than a signed 32-bit integer holds, so their
    // difference cannot be taken in int32_t.
    a.times = {earliest, 100};
    a.values = std::vector<uint8_t>(24, 0);
    d.animations.push_back(a);
    expectBuilt("keys", d.bytes());
    // The clip spans the same distance, and the animation stays in place, so both ranges are met
    // in one load.
    d.clips = {{"all", earliest, 100}};
    expectBuilt("clip", d.bytes());
}

} // namespace
