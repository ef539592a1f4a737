/*
 * Checks the mesh cache's lookup, ordering, reference counting, removal and renaming. Entries are
 * kept sorted by lower-cased name, so an index reflects name order rather than the order of
 * adding. Each entry holds one reference to its mesh, and a test keeps its own reference from
 * makeMesh() until it calls drop(). Reference counts therefore show who still holds a mesh after
 * an add, a removal or a clear.
 */
#include "CMeshCache.h"
#include "SAnimatedMesh.h"
#include "SMesh.h"

#include <gtest/gtest.h>

using namespace zoz;
using namespace zoz::scene;

namespace {

/// An animated mesh with one frame; the caller owns the one reference.
SAnimatedMesh* makeMesh()
{
    SMesh* frame = new SMesh();
    SAnimatedMesh* am = new SAnimatedMesh(frame);
    // The animated mesh holds its own reference to the frame, so dropping the creator's leaves it
    // as the only owner.
    frame->drop();
    return am;
}

// GoogleTest constructs this anew for each test, so every test starts with an empty cache.
struct CacheFixture : ::testing::Test
{
    CacheFixture() : Cache(new CMeshCache()) {}
    ~CacheFixture() override { Cache->drop(); }
    CMeshCache* Cache;
};

} // namespace

TEST_F(CacheFixture, EmptyCacheAnswersMisses)
{
    EXPECT_EQ(Cache->getMeshByFilename("a.x"), nullptr);
    EXPECT_FALSE(Cache->isMeshLoaded("a.x"));
    // The cast picks the overload for animated meshes; a bare 0 would not say which pointer type
    // is meant.
    EXPECT_EQ(Cache->getMeshIndex((IAnimatedMesh*)0), -1);
    EXPECT_EQ(Cache->getMeshByIndex(0), nullptr);
    EXPECT_EQ(Cache->getMeshFilename(0u), nullptr);
    EXPECT_FALSE(Cache->setMeshFilename(0u, "b"));
}

TEST_F(CacheFixture, FindsByFoldedNameAndKeepsOneCopyPerAdd)
{
    SAnimatedMesh* b = makeMesh();
    SAnimatedMesh* a = makeMesh();
    SAnimatedMesh* c = makeMesh();
    Cache->addMesh("B.x", b);
    Cache->addMesh("a.x", a);
    Cache->addMesh("c.x", c);
    EXPECT_EQ(a->getReferenceCount(), 2);

    EXPECT_EQ(Cache->getMeshByFilename("A.X"), a);
    // "B.x" was added first but sits at index 1, since "a.x" sorts before "b.x".
    EXPECT_STREQ(Cache->getMeshFilename(0u), "a.x");
    EXPECT_STREQ(Cache->getMeshFilename(1u), "b.x");
    EXPECT_EQ(Cache->getMeshByFilename("b.X"), b);
    // Names are compared as text after folding, with no path clean-up, so a leading "./" makes a
    // different name.
    EXPECT_EQ(Cache->getMeshByFilename("./a.x"), nullptr);
    EXPECT_EQ(Cache->getMeshByFilename("a\\x"), nullptr);

    a->drop();
    b->drop();
    c->drop();
}

TEST_F(CacheFixture, OnlyCapitalAsciiLettersAreFolded)
{
    SAnimatedMesh* m = makeMesh();
    const char name[] = {'M', '_', '1', (char)0xC9, '.', 'x', 0};
    Cache->addMesh(name, m);
    const char stored[] = {'m', '_', '1', (char)0xC9, '.', 'x', 0};
    EXPECT_STREQ(Cache->getMeshFilename(0u), stored);
    // 0xE9 is 0xC9 + 0x20, the same distance as between 'A' and 'a'. A locale-aware or careless
    // fold would treat the two as equal; here the byte stays as it was.
    const char other[] = {'m', '_', '1', (char)0xE9, '.', 'x', 0};
    EXPECT_EQ(Cache->getMeshByFilename(other), nullptr);
    EXPECT_EQ(Cache->getMeshByFilename(name), m);
    m->drop();
}

TEST_F(CacheFixture, RemovingAMeshListedTwiceRemovesOneEntry)
{
    SAnimatedMesh* m = makeMesh();
    Cache->addMesh("one", m);
    Cache->addMesh("two", m);
    // One reference for the caller and one for each of the two entries.
    EXPECT_EQ(m->getReferenceCount(), 3);
    Cache->removeMesh((IAnimatedMesh*)m);
    EXPECT_EQ(Cache->getMeshCount(), 1u);
    EXPECT_EQ(m->getReferenceCount(), 2);
    // The search stops at the first match in sorted order, so "one" goes and "two" remains.
    EXPECT_STREQ(Cache->getMeshFilename(0u), "two");
    m->drop();
}

TEST_F(CacheFixture, StaticMeshLookupsMatchFrameZeroOnly)
{
    SAnimatedMesh* m = makeMesh();
    SMesh* second = new SMesh();
    m->addMesh(second);
    Cache->addMesh("frames", m);
    EXPECT_EQ(Cache->getMeshIndex(m->getMesh(0)), 0);
    EXPECT_EQ(Cache->getMeshIndex((IMesh*)second), -1);
    // The second frame matches no entry, so this call leaves the cache unchanged.
    Cache->removeMesh((IMesh*)second);
    EXPECT_EQ(Cache->getMeshCount(), 1u);
    Cache->removeMesh(m->getMesh(0));
    EXPECT_EQ(Cache->getMeshCount(), 0u);
    second->drop();
    m->drop();
}

TEST_F(CacheFixture, ClearingUnusedMeshesKeepsHeldOnesInOrder)
{
    SAnimatedMesh* held = makeMesh();
    for (int i = 0; i < 3; ++i) {
        SAnimatedMesh* m = makeMesh();
        // The temporary string lives until addMesh() returns, which keeps the c_str() pointer
        // valid during the call.
        Cache->addMesh(("free" + std::to_string(i)).c_str(), m);
        m->drop();
    }
    Cache->addMesh("held", held);
    SAnimatedMesh* last = makeMesh();
    Cache->addMesh("last", last);
    last->drop();
    // A mesh is unused when the cache holds its last reference. The three "free" entries are
    // neighbours, so a loop that moved on after a removal without rechecking the same index would
    // skip one of them.
    Cache->clearUnusedMeshes();
    EXPECT_EQ(Cache->getMeshCount(), 1u);
    EXPECT_EQ(Cache->getMeshByIndex(0), held);
    EXPECT_EQ(held->getReferenceCount(), 2);
    Cache->clear();
    EXPECT_EQ(held->getReferenceCount(), 1);
    held->drop();
}

TEST_F(CacheFixture, RenamedEntryIsFoundByItsNewNameAndOthersStayReachable)
{
    SAnimatedMesh* meshes[3];
    const char* names[3] = {"b.x", "a.x", "c.x"};
    for (int i = 0; i < 3; ++i) {
        meshes[i] = makeMesh();
        Cache->addMesh(names[i], meshes[i]);
    }
    // The new name folds to "aa.x" and belongs between "a.x" and "b.x", while the entry was last
    // as "c.x". It has to move: a search relying on sorted order could otherwise miss it or its
    // neighbours.
    EXPECT_TRUE(Cache->setMeshFilename(meshes[2], "AA.X"));
    EXPECT_EQ(Cache->getMeshByFilename("aa.x"), meshes[2]);
    EXPECT_EQ(Cache->getMeshByFilename("b.x"), meshes[0]);
    EXPECT_EQ(Cache->getMeshByFilename("a.x"), meshes[1]);
    EXPECT_FALSE(Cache->isMeshLoaded("c.x"));
    for (int i = 0; i < 3; ++i)
        meshes[i]->drop();
}
