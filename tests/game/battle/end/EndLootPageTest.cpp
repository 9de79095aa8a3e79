// The loot page: one box per thing paid, opened one per tap, then the chart.

#include "EndFixture.h"
#include "battle/FixtureSheets.h"
#include "engine/display/Sprite.h"
#include "game/shell/gui/LootBoxView.h"

#include <gmock/gmock.h>

namespace game {
namespace {

class EndLootPageTest : public EndFixture
{
protected:
    // Ends the battle and taps through the counts onto the loot page.
    void toLootPage(bool win)
    {
        // The order matters: the overlay must be fully shown and the counts finished, so that the
        // single tap turns the page. The last check stops a test from going on with boxes of the
        // wrong page.
        endGame(*battle, win);
        fadeIn();
        finishCounts();
        tap();
        ASSERT_EQ(overlay().page_id, 1);
    }
    // Collected anew on each call, in the order the boxes were added to the page, which is the
    // order the taps open them.
    std::vector<std::shared_ptr<LootBoxView>> boxes() const
    {
        std::vector<std::shared_ptr<LootBoxView>> out;
        for (const auto& child : battle->end_mc->pageGroup->children())
            if (auto box = std::dynamic_pointer_cast<LootBoxView>(child)) out.push_back(box);
        return out;
    }
};

TEST_F(EndLootPageTest, ALossShowsTheEnergyBoxOrNone)
{
    // The energy of a loss may be zero or not, so the battle is repeated and each round checks the
    // branch that its own reward calls for.
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        // The previous round's battle leaves the stage before the next is put on it; in the first
        // round there is none.
        if (battle) battle->removeAll(), battle->removeSelf();
        play("map5", "toxic");
        toLootPage(false);
        const double energy = overlay().rewards.energy;
        ASSERT_EQ(boxes().size(), energy > 0 ? 1u : 0u);
        // Drops earlier messages, so the one found below comes from this tap.
        log.clear();
        tap();
        // A box takes one tap to open and a second to move on, while a loss without energy goes to
        // the chart on the first tap.
        if (energy > 0) {
            EXPECT_TRUE(log.contains("msg: energy +" + std::to_string(static_cast<int>(energy))));
            EXPECT_EQ(overlay().page_id, 1) << "the tap opened the box";
            tap();
        }
        EXPECT_EQ(overlay().page_id, 2) << "then the chart";
    }
}

TEST_F(EndLootPageTest, AWinsBoxesStandInARowAndOpenOnePerTapInTheOrderMade)
{
    // The sheet has to be known before the battle is played, because the commander in the last box
    // is drawn from it.
    ASSERT_TRUE(fixtures::registerSheet(app, "l2", "sprites2", {{"idle", 3}, {"moving", 2}}));
    app.sprites.attach(rt);
    play("map5", "toxic");
    toLootPage(true);
    const EndRewards& paid = overlay().rewards;
    const auto row = boxes();
    // One box for each resource line, each spell drawn and each commander look. The single look
    // checked below comes last in the row.
    const std::size_t n = paid.lines().size() + paid.spellDraws.size() + paid.looks.size();
    ASSERT_EQ(row.size(), n);
    ASSERT_EQ(paid.looks.size(), 1u);

    const double sg = app.scaleGraphics, W = rt.width(), H = rt.height();
    for (std::size_t k = 1; k <= n; ++k) {
        const LootBoxView& box = *row[k - 1];
        // Centres the row with 100 units between boxes. With four boxes, k = 1 gives 1 - 2 - 0.5 =
        // -1.5, so 150 units left of the middle, and k = 4 gives 150 to the right.
        EXPECT_DOUBLE_EQ(box.x, W / 2 + (static_cast<double>(k) - n / 2.0 - 0.5) * 100 * sg) << "box " << k;
        EXPECT_DOUBLE_EQ(box.y, H / 2 + 100 * sg);
        EXPECT_TRUE(box.button->disabled) << "the pointer does not open it";
    }

    // Messages of the resources (gold, diamonds, energy) and the spells, in the order of the boxes.
    std::vector<std::string> expected;
    for (const auto& [kind, amount] : paid.lines())
        expected.push_back("msg: " + kind + " +" + std::to_string(static_cast<int>(amount)));
    for (const std::string& name : paid.spellDraws) expected.push_back("msg: " + name);
    EXPECT_EQ(expected.front(), "msg: gold +" + std::to_string(static_cast<int>(paid.gold)));
    std::vector<std::string> messages;
    // Stops before the last box, which holds the commander and adds no message to the expected
    // list. This also keeps row[k], the box after the one just opened, within the row.
    for (std::size_t k = 1; k < n; ++k) {
        log.clear();
        tap();
        for (const std::string& line : log.lines())
            if (line.rfind("msg: ", 0) == 0) messages.push_back(line);
        EXPECT_EQ(overlay().lootQueue.size(), n - k);
        // The lid moves with the frames, so one has to pass before it stands higher than its shut
        // position of -25.
        frame();
        EXPECT_LT(row[k - 1]->topmc->y, -25 * sg) << "its lid lifts";
        EXPECT_EQ(row[k]->topmc->y, -25 * sg) << "the next stays shut";
    }
    EXPECT_EQ(messages, expected);

    // The last box holds the commander, in its drawn colours, idling on.
    tap();
    std::shared_ptr<engine::Sprite> commander;
    for (const auto& child : row.back()->children())
        if (auto s = std::dynamic_pointer_cast<engine::Sprite>(child)) commander = s;
    ASSERT_TRUE(commander);
    EXPECT_DOUBLE_EQ(commander->y, -50 * sg);
    EXPECT_DOUBLE_EQ(commander->xScale, sg / 2);
    EXPECT_EQ(commander->sequence(), "idle");
    for (int i = 0; i < 30; ++i) frame();
    EXPECT_TRUE(commander->isPlaying()) << "the idle animation loops";
    EXPECT_EQ(overlay().page_id, 1);
    // The queue is empty by now, so this tap turns to the chart.
    tap();
    EXPECT_EQ(overlay().page_id, 2);
}

} // namespace
} // namespace game
