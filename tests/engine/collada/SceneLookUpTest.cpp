// Building a scene of many records: every look-up by id (library records,
// nodes by UID, the root's cached materials, animation targets) costs the
// same however many records the document holds, and of records that share
// an id the first is found. Most documents have many records share one long
// id (the file stores the text once) and many references to one other long
// id that differs only at its end: a scan per look-up would compare each
// reference with each record along the whole text, for many minutes.

#include "CColladaCameraSceneNode.h"
#include "CColladaDatabase.h"
#include "CColladaLightSceneNode.h"
#include "CColladaMaterial.h"
#include "CColladaMeshSceneNode.h"
#include "CRootSceneNode.h"
#include "ColladaTestSupport.h"
#include "SColladaRecords.h"

#include <string>
#include <vector>

namespace scenelookuptest {

using namespace zoz;
using namespace zoz::collada;

namespace {

/// Records that share one id, and references to another.
const int COUNT = 2500;
/// Length of the shared ids.
const size_t ID_LENGTH = 24000;

/// The id the records share, and the id the references name: equal but for
/// the last letter.
const std::string& sharedId()
{
    static const std::string id = std::string(ID_LENGTH, 'r') + "a";
    return id;
}
const std::string& namedId()
{
    static const std::string id = std::string(ID_LENGTH, 'r') + "b";
    return id;
}

/// The same id in capitals: node look-ups ignore case.
std::string upper(std::string id)
{
    for (char& c : id)
        if (c >= 'a' && c <= 'z')
            c = (char)(c - 'a' + 'A');
    return id;
}

fixtures::BdaeNode node(const std::string& id)
{
    fixtures::BdaeNode n;
    n.id = id;
    return n;
}

fixtures::BdaeNode instanceNode(const std::string& id, int type, const std::string& url)
{
    fixtures::BdaeNode n = node(id);
    n.instances.push_back(fixtures::instance(type, url));
    return n;
}

/// The child of a node that an instance built.
scene::ISceneNode* builtChild(scene::ISceneNode* n)
{
    return n && !n->getChildren().empty() ? *n->getChildren().begin() : nullptr;
}

/// The node records of the one visual scene, in document order.
std::vector<scene::ISceneNode*> topNodes(scene::ISceneNode* root)
{
    std::vector<scene::ISceneNode*> out;
    scene::ISceneNode* visual = builtChild(root);
    if (visual)
        for (scene::ISceneNode* n : visual->getChildren())
            out.push_back(n);
    return out;
}

// Lights 0 .. COUNT - 1 share an id; light COUNT has the named id. Nodes
// 0 .. COUNT - 1 instance the named light, node COUNT the shared id: it gets
// light 0, the first.
fixtures::BdaeDocument manyLights()
{
    fixtures::BdaeDocument d;
    for (int i = 0; i <= COUNT; ++i) {
        fixtures::BdaeLight light;
        light.id = i < COUNT ? sharedId() : namedId();
        light.intensity = (float)i;
        d.lights.push_back(light);
        d.nodes.push_back(instanceNode("n" + std::to_string(i), 4, "#" + (i < COUNT ? namedId() : sharedId())));
    }
    return d;
}

void checkLights(scene::ISceneNode* root)
{
    const std::vector<scene::ISceneNode*> nodes = topNodes(root);
    ASSERT_EQ((size_t)COUNT + 1, nodes.size());
    EXPECT_EQ((u32)COUNT + 1, dynamic_cast<CRootSceneNode*>(root)->Lights.size());
    for (int i = 0; i <= COUNT; ++i) {
        CLightSceneNode* light = dynamic_cast<CLightSceneNode*>(builtChild(nodes[(size_t)i]));
        ASSERT_NE(nullptr, light) << i;
        EXPECT_EQ(i < COUNT ? (float)COUNT : 0.f, light->getLightID()->Intensity) << i;
    }
}

// Nodes 0 .. COUNT - 1 share an id, node COUNT has the named id; then COUNT
// nodes hold a camera aimed at the named node, and a last one a camera aimed
// at the shared id in capitals: it gets node 0, the first in tree order.
fixtures::BdaeDocument manyCameraTargets()
{
    fixtures::BdaeDocument d;
    for (int i = 0; i <= COUNT; ++i)
        d.nodes.push_back(node(i < COUNT ? sharedId() : namedId()));
    d.cameras.push_back({"named", false, 60, 1.5f, "#" + namedId()});
    d.cameras.push_back({"shared", false, 60, 1.5f, "#" + upper(sharedId())});
    for (int i = 0; i <= COUNT; ++i)
        d.nodes.push_back(instanceNode("holder" + std::to_string(i), 1, i < COUNT ? "#named" : "#shared"));
    return d;
}

void checkCameraTargets(scene::ISceneNode* root)
{
    const std::vector<scene::ISceneNode*> nodes = topNodes(root);
    ASSERT_EQ(2 * ((size_t)COUNT + 1), nodes.size());
    EXPECT_EQ((u32)COUNT + 1, dynamic_cast<CRootSceneNode*>(root)->Cameras.size());
    for (int i = 0; i <= COUNT; ++i) {
        CCameraSceneNode* camera = dynamic_cast<CCameraSceneNode*>(builtChild(nodes[(size_t)(COUNT + 1 + i)]));
        ASSERT_NE(nullptr, camera) << i;
        EXPECT_EQ(nodes[i < COUNT ? (size_t)COUNT : 0], camera->getTargetNode()) << i;
    }
}

// Materials cached by the root are told apart by id: MATERIALS materials of
// distinct ids (long, differing only at their ends), each bound by a node;
// a last material repeats the id of material 0, and the node bound to it
// shares material 0's object.
const int MATERIALS = 10000;

std::string materialId(int i) { return std::string(1000, 'm') + std::to_string(i); }

fixtures::BdaeDocument manyMaterials()
{
    fixtures::BdaeDocument d;
    d.effects.push_back(fixtures::effect("effect"));
    d.geometries.push_back({"square", colladatest::square()});
    for (int i = 0; i <= MATERIALS; ++i) {
        d.materials.push_back(fixtures::material(materialId(i < MATERIALS ? i : 0)));
        fixtures::BdaeNode n = instanceNode("n" + std::to_string(i), 3, "#square");
        n.instances[0].bindings.push_back({"", "", i});
        d.nodes.push_back(n);
    }
    return d;
}

void checkMaterials(scene::ISceneNode* root)
{
    const std::vector<scene::ISceneNode*> nodes = topNodes(root);
    ASSERT_EQ((size_t)MATERIALS + 1, nodes.size());
    EXPECT_EQ((u32)MATERIALS, dynamic_cast<CRootSceneNode*>(root)->Materials.size());
    std::vector<CMaterial*> built;
    for (int i = 0; i <= MATERIALS; ++i) {
        auto* mesh = dynamic_cast<scene::CColladaMeshSceneNode*>(builtChild(nodes[(size_t)i]));
        ASSERT_NE(nullptr, mesh) << i;
        CMaterial* material = mesh->getColladaMaterial(0);
        ASSERT_NE(nullptr, material) << i;
        EXPECT_EQ(materialId(i < MATERIALS ? i : 0), material->getId()) << i;
        built.push_back(material);
    }
    EXPECT_EQ(built[0], built[MATERIALS]);
    EXPECT_NE(built[0], built[1]);
}

// Nodes 0 .. COUNT - 1 share an id, node COUNT has the named id. COUNT
// animations move the named node, and one the shared id in capitals: it
// moves node 0 alone, the first in tree order.
fixtures::BdaeDocument manyAnimatedNodes()
{
    fixtures::BdaeDocument d;
    for (int i = 0; i <= COUNT; ++i) {
        d.nodes.push_back(node(i < COUNT ? sharedId() : namedId()));
        fixtures::BdaeAnimation a;
        a.target = i < COUNT ? namedId() : upper(sharedId());
        a.channelType = 1;
        a.times = {0, 100};
        a.values = colladatest::floatBytes({0, 0, 0, 1, 2, 3});
        d.animations.push_back(a);
    }
    return d;
}

void checkAnimatedNodes(scene::ISceneNode* root)
{
    const std::vector<scene::ISceneNode*> nodes = topNodes(root);
    ASSERT_EQ((size_t)COUNT + 1, nodes.size());
    for (int i = 0; i <= COUNT; ++i) {
        const bool animated = i == 0 || i == COUNT;
        EXPECT_EQ(animated, nodes[(size_t)i]->isAnimated(scene::ESNAF_POSITION)) << i;
        EXPECT_EQ(animated ? 1u : 0u, nodes[(size_t)i]->getBindedAnimators().getSize()) << i;
    }
}

struct Case {
    const char* name;
    fixtures::BdaeDocument (*document)();
    bool withAnimator;
    void (*check)(scene::ISceneNode* root);
};

const Case cases[] = {
    {"lights instanced by id", manyLights, false, checkLights},
    {"cameras aimed at nodes by UID", manyCameraTargets, false, checkCameraTargets},
    {"materials cached by the root", manyMaterials, false, checkMaterials},
    {"animation tracks bound to nodes", manyAnimatedNodes, true, checkAnimatedNodes},
};

class SceneLookUpTest : public colladatest::ColladaTest, public ::testing::WithParamInterface<Case> {};

TEST_P(SceneLookUpTest, ManyRecordsBuildWithTheFirstOfEachIdFound)
{
    const Case& c = GetParam();
    scene::ISceneNode* root =
        CColladaDatabase::constructScene(write("many.bdae", c.document().bytes()).c_str(), c.withAnimator);
    ASSERT_NE(nullptr, root);
    c.check(root);
    root->drop();
}

INSTANTIATE_TEST_SUITE_P(Cases, SceneLookUpTest, ::testing::ValuesIn(cases),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             std::string name;
                             for (const char* p = info.param.name; *p; ++p)
                                 name += (*p == ' ') ? '_' : *p;
                             return name;
                         });

} // namespace

} // namespace scenelookuptest
