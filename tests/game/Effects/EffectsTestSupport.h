#pragma once

// A game object with the engine device on a current GL context, a seeded
// random generator and a temporary working directory that the effects load
// their files from, plus readers of what the effects set on their nodes and
// a check of vectors axis by axis.

#include "CAIManager.h"
#include "CDevice.h"
#include "CGame.h"
#include "CRandom.h"
#include "CZozDevice.h"
#include "GLTestContext.h"
#include "IAttributes.h"
#include "IFileSystem.h"
#include "IParticleSystemSceneNode.h"
#include "ISceneManager.h"
#include "ITexture.h"
#include "Memory.h"
#include "TgaWriter.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace fxtest {

class EffectsTest : public testsupport::GLTest {
protected:
    void SetUp() override
    {
        GLTest::SetUp();
        m_oldCwd = std::filesystem::current_path().string();
        std::string pattern = (std::filesystem::temp_directory_path() / "thorsk_fx_XXXXXX").string();
        std::vector<char> buffer(pattern.begin(), pattern.end());
        buffer.push_back('\0');
        ASSERT_NE(nullptr, mkdtemp(buffer.data()));
        m_tempDir = buffer.data();
        ASSERT_EQ(0, chdir(m_tempDir.c_str()));
        random = new CRandom;
        game = GAME_NEW CGame;
        game->m_pZozDevice = GAME_NEW CZozDevice;
        game->m_pDevice = GAME_NEW CDevice;
        game->m_pAIManager = GAME_NEW CAIManager;
    }

    void TearDown() override
    {
        delete game;
        game = nullptr;
        delete random;
        random = nullptr;
        if (chdir(m_oldCwd.c_str()) != 0) {
        }
        std::error_code ec;
        std::filesystem::remove_all(m_tempDir, ec);
        GLTest::TearDown();
    }

    /// Writes a file under the working directory, making its folders.
    void WriteFile(const std::string& name, const std::string& bytes)
    {
        std::filesystem::path path = std::filesystem::path(m_tempDir) / name;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream out(path, std::ios::binary);
        out.write(bytes.data(), (std::streamsize)bytes.size());
    }

    /// A small opaque texture of one colour.
    void WriteTexture(const std::string& name, fixtures::Rgba8 colour = { 255, 255, 255, 255 })
    {
        fixtures::TgaOptions options;
        options.depth = 32;
        fixtures::Bytes bytes = fixtures::makeTga(4, 4, std::vector<fixtures::Rgba8>(16, colour), options);
        WriteFile(name, std::string(bytes.begin(), bytes.end()));
    }

    static zoz::scene::ISceneManager* Scene() { return CZozDevice::GetSceneManager(); }

    /// Nodes directly under the scene root.
    static int RootChildCount()
    {
        return Scene() ? (int)Scene()->getRootSceneNode()->getChildren().size() : 0;
    }

    CGame* game = nullptr;
    CRandom* random = nullptr;

private:
    std::string m_oldCwd;
    std::string m_tempDir;
};

/// What a particle node says of itself through its attributes.
struct NodeFacts {
    float width = 0, height = 0;
    int affectors = 0;
    bool hasEmitter = false;
};

inline NodeFacts ReadFacts(zoz::scene::IParticleSystemSceneNode* node)
{
    NodeFacts facts;
    zoz::io::IFileSystem* fs = CZozDevice::GetFileSystem();
    if (!node || !fs)
        return facts;
    zoz::io::IAttributes* attributes = fs->createEmptyAttributes();
    node->serializeAttributes(attributes);
    for (unsigned i = 0; i < attributes->getAttributeCount(); ++i) {
        std::string name = attributes->getAttributeName((int)i);
        if (name == "ParticleWidth")
            facts.width = attributes->getAttributeAsFloat((int)i);
        else if (name == "ParticleHeight")
            facts.height = attributes->getAttributeAsFloat((int)i);
        else if (name == "Affector")
            ++facts.affectors;
    }
    attributes->drop();
    facts.hasEmitter = node->getEmitter() != nullptr;
    return facts;
}

/// The name of the texture in layer 0 of a node, "" without one.
inline std::string TextureOf(zoz::scene::ISceneNode* node)
{
    if (!node)
        return "";
    zoz::video::ITexture* texture = node->getMaterial(0).getTexture(0);
    return texture ? std::string(texture->getName().c_str()) : std::string();
}

/// Expects each axis of actual within tolerance of expected.
inline void ExpectVec(const zoz::core::vector3df& expected, const zoz::core::vector3df& actual,
                      float tolerance = 1e-3f)
{
    EXPECT_NEAR(expected.X, actual.X, tolerance);
    EXPECT_NEAR(expected.Y, actual.Y, tolerance);
    EXPECT_NEAR(expected.Z, actual.Z, tolerance);
}

} // namespace fxtest
