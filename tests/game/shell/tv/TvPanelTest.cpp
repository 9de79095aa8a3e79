/*
 * Drives demonstration panels frame by frame and checks what becomes of their units and hives. A
 * test places units with a type, strength, position, act and side, calls act() with the name of a
 * demonstration, and checks what changed at once before it runs frames to see how things settle.
 * The strength is held in nano, with side 1 as the unit that acts and side 2 as its enemies. Units
 * that merge or change type are marked dead, and the panel drops them from its list as it steps.
 */
#include "TvFixture.h"
#include "engine/display/Line.h"
#include "game/lib/NumberText.h"
#include "game/shell/profile/Profile.h"
#include "support/DisplayTexts.h"

#include <algorithm>

namespace game {
namespace {

using test::TvFixture;

// Skips the dead, which can still be in the list. Tests look units up again by side because a
// change of type puts a new object in the old one's place.
std::vector<std::shared_ptr<DemoUnit>> liveOfSide(const TvPanel& tv, int side)
{
    std::vector<std::shared_ptr<DemoUnit>> out;
    for (const auto& u : tv.units)
        if (!u->dead && u->gid == side) out.push_back(u);
    return out;
}

std::string shownStrength(const DemoUnit& u)
{
    return u.nanotxt ? u.nanotxt->front().text() : "";
}

struct MergeCase
{
    const char* name;
    // Distance along x, since both units get the same y.
    double apart;
    int otherSide;
    bool merges;
};

class TvMergeTest : public TvFixture, public testing::WithParamInterface<MergeCase>
{
};

// The limit is on the squared distance: 3 apart gives 9, below 10, and merges, while 4 apart gives
// 16 and does not. The third case is close enough but has units of different sides.
TEST_P(TvMergeTest, IdleUnitsOfOneSideCloserThanTheRootOfTenMerge)
{
    const MergeCase& c = GetParam();
    auto tv = panel();
    int merges = 0;
    tv->onMerge = [&] { ++merges; };
    auto first = tv->addUnit("l5", 20, 100, 10, "idle", -1, 2);
    auto second = tv->addUnit("l5", 25, 100 + c.apart, 10, "idle", -1, c.otherSide);
    frame();
    if (c.merges) {
        EXPECT_TRUE(first->dead) << "the later unit absorbs the earlier";
        // The strengths add up: 20 + 25 = 45.
        EXPECT_DOUBLE_EQ(second->nano, 45);
        EXPECT_EQ(shownStrength(*second), "45");
        EXPECT_EQ(merges, 1);
        // The merge only marks the earlier unit dead; by the end of this next frame it must be out
        // of the list and off the display.
        frame();
        ASSERT_EQ(tv->units.size(), 1u);
        EXPECT_EQ(tv->units.front(), second);
        EXPECT_TRUE(first->removed());
    } else {
        frame();
        EXPECT_EQ(tv->units.size(), 2u);
        EXPECT_DOUBLE_EQ(first->nano, 20);
        EXPECT_DOUBLE_EQ(second->nano, 25);
        EXPECT_EQ(merges, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, TvMergeTest,
                         testing::Values(MergeCase{"ThreeApart", 3, 2, true},
                                         MergeCase{"FourApart", 4, 2, false},
                                         MergeCase{"ThreeApartOtherSides", 3, 3, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TvFixture, StrikeStrongerThanTheUnitExplodesItAndItRevivesWithTenToSixty)
{
    auto tv = panel();
    auto own = tv->addUnit("cyclope100", 60, -220, 0, "idle", 1, 1);
    auto enemy = tv->addUnit("l5", 10, 190, 64, "idle", -1, 2);
    // The enemy has 10, less than the strike's power of 20, so its strength stops at 0 instead of
    // going to -10. The checks that follow run before any frame, so act() must have done all this
    // by itself.
    tv->act("strike"); // power 20

    EXPECT_EQ(enemy->act, "exploded");
    EXPECT_DOUBLE_EQ(enemy->nano, 0);
    EXPECT_EQ(shownStrength(*enemy), "");
    EXPECT_EQ(own->act, "special");
    // allText ends each text with a bar, so the search finds a text that ends in -20 and not one
    // such as -200.
    EXPECT_NE(test::allText(*tv->gfx).find("-20|"), std::string::npos) << "a floating -20";
    // The strands are the only Line objects looked for among the children, so the cast picks them
    // out from the floating texts.
    int strands = 0;
    for (const auto& child : tv->gfx->children())
        strands += dynamic_cast<engine::Line*>(child.get()) != nullptr;
    EXPECT_EQ(strands, 3);

    ASSERT_TRUE(framesUntil(24, [&] { return enemy->act == "idle"; })) << "the explosion never ended";
    // The new strength may be anything from 10 to 60, so the test checks the range and then that
    // the shown text agrees with it.
    EXPECT_GE(enemy->nano, 10);
    EXPECT_LE(enemy->nano, 60);
    EXPECT_EQ(shownStrength(*enemy), formatNumber(enemy->nano));
    EXPECT_FALSE(enemy->dead);
    // The revived enemy is still alive here, so gfx must hold only passing effects for its child
    // count to reach zero.
    frames(200);
    EXPECT_EQ(tv->gfx->numChildren(), 0u) << "floating texts and strands fade and go";
}

TEST_F(TvFixture, SuperarmorTurnsBackIntoTheBaseUnitOfSixtyBeforeTheNextDemonstration)
{
    auto tv = panel();
    tv->addUnit("cyclope100", 60, -220, 0, "idle", 1, 1);
    tv->addUnit("l5", 30, 190, 64, "idle", -1, 2);
    tv->act("superarmor");
    auto armoured = liveOfSide(*tv, 1);
    ASSERT_EQ(armoured.size(), 1u);
    EXPECT_EQ(armoured[0]->utype, "cyclope140");
    EXPECT_EQ(armoured[0]->ttr, 90);
    EXPECT_EQ(armoured[0]->body->sequences(), app.game_art.links.at("cyclope100")->sequences)
        << "the armoured type has no sheet of its own and shows the base unit's";
    // A low strength shows that turning back resets it: 60 + 20 = 80 after the plate, where
    // keeping the 5 would give 25.
    armoured[0]->nano = 5;

    tv->act("plate"); // power 20
    auto back = liveOfSide(*tv, 1);
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0]->utype, "cyclope100");
    EXPECT_FALSE(back[0]->ttr);
    EXPECT_DOUBLE_EQ(back[0]->nano, 80) << "turned back at 60, then plated";
    // The armoured unit was replaced by a new object and not changed in place, so the old pointer
    // is now dead.
    EXPECT_TRUE(armoured[0]->dead);
}

TEST_F(TvFixture, DescentLandsOnTheStagedEnemiesAndMergesWithThoseStillThere)
{
    const engine::Point spots[] = {{190, 64}, {260, 64}, {140, -92}};
    // Whether a staged enemy flies off or stays varies with the random numbers, so several seeds
    // are run and the expected result is worked out from what happened in each.
    for (std::uint64_t seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        app.random.reseed(seed);
        auto tv = panel();
        std::vector<std::shared_ptr<DemoUnit>> staged;
        for (const engine::Point at : spots)
            staged.push_back(tv->addUnit("l5", 30, at.x, at.y, "idle", -1, 2));
        tv->act("descent"); // power 10
        std::vector<bool> left;
        // Must be noted right after act(), while the units that leave can still be told by their
        // takeoff.
        for (const auto& u : staged) left.push_back(u->act == "takeoff");
        ASSERT_EQ(tv->units.size(), 6u);
        // The three staged units keep places 0 to 2 and the descending ones follow in the order of
        // the spots. Each starts invisible, 250 less in y than its spot: for the first, 64 - 250 =
        // -186.
        for (std::size_t i = 3; i < 6; ++i) {
            EXPECT_EQ(tv->units[i]->act, "fly");
            EXPECT_DOUBLE_EQ(tv->units[i]->alpha, 0);
            EXPECT_DOUBLE_EQ(tv->units[i]->y, spots[i - 3].y - 250);
        }

        ASSERT_TRUE(framesUntil(24 * 5,
                                [&] {
                                    return tv->units.size() == 3 &&
                                           std::all_of(tv->units.begin(), tv->units.end(),
                                                       [](const auto& u) { return u->act == "idle"; });
                                }))
            << "the descent never settled into one unit per spot: " << [&] {
                   std::string out;
                   for (const auto& u : tv->units)
                       out += u->act + "@" + formatNumber(u->x) + "," + formatNumber(u->y) + "=" +
                              formatNumber(u->nano) + " ";
                   return out;
               }();
        for (std::size_t i = 0; i < 3; ++i) {
            // Looks units up by position, because a merge removes the earlier unit and so shifts
            // the order of the list.
            const auto on = std::find_if(tv->units.begin(), tv->units.end(), [&](const auto& u) {
                return u->x == spots[i].x && u->y == spots[i].y;
            });
            ASSERT_NE(on, tv->units.end());
            // Where the staged unit left, the newcomer stands alone with 10. Where it stayed, the
            // two merge into 30 + 10 = 40.
            EXPECT_DOUBLE_EQ((*on)->nano, left[i] ? 10 : 40);
            EXPECT_DOUBLE_EQ((*on)->alpha, 1);
            if (left[i]) {
                EXPECT_TRUE(staged[i]->removed()) << "flown away";
            }
        }
        // Ends this panel's step and takes it off the stage before the next seed makes its own.
        tv->dead = true;
        tv->removeSelf();
    }
}

TEST_F(TvFixture, FreezeIcesTheEnemiesOnceAndTheIceMeltsAway)
{
    auto tv = panel();
    auto own = tv->addUnit("cyclope100", 60, -220, 0, "idle", 1, 1);
    auto enemy = tv->addUnit("l5", 30, 190, 64, "idle", -1, 2);
    tv->act("freeze");
    ASSERT_TRUE(enemy->icemc);
    // Keeps the ice object alive after the unit lets go of it, so that its removal can be checked
    // at the end.
    const auto ice = enemy->icemc;
    EXPECT_EQ(ice->sequence(), "ice_on");
    EXPECT_DOUBLE_EQ(ice->alpha, 0.8);
    EXPECT_GE(enemy->iceTtl, 10);
    EXPECT_LE(enemy->iceTtl, 30);
    EXPECT_EQ(own->act, "special");
    EXPECT_FALSE(own->icemc);
    tv->act("freeze");
    EXPECT_EQ(enemy->icemc, ice) << "no second ice on a frozen unit";

    // The melting is awaited in two stages: first the switch to ice_off, a sequence of two frames
    // in the fixture, then the unit giving up its ice.
    ASSERT_TRUE(framesUntil(40, [&] { return enemy->icemc && enemy->icemc->sequence() == "ice_off"; }));
    ASSERT_TRUE(framesUntil(5, [&] { return !enemy->icemc; }));
    EXPECT_TRUE(ice->removed());
}

TEST_F(TvFixture, TheStepEndsWithItsOwnerOrItsDeadFlag)
{
    auto byOwner = panel();
    auto byFlag = panel();
    for (const auto& tv : {byOwner, byFlag}) {
        tv->addUnit("l5", 10, 0, 0, "idle", 1, 2);
        // At 50 apart the units are too far from each other to merge while the panel is set up.
        tv->addUnit("l5", 10, 50, 0, "idle", 1, 2);
    }
    // Counted once both panels exist. The drop of two further down is one listener for each panel.
    const std::size_t listening = rt.listenerCount();
    owner->dead = true;
    byFlag->dead = true;
    frame();
    EXPECT_EQ(rt.listenerCount(), listening - 2);
    for (const auto& tv : {byOwner, byFlag}) {
        tv->units[1]->x = 0; // would merge with a running step
        frame();
        EXPECT_EQ(tv->units.size(), 2u);
    }
}

TEST_F(TvFixture, HivesKeepOneSetOfPiecesThroughRecolouringAndTypeChanges)
{
    auto tv = panel();
    auto tesla = tv->addHive(0, 0, "tesla", 3);
    auto other = tv->addHive(100, 0, "tesla", 4);
    // The count to hold on to: recolouring or changing type must reuse or replace the pieces,
    // never pile new ones on top.
    const std::size_t pieces = tesla->numChildren();
    tesla->setGid(2);
    tesla->lvl = 3;
    tesla->recolor();
    EXPECT_EQ(tesla->numChildren(), pieces);
    EXPECT_EQ(other->numChildren(), pieces) << "each tesla hive has its own base";

    std::vector<std::string> cycle;
    // Five changes go once round the types and end at tesla, where the hive began.
    for (int i = 0; i < 5; ++i) {
        tesla->changeHType();
        cycle.push_back(tesla->htype);
    }
    EXPECT_EQ(cycle, (std::vector<std::string>{"control", "normal", "air", "heavy", "tesla"}));
    EXPECT_EQ(tesla->numChildren(), pieces);

    // Selecting twice is deliberate: a single selectOff must still clear it.
    tesla->selectOn();
    tesla->selectOn();
    EXPECT_TRUE(tesla->selected);
    tesla->selectOff();
    EXPECT_FALSE(tesla->selected);
}

} // namespace
} // namespace game
