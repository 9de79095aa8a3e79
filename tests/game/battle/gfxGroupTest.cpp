/*
 * Checks how an effect layer ages its children: one turn of the layer is one step, whatever time
 * it is given, and a child goes by fading out, by living a set count of steps or by no longer
 * playing. A table of lives drives one test that turns the layer until the child is removed. The
 * later tests combine ageing with movement, change the children during a turn and play the shipped
 * art, where the sprites have to be advanced beside the layer.
 */
#include "game/battle/gfx/gfxGroup.h"

#include "engine/display/Image.h"
#include "game/lib/ombrelArt.h"
#include "game/shell/App.h"

#include <gtest/gtest.h>

namespace game {
namespace {

struct LifeCase
{
    const char* name;
    EffectLife life;
    int removedOnStep; // 0: never (within 1000 steps)
    double alphaAtRemoval;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// LifeCase; without it a failing case would be printed as raw bytes.
void PrintTo(const LifeCase& c, std::ostream* os)
{
    *os << c.name;
}

// A playing child that fades after ttl steps (tta) or lives exactly ttl steps (ttt).
EffectLife counted(bool fades, int ttl)
{
    EffectLife life;
    (fades ? life.tta : life.ttt) = true;
    life.ttl = ttl;
    life.isPlaying = true;
    return life;
}

EffectLife ageing(int ttl)
{
    return counted(true, ttl);
}

EffectLife timed(int ttl)
{
    return counted(false, ttl);
}

EffectLife probed(bool playing)
{
    EffectLife life;
    life.playing = [playing] { return playing; };
    return life;
}

class EffectLifeTest : public testing::TestWithParam<LifeCase>
{
protected:
    App app;
};

class EffectLayerTest : public testing::Test
{
protected:
    App app;
};

TEST_P(EffectLifeTest, ChildIsRemovedOnItsStep)
{
    const LifeCase& c = GetParam();
    auto layer = gfxGroup::make(app);
    auto child = std::make_shared<engine::Group>();
    layer->insert(child, c.life);
    int removedOn = 0;
    double alpha = -1;
    // Alpha is read before the turn, as the value wanted is the last one before removal; the loop
    // ends on the removing step, so alpha keeps that reading.
    for (int step = 1; step <= 1000 && !removedOn; ++step) {
        alpha = child->alpha;
        layer->turn(41.7);
        if (child->removed()) removedOn = step;
    }
    EXPECT_EQ(removedOn, c.removedOnStep);
    if (c.removedOnStep) {
        EXPECT_NEAR(alpha, c.alphaAtRemoval, 1e-5);
    }
    EXPECT_EQ(layer->numChildren(), c.removedOnStep ? 0u : 1u);
}

// The fading rows fit a factor of 0.95 per step: after 135 fades alpha is 0.95^135 = 0.000983, and
// step 136 removes the child. A ttl of 10 puts ten unfaded steps in front, giving 146 with the
// same alpha. A timed child does not fade, so it leaves at alpha 1 on step ttl.
INSTANTIATE_TEST_SUITE_P(Table, EffectLifeTest,
                         testing::Values(LifeCase{"FadingFromTtl0", ageing(0), 136, 0.000983},
                                         LifeCase{"FadingFromTtl10", ageing(10), 146, 0.000983},
                                         LifeCase{"TimedThreeSteps", timed(3), 3, 1},
                                         LifeCase{"TimedOneStep", timed(1), 1, 1},
                                         LifeCase{"SpriteNoLongerPlaying", probed(false), 1, 1},
                                         LifeCase{"SpriteStillPlaying", probed(true), 0, 0},
                                         LifeCase{"NoFieldsStays", EffectLife{}, 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EffectLayerTest, MovesTurnsAndShrinksPerStep)
{
    auto parent = std::make_shared<engine::Group>();
    auto layer = gfxGroup::make(app, parent.get());
    EXPECT_EQ(layer->parent(), parent.get());
    auto child = std::make_shared<engine::Group>();
    EffectLife life = ageing(24);
    life.tty = -0.6;
    life.ttr = 5;
    life.ttscale = 0.1;
    std::vector<double> dts;
    life.turnHandler = [&](double dt) { dts.push_back(dt); };
    layer->insert(child, life);
    // Two unequal times show that motion goes by steps and not by milliseconds: y is 2 * -0.6,
    // rotation 2 * 5, scale (1 - 0.1) squared = 0.81 and ttl 24 - 2. The handler does get the time
    // itself.
    layer->turn(10);
    layer->turn(30);
    EXPECT_DOUBLE_EQ(child->y, -1.2);
    EXPECT_DOUBLE_EQ(child->rotation, 10);
    EXPECT_DOUBLE_EQ(child->xScale, 0.81);
    EXPECT_DOUBLE_EQ(child->yScale, 0.81);
    EXPECT_EQ(layer->life(*child).ttl, 22);
    EXPECT_EQ(dts, (std::vector<double>{10, 30}));
}

TEST_F(EffectLayerTest, ChildStepsMayAddAndRemoveChildren)
{
    auto layer = gfxGroup::make(app);
    auto victim = std::make_shared<engine::Group>();
    layer->insert(victim, timed(50));
    auto spawner = std::make_shared<engine::Group>();
    EffectLife life;
    int spawned = 0;
    // The handler changes the child list while the layer is stepping it. A child added in a turn
    // has to wait for the next one: with its life of one step it would otherwise be gone before
    // the count of 2 is checked.
    life.turnHandler = [&](double) {
        victim->removeSelf();
        if (spawned++ < 3) layer->insert(std::make_shared<engine::Group>(), timed(1));
    };
    layer->insert(spawner, life);
    layer->turn(1);
    EXPECT_TRUE(victim->removed());
    EXPECT_EQ(layer->numChildren(), 2u) << "the spawner and the child it added, stepped from the next turn";
    layer->turn(1);
    EXPECT_EQ(layer->numChildren(), 2u) << "last turn's child lived its one step, a new one came";
}

TEST_F(EffectLayerTest, ChildrenInsertedPlainlyHaveAnEmptyLife)
{
    auto layer = gfxGroup::make(app);
    auto plain = std::make_shared<engine::Group>();
    // The qualified call bypasses the layer's own insert, so no life is handed over. The 200 turns
    // exceed the 136 steps that remove a child fading from ttl 0.
    layer->engine::Group::insert(plain);
    for (int i = 0; i < 200; ++i) layer->turn(41);
    EXPECT_FALSE(plain->removed());
}

// The two makers draw the shipped art: a sheet's sprite that goes when its sequence ends, and an
// image at a third of the GUI size that rises, fades and goes.
TEST_F(EffectLayerTest, SpritesAndImagesOfTheShippedArtPlayAgeAndGo)
{
    app.resourcesDir = OD_RESOURCES;
    app.scaleGraphics = 2;
    ASSERT_TRUE(add_decor(app, "stuff3", "sprites1", 1));
    auto layer = gfxGroup::make(app);

    auto sprite = layer->addGfx(100, 50, "stuff3", 0.5);
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->parent(), layer.get());
    EXPECT_TRUE(sprite->isPlaying());
    ASSERT_TRUE(sprite->sheet()) << "drawn from the sheet's picture";
    EXPECT_GT(sprite->sheet()->image()->width(), 0);
    EXPECT_DOUBLE_EQ(sprite->xScale, 0.5);
    EXPECT_FALSE(layer->addGfx(100, 50, "nosuchsheet")->isPlaying()) << "an unknown sheet: a stand-in";
    layer->turn(41);
    EXPECT_EQ(layer->numChildren(), 1u) << "the stand-in is gone at once, the playing sprite stays";

    auto image = layer->addGfxImage("image/ico/gold.png", 100, 50, 24, -1, 0, 0);
    EXPECT_DOUBLE_EQ(image->xScale, 2.0 / 3);
    const auto* holder =
        image->numChildren() == 1 ? dynamic_cast<engine::Group*>(image->child(0).get()) : nullptr;
    ASSERT_TRUE(holder && holder->numChildren() == 1) << "newImage's group holding the picture";
    const auto* picture = dynamic_cast<const engine::Image*>(holder->child(0).get());
    ASSERT_TRUE(picture && picture->pixels());
    EXPECT_GT(picture->pixels()->width(), 0);

    int spriteSteps = 0;
    // Sprites advance before the layer turns, so the layer sees an ended sequence in the same
    // pass. 200 passes outlast the image's 160 steps: 24 counted, 135 fading and the removing one,
    // which still moves it, so y ends at 50 - 160 = -110.
    for (int i = 0; i < 200; ++i) {
        app.sprites.advance(41);
        layer->turn(41);
        if (!sprite->removed()) ++spriteSteps;
    }
    EXPECT_TRUE(sprite->removed()) << "its sequence ended";
    EXPECT_LT(spriteSteps, 100);
    EXPECT_TRUE(image->removed()) << "24 steps, then 135 fading steps";
    EXPECT_DOUBLE_EQ(image->y, 50 - 24 - 136) << "it rises one unit on each of its 160 steps";
}

} // namespace
} // namespace game
