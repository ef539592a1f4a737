// Quake 3 shader scripts and entity text: the tokenizer and block parser,
// shader lookup by name with its script file rule, the entity list, and
// the text functions that interpret a shader's variables.

#include <gtest/gtest.h>

#include <cmath>

#include "BspWriter.h"
#include "CQ3LevelMesh.h"
#include "IQ3Shader.h"
#include "Quake3TestSupport.h"

using namespace zoz;
using namespace meshtest;
namespace q3 = zoz::scene::quake3;

namespace {

/// The shader's groups as "name=content;..." per group, groups joined by " | ".
std::string dump(const q3::SShader* s)
{
    std::string out;
    for (u32 g = 0; g < s->groupCount(); ++g) {
        // The separator goes in before every group but the first, so an empty last group still
        // leaves a trailing " | " in the text. Expectations such as "s: s=; | " depend on that.
        if (g)
            out += " | ";
        const q3::SVarGroup* group = s->getGroup(g);
        for (u32 v = 0; v < group->variables.size(); ++v)
            out += std::string(group->variables[v].name.c_str()) + "=" + group->variables[v].content.c_str() + ";";
    }
    return out;
}

/// Every shader read from the one script (those after "noshader"), dumped.
std::vector<std::string> parse(const std::string& script)
{
    // Both objects are reference counted and start with one reference held by this function, which
    // the two drops at the end give back.
    MemoryFileSystem* fs = new MemoryFileSystem();
    fs->Files["scripts/test.shader"] = script;
    // The constructor itself looks for scripts/common.shader. This file system has none, so the
    // shaders of the test script start right behind the built-in entry 0.
    scene::CQ3LevelMesh* level = new scene::CQ3LevelMesh(fs, nullptr);
    // With true the name is the path of the script itself. With false, as in the lookup test
    // below, it is a shader name from which a script path is derived.
    level->getShader("scripts/test.shader", true);
    std::vector<std::string> out;
    // The u32 index selects the overload that takes a number, and the null returned past the last
    // shader ends the loop.
    for (u32 i = 1; const q3::SShader* s = level->getShader(i); ++i)
        out.push_back(std::string(s->name.c_str()) + ": " + dump(s));
    // The shaders go away with the level, so the results were copied into strings first.
    level->drop();
    fs->drop();
    return out;
}

} // namespace

TEST(Quake3Script, BlocksBecomeShadersWithTheirGroups)
{
    // An empty list of shaders means that the script must yield none at all.
    struct Case {
        const char* what;
        std::string script;
        std::vector<std::string> shaders;
    };
    // Group 0 holds the shader name as a variable without content, group 1 the variables outside
    // any stage, and each nested block adds a group. In a variable line the first word is the name
    // and the rest is joined by single spaces: "Map   Textures/Foo.TGA\tx" becomes
    // "map=textures/foo.tga x;".
    const Case cases[] = {
        {"carriage return and line feed", "textures/a/b\r\n{\r\n}\r\n", {"textures/a/b: textures/a/b=; | "}},
        // Line feeds alone end words and lines as well.
        {"line feeds only", "textures/a/b\n{\n}\n", {"textures/a/b: textures/a/b=; | "}},
        {"words lowered and joined", "S\r\n{\r\nMap   Textures/Foo.TGA\tx\r\n}\r\n", {"s: s=; | map=textures/foo.tga x;"}},
        {"stages are groups 2 onward", "s\n{\ncull none\n{\nmap a.tga\nblendfunc add\n}\n{\nmap $lightmap\n}\n}\n",
         {"s: s=; | cull=none; | map=a.tga;blendfunc=add; | map=$lightmap;"}},
        // A comment ends its line, so the next line is a variable of its own.
        {"comment ends the line", "s\n{\nmap foo.tga // note\nrgbgen vertex\n}\n",
         {"s: s=; | map=foo.tga;rgbgen=vertex;"}},
        {"slash before a word is dropped", "/textures/x\n{\n}\n", {"textures/x: textures/x=; | "}},
        {"quoted words are one token", "s\n{\nq \"Two Words\"\n}\n", {"s: s=; | q=two words;"}},
        {"quoted text to the end is dropped", "s\n{\nq \"open\n}\n", {}},
        {"no name line, no shader", "{\nmap a\n}\n", {}},
        {"block without its closing brace is lost", "a\n{\n}\nb\n{\nmap x\n", {"a: a=; | "}},
        {"two shaders in order", "one\n{\n}\ntwo\n{\nsurfaceparm trans\n}\n",
         {"one: one=; | ", "two: two=; | surfaceparm=trans;"}},
        {"divide sign is no word", "s\n{\nx / y\n}\n", {"s: s=; | x=y;"}},
    };
    // Each row gets a level of its own through parse, so shaders of one script cannot show up in
    // the next.
    for (const Case& c : cases)
        EXPECT_EQ(parse(c.script), c.shaders) << c.what;
}

TEST(Quake3Script, ShaderByNameReadsItsFolderScriptOnce)
{
    // The recorder has to exist before the level does, because loading common.shader in the
    // constructor already logs the first expected line.
    RecordingLogger log;
    MemoryFileSystem* fs = new MemoryFileSystem();
    fs->Files["scripts/common.shader"] = "common/caulk\n{\n}\n";
    fs->Files["scripts/base_wall.shader"] = "textures/base_wall/concrete\n{\n}\n";
    scene::CQ3LevelMesh* level = new scene::CQ3LevelMesh(fs, nullptr);
    // No script was asked for yet: entry 1 is there because the constructor read
    // scripts/common.shader.
    ASSERT_NE(level->getShader(1), nullptr);
    EXPECT_STREQ(level->getShader(1)->name.c_str(), "common/caulk");
    // Index 0 through the const interface: a literal 0 would also name a file.
    const scene::CQ3LevelMesh* byIndex = level;
    EXPECT_STREQ(byIndex->getShader(0u)->name.c_str(), "noshader");
    // 65536 is 0x10000, whose low 16 bits are zero, and it comes back as entry 0. Index 2 is
    // merely past the end and gives null.
    EXPECT_EQ(level->getShader(65536), byIndex->getShader(0u));
    EXPECT_EQ(level->getShader(2), nullptr);

    // The middle folder picks the script: textures/base_wall/concrete leads to
    // scripts/base_wall.shader. Backslashes count as slashes here.
    const q3::SShader* concrete = level->getShader("textures\\base_wall\\concrete", false);
    ASSERT_NE(concrete, nullptr);
    // The id equals the index: noshader is 0, common/caulk 1, and the first shader of the next
    // script 2.
    EXPECT_EQ(concrete->id, 2);
    // The folder's script has been read by now, so an unknown name in it gives null without
    // opening the file again.
    EXPECT_EQ(level->getShader("textures/base_wall/other", false), nullptr);
    // With a single slash there is no middle folder, so both names lead to scripts.shader. That
    // file does not exist, and the failed search is remembered as well.
    EXPECT_EQ(level->getShader("models/box", false), nullptr);
    EXPECT_EQ(level->getShader("models/box2", false), nullptr);
    EXPECT_EQ(level->getShader("textures/base_wall/concrete", false), concrete);
    const std::vector<std::string> opened = {"scripts/common.shader", "scripts/base_wall.shader"};
    // Opened records calls that open a file, Checked the existence queries, so a missing script
    // can only be seen in Checked.
    EXPECT_EQ(fs->Opened, opened);
    // scripts.shader was looked for once only.
    EXPECT_EQ(std::count(fs->Checked.begin(), fs->Checked.end(), "scripts.shader"), 1);
    // The message keeps the name as the caller spelled it, backslashes included, while the path
    // before it is the derived one.
    EXPECT_EQ(log.Lines, (std::vector<std::string>{
                             "0 Loaded shader | scripts/common.shader for scripts/common.shader",
                             "0 Loaded shader | scripts/base_wall.shader for textures\\base_wall\\concrete"}));
    level->drop();
    fs->drop();
}

TEST(Quake3Script, EntitiesOfTwoGroupsSortedByClass)
{
    fixtures::BspFile f;
    // A plain entity has two groups, its name and its variables. The nested block gives the light
    // a third, so it is left out of the list; the last entity has no classname and keeps an empty
    // name.
    f.entities = "{\n\"classname\" \"worldspawn\"\n}\n"
                 "{\n\"classname\" \"info_player_start\"\n\"origin\" \"0 0 32\"\n}\n"
                 "{\n\"classname\" \"light\"\n{\n}\n}\n"
                 "{\n\"origin\" \"1 2 3\"\n}\n";
    MemoryFileSystem* fs = new MemoryFileSystem();
    scene::CQ3LevelMesh* level = new scene::CQ3LevelMesh(fs, nullptr);
    io::IReadFile* file = memoryFile(asString(fixtures::makeBsp(f)), "maps/e.bsp");
    ASSERT_TRUE(level->loadFile(file));
    q3::tQ3EntityList& list = level->getEntityList();
    ASSERT_EQ(list.size(), 3u);
    // The order is by name and not by position in the file: the empty name sorts first, and
    // worldspawn, written first, comes last.
    EXPECT_STREQ(list[0].name.c_str(), "");
    EXPECT_STREQ(list[1].name.c_str(), "info_player_start");
    EXPECT_STREQ(list[1].getGroup(1)->get("origin").c_str(), "0 0 32");
    EXPECT_STREQ(list[2].name.c_str(), "worldspawn");
    // Loading again replaces the entities.
    file->seek(0);
    ASSERT_TRUE(level->loadFile(file));
    // Three and not six: the list is emptied before the second load fills it.
    EXPECT_EQ(level->getEntityList().size(), 3u);
    file->drop();
    level->drop();
    fs->drop();
}

TEST(Quake3ShaderText, WordMatchingAndNumbers)
{
    // The position in this list is the result of isEqual, and the same numbering is used for
    // SModifierFunction::waveform, where 4 is the sawtooth.
    const c8* const waves[] = {"sin", "cos", "square", "triangle", "sawtooth", "inversesawtooth"};
    // The field after is the position once the call returns. A match moves it past the word and
    // one separator; a failure returns -2 and leaves it alone.
    struct Match {
        const char* text;
        u32 pos;
        s32 index;
        u32 after;
    };
    // "a sawtooth" read from 2 matches eight letters and ends at 2 + 8 + 1 = 11. "sinus" fails
    // because the whole word must match, and a start beyond the end of the text, as with "sin" at
    // 4, is a plain mismatch.
    for (const Match& m : {Match{"sin 1", 0, 0, 4}, Match{"sinus", 0, -2, 0}, Match{"a sawtooth", 2, 4, 11},
                           Match{"inversesawtooth", 0, 5, 16}, Match{"sin", 4, -2, 4}, Match{"", 0, -2, 0}}) {
        u32 pos = m.pos;
        EXPECT_EQ(q3::isEqual(m.text, pos, waves, 6), m.index) << m.text;
        EXPECT_EQ(pos, m.after) << m.text;
    }
    u32 pos = 0;
    EXPECT_EQ(q3::isEqual("sin", pos, waves, 0), -2);

    // One separator is stepped over even at the end of the text, so "7" leaves the position at 2,
    // beyond its length. Without a leading number the value is 0 and only that single step is
    // made, as for "x 2".
    struct Number {
        const char* text;
        f32 value;
        u32 after;
    };
    // Exponents are read as C reads them, with "E" and "+" too.
    for (const Number& n : {Number{"-0.25 3", -0.25f, 6}, Number{"1.5e2", 150.f, 6}, Number{"1e2", 100.f, 4},
                            Number{"1.5e+01", 15.f, 8}, Number{"1.5E1", 15.f, 6}, Number{"7", 7.f, 2},
                            Number{"", 0.f, 1}, Number{"x 2", 0.f, 1}, Number{"12345678901234", 12345678901234.f, 15}}) {
        u32 at = 0;
        EXPECT_FLOAT_EQ(q3::getAsFloat(n.text, at), n.value) << n.text;
        EXPECT_EQ(at, n.after) << n.text;
    }
    // The position carries over between the calls: 0, 4, 7, then 9. The last call starts beyond
    // the eight characters and must still return 0.
    pos = 0;
    const core::stringc seq = "0.5 -2 3";
    EXPECT_FLOAT_EQ(q3::getAsFloat(seq, pos), 0.5f);
    EXPECT_FLOAT_EQ(q3::getAsFloat(seq, pos), -2.f);
    EXPECT_FLOAT_EQ(q3::getAsFloat(seq, pos), 3.f);
    EXPECT_FLOAT_EQ(q3::getAsFloat(seq, pos), 0.f);
}

TEST(Quake3ShaderText, Waves)
{
    // One period is x from 0 to 1, so the sine peaks at 0.25. Only the fraction counts, taken
    // downwards: 1.25 gives 0.25 and -0.25 gives 0.75. Waveform 3 follows 2x - 1 up to 0.5 and 2 -
    // 2x from there on, and a number outside the list, such as 9, gives 0.
    struct Case {
        s32 waveform;
        f32 x;
        f32 value;
    };
    const Case cases[] = {{3, 0.f, -1.f},   {3, 0.25f, -0.5f}, {3, 0.4999f, -0.0002f}, {3, 0.5f, 1.f},
                          {3, 0.75f, 0.5f}, {0, 0.25f, 1.f},   {1, 0.5f, -1.f},        {2, 0.25f, 1.f},
                          {2, 0.5f, -1.f},  {4, 0.25f, 0.25f}, {5, 0.25f, 0.75f},      {9, 0.3f, 0.f},
                          {4, 1.25f, 0.25f}, {4, -0.25f, 0.75f}};
    for (const Case& c : cases) {
        // Only the waveform is set, so the defaults must pass the raw wave value through
        // unchanged.
        q3::SModifierFunction f;
        f.waveform = c.waveform;
        EXPECT_NEAR(f.evaluate(c.x), c.value, 1e-4) << c.waveform << " at " << c.x;
    }
    q3::SModifierFunction f;
    u32 pos = 0;
    // The numbers after the wave name are base, amplitude, phase and frequency, in that order.
    q3::getModifierFunc(f, "sawtooth 0.5 2 0.25 4", pos);
    EXPECT_EQ(f.waveform, 4);
    // base + amplitude x frac((t + phase) x frequency) at t = 0.1: 0.5 + 2 x 0.4
    EXPECT_NEAR(f.evaluate(0.1f), 1.3f, 1e-5);
    pos = 0;
    // An unknown wave name falls back to waveform 0. The function still held 4 from the call
    // before, so the fallback is really written.
    q3::getModifierFunc(f, "noise 1 1 0 1", pos);
    EXPECT_EQ(f.waveform, 0);
    pos = 0;
    q3::SModifierFunction untouched;
    // Empty text must leave the defaults in place; reading numbers from it would have set the
    // amplitude to 0.
    q3::getModifierFunc(untouched, "", pos);
    EXPECT_EQ(untouched.amplitude, 1.f);
}

TEST(Quake3ShaderText, BlendDepthAndCulling)
{
    struct Case {
        const char* text;
        video::E_MATERIAL_TYPE type;
        f32 param;
        bool transparent;
    };
    // For the general blend the parameter packs both factors, the source from bit 8 up and the
    // destination in the low bits: 262656 is 0x40200, and 0x40601 differs in both. These values
    // fit a float exactly. A lone "gl_one" ends with -2, the no-match result of isEqual.
    const Case cases[] = {
        {"gl_one gl_zero", video::EMT_SOLID, 0.f, false},
        {"gl_one gl_one", video::EMT_TRANSPARENT_ADD_COLOR, 0.f, true},
        {"gl_dst_color gl_zero", video::EMT_ONETEXTURE_BLEND, 262656.f, true},
        {"filter", video::EMT_ONETEXTURE_BLEND, 262656.f, false},
        {"gl_src_color gl_zero", video::EMT_ONETEXTURE_BLEND, f32(0x40400), false},
        {"gl_one", video::EMT_ONETEXTURE_BLEND, -2.f, true},
        {"gl_src_alpha gl_one_minus_src_alpha", video::EMT_TRANSPARENT_ALPHA_CHANNEL, 1.f / 255.f, true},
        {"gl_src_alpha gl_one", video::EMT_ONETEXTURE_BLEND, f32(0x40601), true},
        {"blend", video::EMT_TRANSPARENT_ALPHA_CHANNEL, 1.f / 255.f, true},
        {"add", video::EMT_TRANSPARENT_ADD_COLOR, 0.f, true},
        {"ge128", video::EMT_TRANSPARENT_ALPHA_CHANNEL_REF, 0.5f, true},
        {"gt0", video::EMT_TRANSPARENT_ALPHA_CHANNEL_REF, 1.f / 255.f, true},
        {"gl_zero gl_src_alpha_sat", video::EMT_ONETEXTURE_BLEND, f32(0x4000A), true},
        {"nonsense gl_one", video::EMT_SOLID, 0.f, false},
        {"", video::EMT_SOLID, 0.f, false},
    };
    for (const Case& c : cases) {
        // Each row needs a fresh object, since fields that a text does not set keep their old
        // value.
        q3::SBlendFunc b;
        q3::getBlendFunc(c.text, b);
        EXPECT_EQ(b.materialType, c.type) << c.text;
        EXPECT_FLOAT_EQ(b.typeParam, c.param) << c.text;
        EXPECT_EQ(b.transparent, c.transparent) << c.text;
    }
    // A later description keeps the parameter an earlier one set.
    q3::SBlendFunc b;
    q3::getBlendFunc("ge128", b);
    q3::getBlendFunc("add", b);
    EXPECT_EQ(b.materialType, video::EMT_TRANSPARENT_ADD_COLOR);
    EXPECT_FLOAT_EQ(b.typeParam, 0.5f);

    // Empty and unknown words get the same value as "lequal"; of the words tried only "equal"
    // differs.
    EXPECT_EQ(q3::getDepthFunction(""), 3u);
    EXPECT_EQ(q3::getDepthFunction("lequal"), 3u);
    EXPECT_EQ(q3::getDepthFunction("equal"), 2u);
    EXPECT_EQ(q3::getDepthFunction("greater"), 3u);
    // The first word decides and must match as a whole: "disable x" counts, "nonesuch" does not.
    EXPECT_TRUE(q3::isDisabled("none"));
    EXPECT_TRUE(q3::isDisabled("disable x"));
    EXPECT_FALSE(q3::isDisabled("front"));
    EXPECT_FALSE(q3::isDisabled("nonesuch"));
    EXPECT_FALSE(q3::isDisabled(""));

    q3::SVarGroup group;
    // Names may repeat in a group, and a lookup returns the first one. It compares case too, which
    // suits parsed scripts because their words are lowered.
    group.variables.push_back(q3::SVarEntry("map", "first"));
    group.variables.push_back(q3::SVarEntry("map", "second"));
    EXPECT_EQ(group.getIndex("map"), 0);
    EXPECT_EQ(group.getIndex("Map"), -1);
    EXPECT_STREQ(group.get("map").c_str(), "first");
    // The addresses are compared: get returns a reference, and for an absent name it must refer to
    // the shared empty string.
    EXPECT_EQ(&group.get("absent"), &q3::zozEmptyStringc);
}

TEST(Quake3ShaderText, TextureListsTryJpegThenTarga)
{
    MemoryFileSystem* fs = new MemoryFileSystem();
    TextureDriver* driver = new TextureDriver();
    fs->Files["textures/a.tga"] = "x";
    fs->Files["textures/b.jpg"] = "x";
    fs->Files["textures/b.tga"] = "x";
    fs->Files["a.tga"] = "x";
    driver->Present = {"textures/a.tga", "textures/b.jpg", "textures/b.tga", "a.tga"};

    // The field checked lists every existence query in order, so it pins down which names are
    // tried and where the search stops.
    struct Case {
        const char* text;
        std::vector<std::string> checked;
        std::vector<std::string> textures; // "" for a null entry
    };
    // Each word loses its extension, then .jpg and .tga are tried until one exists. So
    // textures/a.tga is first sought as a.jpg, and b.tga is not asked for once b.jpg is found. A
    // single space counts as two empty names.
    const Case cases[] = {
        {"textures/a.tga textures/b", {"textures/a.jpg", "textures/a.tga", "textures/b.jpg"},
         {"textures/a.tga", "textures/b.jpg"}},
        {" ", {".jpg", ".tga", ".jpg", ".tga"}, {"", ""}},
        {"missing.png", {"missing.jpg", "missing.tga"}, {""}},
        {".hidden", {".jpg", ".tga"}, {""}},
        // Names stay inside the file system: climbing and absolute ones lose their folders.
        {"../../outside/a.tga", {"a.jpg", "a.tga"}, {"a.tga"}},
        {"/abs/a", {"a.jpg", "a.tga"}, {"a.tga"}},
    };
    for (const Case& c : cases) {
        // The file system is shared by the rows and its record only grows, so it is cleared for
        // each.
        fs->Checked.clear();
        core::array<video::ITexture*> list;
        u32 pos = 0;
        q3::getTextures(list, c.text, pos, fs, driver);
        EXPECT_EQ(fs->Checked, c.checked) << c.text;
        std::vector<std::string> names;
        // A texture that was not found stays in the list as null, which keeps list positions in
        // step with the words.
        for (u32 i = 0; i < list.size(); ++i)
            names.push_back(list[i] ? list[i]->getName().c_str() : "");
        EXPECT_EQ(names, c.textures) << c.text;
        EXPECT_EQ(pos, strlen(c.text) + 1) << c.text;
    }
    driver->drop();
    fs->drop();
}
