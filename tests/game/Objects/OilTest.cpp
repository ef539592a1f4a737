// The oil slick: the hero slides on every frame his body box touches its
// flat box, which grows in width and depth with the scale; it is always
// shown and its 4-byte save record restores nothing.

#include "CActor_Oil.h"
#include "ObjectTestWorld.h"

using namespace objecttest;

TEST(Oil, TheHeroSlidesWhereHisBodyTouchesThePatch)
{
    struct Case {
        const char* what;
        int scale;
        vector3df hero;
        bool slides;
    } cases[] = {
        {"on the centre", 100, {0, 0, 0}, true},
        {"body edge on the box edge (130 + 50)", 100, {180, 0, 0}, true},
        {"just beyond it", 100, {181, 0, 0}, false},
        {"twice the scale doubles the width", 200, {310, 0, 0}, true},
        {"but not the height: feet 11 above", 200, {0, 11, 0}, false},
        {"feet exactly 10 above", 100, {0, 10, 0}, true},
        {"scale 0: only a box spanning the centre line", 0, {50, 0, 0}, true},
        {"scale 0 beside the centre line", 0, {51, 0, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        World w;
        CActor_Oil& oil = w.one<CActor_Oil>(Record(121, {0, 0, 0}, {0, c.scale}));
        w.hero->m_vPosition = c.hero;
        World::frame(oil);
        World::frame(oil);
        EXPECT_EQ(c.slides ? 2u : 0u, w.hero->states.size()) << "once per frame of contact";
        for (const HeroState& s : w.hero->states)
            EXPECT_EQ(HERO_STATE_SLIDE, s.state);
    }
}

TEST(Oil, APatchOutOfViewIsStillShownAndStillSlippery)
{
    World w;
    CActor_Oil& oil = w.one<CActor_Oil>(Record(121, {0, 0, 0}, {0, 100}));
    oil.m_bInView = 1; // the camera (which sees nothing here) has just lost it
    oil.m_bActive = 0;
    w.hero->m_vPosition = vector3df(0, 0, 0);
    World::frame(oil);
    EXPECT_TRUE(oil.IsVisiable());
    EXPECT_TRUE(oil.IsActivate());
    EXPECT_EQ(1u, w.hero->states.size());
}

TEST(Oil, ItsRecordIsFourBytesAndRestoresNothing)
{
    World w;
    CActor_Oil& oil = w.one<CActor_Oil>(Record(121));
    int size = 0;
    oil.Save(nullptr, &size);
    EXPECT_EQ(4, size);
    unsigned char record[4] = {};
    oil.Save(record, &size);
    EXPECT_EQ(1, record[0]);
    const unsigned char zero[8] = {};
    size = 8;
    oil.Load(const_cast<unsigned char*>(zero), &size);
    EXPECT_EQ(4, size) << "takes its own 4 bytes of what is left";
    EXPECT_TRUE(oil.m_bEnabled);
    size = 3;
    oil.Load(const_cast<unsigned char*>(zero), &size);
    EXPECT_EQ(-1, size) << "a record cut short is refused";
}
