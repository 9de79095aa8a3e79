/*
 * Exercises the armory screen: buying upgrade points with gold, refilling spell charges with
 * energy, and the hints and staged demonstration shown under the pointer. Tests set the profile
 * first, open the screen, find a column by spell and a cell by upgrade tag, then click or hover.
 * Results are checked in three places that must agree: the profile in memory, what the screen
 * draws, and in several tests the save file. A separate table checks the column spacing as plain
 * arithmetic, without a screen.
 */
#include "engine/display/Rect.h"
#include "engine/files/AtomicFile.h"
#include "game/lib/NumberText.h"
#include "game/lib/ombrelLang.h"
#include "game/screens/armory/ArmoryShop.h"
#include "game/screens/armory/screenArmory.h"
#include "game/shell/profile/Profile.h"
#include "game/shell/profile/Saves.h"
#include "game/shell/rules/Progression.h"
#include "game/shell/tv/TvPanel.h"
#include "support/DisplayTexts.h"
#include "tests/game/shell/gui/GuiFixture.h"

#include <nlohmann/json.hpp>

namespace game {
namespace {

class ArmoryTest : public test::GuiFixture
{
protected:
    // Registers the real screen, because the tests look at its columns, bars and units. Without it
    // the director has nothing to open under this name.
    ArmoryTest() { app.screens.add("src.screenArmory", newScreenArmory); }

    // The caller should keep the returned pointer for as long as it uses columns or cells, which
    // are references into the screen.
    std::shared_ptr<screenArmory> openArmory()
    {
        EXPECT_TRUE(app.director.changeScene(app, "src.screenArmory"));
        auto armory =
            std::dynamic_pointer_cast<screenArmory>(app.director.getCurrHandler()->shared_from_this());
        EXPECT_TRUE(armory);
        EXPECT_EQ(armory->name, "armory");
        return armory;
    }
    // Throws instead of returning null, so a misspelt spell fails the test with its name and
    // callers can use the reference directly.
    static ArmoryColumn& column(screenArmory& a, const std::string& spell)
    {
        for (const auto& c : a.columns)
            if (c->spell == spell) return *c;
        throw std::runtime_error("no column " + spell);
    }
    static UpgradeCell& cell(ArmoryColumn& c, const std::string& tag)
    {
        for (auto& u : c.cells)
            if (u.upgrade.tag == tag) return u;
        throw std::runtime_error("no cell " + tag);
    }
    // The saver writes off the frame: wait for what was handed over, as quitting does.
    nlohmann::json saved()
    {
        waitForSaves(app);
        // A missing file reads as an empty object, so a test fails on the value it expected and
        // not on a parse error.
        return nlohmann::json::parse(engine::readWholeFile(app.documentsDir / kSaveFile).value_or("{}"));
    }
    // Collects the rounded rectangles among the direct children and skips the rest, such as the
    // price text in the overlay. The group still owns them, so ask again after a click that
    // changes the bar.
    static std::vector<engine::RoundedRect*> segmentsOf(const engine::Group& g)
    {
        std::vector<engine::RoundedRect*> out;
        for (const auto& c : g.children())
            if (auto* r = dynamic_cast<engine::RoundedRect*>(c.get())) out.push_back(r);
        return out;
    }
    // Compares exact channel values; blue is not looked at.
    static bool green(const engine::RoundedRect& r) { return r.fillColor.r == 0 && r.fillColor.g == 1; }
};

struct PitchCase
{
    const char* name;
    double width, sg, pitch;
};

class ArmoryPitchTest : public testing::TestWithParam<PitchCase>
{
};

TEST_P(ArmoryPitchTest, FiveColumnsFitTheScreenInStepsOfTen)
{
    const PitchCase& c = GetParam();
    // The expected values are a fifth of the width, cut down to a multiple of 10 x sg. 699 / 5 =
    // 139.8 gives 130, one step below the exact fit at 700. With sg 2 the step is 20, so 1280 / 5
    // = 256 gives 240.
    EXPECT_DOUBLE_EQ(columnPitch(c.width, c.sg, 5), c.pitch);
}

INSTANTIATE_TEST_SUITE_P(Table, ArmoryPitchTest,
                         testing::Values(PitchCase{"WideEnough", 800, 1, 160},
                                         PitchCase{"ExactFit", 700, 1, 140},
                                         PitchCase{"JustShort", 699, 1, 130},
                                         PitchCase{"Scaled", 1280, 2, 240}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ArmoryTest, ColumnsStandAtThePitchAroundTheCentre)
{
    auto armory = openArmory();
    ASSERT_EQ(armory->columns.size(), 5u);
    const double sg = app.scaleGraphics;
    EXPECT_DOUBLE_EQ(armory->pitch, columnPitch(app.W, sg, 5));
    for (std::size_t i = 0; i < 5; ++i) {
        // The middle column, i = 2, stands on the centre; the outer ones are two pitches away on
        // either side.
        EXPECT_DOUBLE_EQ(armory->columns[i]->group->x,
                         app.W / 2 + (static_cast<double>(i) - 2) * armory->pitch);
        EXPECT_EQ(armory->columns[i]->spell, app.rules.spells_list[i].utype);
        EXPECT_EQ(armory->columns[i]->cells.size(), 4u);
    }
    // Three of these four belong to group 2, the enemies the strike can hit.
    EXPECT_EQ(armory->tv->units.size(), 4u) << "the staged demonstration";
}

TEST_F(ArmoryTest, PointsCostMoreEachTimeAreSavedAtOnceAndTheFifthIsRefused)
{
    app.login_obj.gold = 9000;
    auto armory = openArmory();
    UpgradeCell& power = cell(column(*armory, "strike"), "strike_power");
    const std::string gold = " " + get_txt(app.language, "gold");
    // The leading comma and space matter: without them 500 would also be found inside 2500.
    EXPECT_NE(power.button->hint->find(", 500" + gold), std::string::npos) << *power.button->hint;

    const double prices[] = {500, 1000, 2500, 5000};
    // After the fourth point the hint still names a price, 8500, although no fifth point can be
    // bought.
    const double next[] = {1000, 2500, 5000, 8500};
    // The four prices add up to exactly 9000, so the gold runs 8500, 7500, 5000, 0.
    double left = 9000;
    for (int p = 0; p < 4; ++p) {
        clickOn(*power.button);
        left -= prices[p];
        EXPECT_DOUBLE_EQ(app.login_obj.gold, left);
        EXPECT_EQ(power.badge->front().text(), std::to_string(p + 1) + "/4");
        EXPECT_NE(power.button->hint->find(", " + std::to_string(static_cast<int>(next[p])) + gold),
                  std::string::npos)
            << *power.button->hint;
        // Read inside the loop, so each purchase has to reach the file by itself and not with a
        // later one.
        const nlohmann::json file = saved();
        EXPECT_DOUBLE_EQ(file["gold"].get<double>(), left) << "saved with the purchase";
        EXPECT_EQ(file["items"]["strike_power_pts"].get<int>(), p + 1);
    }
    // Base power 20 plus 10 for each of the four points makes 60.
    EXPECT_DOUBLE_EQ(get_spell_attr(app, "strike", "power"), 20 + 4 * 10);

    // More than the 8500 in the hint, so the refusal comes from the limit of four points and not
    // from a lack of gold.
    app.login_obj.gold = 9000;
    clickOn(*power.button);
    EXPECT_DOUBLE_EQ(app.login_obj.gold, 9000) << "no fifth point, no gold taken";
    EXPECT_EQ(login_obj_get_item_lvl(app.login_obj, "strike_power_pts"), 4);

    UpgradeCell& targets = cell(column(*armory, "strike"), "strike_targets");
    app.login_obj.gold = 400;
    clickOn(*targets.button);
    EXPECT_DOUBLE_EQ(app.login_obj.gold, 400) << "too little gold: nothing bought";
    EXPECT_EQ(login_obj_get_item_lvl(app.login_obj, "strike_targets_pts"), 0);
}

TEST_F(ArmoryTest, AChargesCapPointAddsANarrowerMissingSegmentShownGreenUnderThePointer)
{
    app.login_obj.gold = 1000;
    // One held charge against a cap of one makes the bar full.
    login_obj_set_item_lvl(app.login_obj, "plate_charges", 1);
    auto armory = openArmory();
    ArmoryColumn& plate = column(*armory, "plate");
    ASSERT_EQ(segmentsOf(*plate.bar.segments).size(), 1u);
    EXPECT_FALSE(plate.bar.overlay) << "a full bar has nothing to refill";
    // The width is kept as a number, to compare it after the purchase has changed the bar.
    const double fullWidth = segmentsOf(*plate.bar.segments)[0]->w;

    // Raises the cap to 2 without adding a charge, so one segment is held and one is missing. The
    // two share the bar, which makes each narrower.
    clickOn(*cell(plate, "plate_chargesmax").button);
    ASSERT_EQ(segmentsOf(*plate.bar.segments).size(), 1u) << "one held charge";
    ASSERT_TRUE(plate.bar.overlay);
    const auto missing = segmentsOf(*plate.bar.overlay);
    ASSERT_EQ(missing.size(), 1u);
    EXPECT_TRUE(green(*missing[0]));
    EXPECT_LT(missing[0]->w, fullWidth);
    EXPECT_FALSE(plate.bar.overlay->isVisible);
    EXPECT_NE(test::allText(*plate.bar.overlay).find("20|"), std::string::npos) << "the refill price";

    hover(*plate.bar.button);
    EXPECT_TRUE(plate.bar.overlay->isVisible);
    hover(*plate.zone);
    EXPECT_FALSE(plate.bar.overlay->isVisible);
}

TEST_F(ArmoryTest, OnePaymentOfTwentyEnergyFillsTheBarAndAFullBarTakesNothing)
{
    app.login_obj.energy = 100;
    app.login_obj.energymax = 200;
    // Five charges fit and two are held, so the bar draws two segments and the overlay the other
    // three.
    login_obj_set_item_lvl(app.login_obj, "freeze_chargesmax", 4); // 1 + 4 = 5
    login_obj_set_item_lvl(app.login_obj, "freeze_charges", 2);
    auto armory = openArmory();
    ArmoryColumn& freeze = column(*armory, "freeze");
    ASSERT_TRUE(freeze.bar.overlay);
    EXPECT_EQ(segmentsOf(*freeze.bar.segments).size(), 2u);
    EXPECT_EQ(segmentsOf(*freeze.bar.overlay).size(), 3u);

    clickOn(*freeze.bar.button);
    // The price is 20 for the whole refill, not for each of the three missing charges: 100 - 20 =
    // 80.
    EXPECT_DOUBLE_EQ(app.login_obj.energy, 80);
    EXPECT_DOUBLE_EQ(get_spell_attr(app, "freeze", "charges"), 5);
    EXPECT_EQ(saved()["items"]["freeze_charges"].get<int>(), 5) << "saved with the refill";
    EXPECT_EQ(segmentsOf(*freeze.bar.segments).size(), 5u);
    EXPECT_FALSE(freeze.bar.overlay);

    clickOn(*freeze.bar.button);
    hover(*freeze.bar.button);
    EXPECT_DOUBLE_EQ(app.login_obj.energy, 80) << "a full bar takes no energy";
    EXPECT_FALSE(freeze.bar.overlay) << "and shows nothing on hover";
}

TEST_F(ArmoryTest, ARefillFromAHugeNegativeStoredCountFillsTheGapAtOnce)
{
    // A save whose count lies far below zero, read back through the profile's loader.
    app.login_obj.energy = 100;
    ASSERT_TRUE(saveData(app));
    // Waiting for the saver first also keeps a pending write from replacing the edited file below.
    nlohmann::json stored = saved();
    // Close to the lowest 64-bit value, yet the gap up to the cap still fits. A refill that added
    // one charge at a time would not finish in any useful time.
    stored["items"]["freeze_charges"] = -9'000'000'000'000'000'000LL;
    ASSERT_TRUE(engine::writeFileAtomic(app.documentsDir / kSaveFile, stored.dump()));
    loadData(app);
    // If the loader had clamped the count, the refill below would prove nothing about huge gaps.
    ASSERT_EQ(login_obj_get_item_lvl(app.login_obj, "freeze_charges"), -9'000'000'000'000'000'000LL);

    auto armory = openArmory();
    ArmoryColumn& freeze = column(*armory, "freeze");
    clickOn(*freeze.bar.button);
    EXPECT_DOUBLE_EQ(app.login_obj.energy, 80);
    EXPECT_DOUBLE_EQ(get_spell_attr(app, "freeze", "charges"), get_spell_attr(app, "freeze", "chargesmax"));
    EXPECT_FALSE(freeze.bar.overlay) << "the bar is full";
}

TEST_F(ArmoryTest, OnlyCooldownAmountsShowAPercentSign)
{
    auto armory = openArmory();
    int cooldowns = 0;
    for (const auto& c : armory->columns)
        for (const UpgradeCell& u : c->cells) {
            const std::string& hint = *u.button->hint;
            // The attribute decides about the sign, not the spell. The first check wants the
            // percent sign right behind the amount, the second rules out one elsewhere in other
            // hints, and the third catches a placeholder left unfilled.
            const bool cooldown = u.upgrade.add.count("cooldown") > 0;
            cooldowns += cooldown;
            const std::string amount = formatNumber(u.upgrade.add.begin()->second);
            EXPECT_EQ(hint.find(amount + "%") != std::string::npos, cooldown) << hint;
            EXPECT_EQ(hint.find('%') != std::string::npos, cooldown) << hint;
            EXPECT_EQ(hint.find("NAME"), std::string::npos) << hint;
        }
    EXPECT_EQ(cooldowns, 2) << "strike and descent";
}

// A cooldown point shortens the wait: no language writes it as "+10%".
TEST_F(ArmoryTest, CooldownUpgradesSayTheWaitGetsShorter)
{
    for (const char* lang : {"en", "ru", "ko", "jp"}) {
        app.language.setLanguage(lang);
        // The screen is opened again for each language, so that its hints are written in it.
        auto armory = openArmory();
        for (const UpgradeCell& u : column(*armory, "strike").cells)
            if (u.upgrade.add.count("cooldown")) {
                const std::string& hint = *u.button->hint;
                EXPECT_EQ(hint.find("+10%"), std::string::npos) << lang << ": " << hint;
                // Looking for the amount as well keeps a hint that lost its number from passing
                // the check above.
                EXPECT_NE(hint.find("10%"), std::string::npos) << lang << ": " << hint;
                EXPECT_EQ(hint.find("ATTR"), std::string::npos) << lang << ": " << hint;
            }
    }
}

TEST_F(ArmoryTest, HoveringASpellPlaysItsDemonstrationWithCurrentValuesAndAClickPlaysItAgain)
{
    login_obj_set_item_lvl(app.login_obj, "strike_power_pts", 1); // power 30
    auto armory = openArmory();
    ArmoryColumn& strike = column(*armory, "strike");
    // Shared pointers keep the units readable through both strikes, whatever the screen does with
    // its own list.
    std::vector<std::shared_ptr<DemoUnit>> enemies;
    for (const auto& u : armory->tv->units)
        if (u->gid == 2) enemies.push_back(u);
    ASSERT_EQ(enemies.size(), 3u);
    // High enough for two strikes of 30 on the same unit: 70 - 60 leaves 10, so no damage is lost
    // at zero and the sum below stays exact.
    for (const auto& u : enemies) u->nano = 70;

    // The demonstration strikes as many enemies as the hint says the spell reaches.
    const double targets = get_spell_attr(app, "strike", "targets");
    // If the strike reached all three, the test could not tell a limited strike from an unlimited
    // one.
    ASSERT_LT(targets, 3) << "a new profile's strike reaches fewer than the three staged enemies";
    const auto struck = [&](double left) {
        return std::count_if(enemies.begin(), enemies.end(), [&](const auto& u) { return u->nano == left; });
    };
    // Entering the zone plays the strike at once: hit enemies drop from 70 to 40, the rest keep
    // 70.
    hover(*strike.zone);
    EXPECT_EQ(struck(40), static_cast<long>(targets));
    EXPECT_EQ(struck(70), static_cast<long>(3 - targets));
    EXPECT_TRUE(hintShown(spellHint(app, "strike")));
    EXPECT_NE(spellHint(app, "strike").find("30"), std::string::npos) << spellHint(app, "strike");
    EXPECT_EQ(spellHint(app, "strike").find('#'), std::string::npos);
    EXPECT_EQ(strike.name->fillColor.r, 0) << "the name turns green";

    const engine::Point p = centre(*strike.zone);
    click(p.x, p.y);
    double damage = 0;
    // Adds up the damage instead of counting units, so it does not matter whether the second
    // strike picks the same enemies.
    for (const auto& u : enemies) damage += 70 - u->nano;
    EXPECT_DOUBLE_EQ(damage, 2 * 30 * targets) << "a click strikes once more";
    hover(*column(*armory, "plate").zone);
    EXPECT_EQ(strike.name->fillColor.r, 1) << "white again on leaving";
}

// The pointer goes from a spell's name straight onto its charges bar, as a quick move does
// within one frame: the bar has no hint of its own, so the spell's hint goes with the name.
TEST_F(ArmoryTest, TheChargesBarShowsNoHintLeftFromTheSpellAbove)
{
    // With no charge held the bar has an overlay, which is what shows that the pointer has arrived
    // on it.
    login_obj_set_item_lvl(app.login_obj, "strike_charges", 0);
    auto armory = openArmory();
    ArmoryColumn& strike = column(*armory, "strike");
    ASSERT_TRUE(strike.bar.overlay) << "a charge is missing";
    hover(*strike.zone);
    ASSERT_TRUE(hintShown(spellHint(app, "strike")));

    hover(*strike.bar.button);
    EXPECT_TRUE(strike.bar.overlay->isVisible) << "the bar shows its refill";
    // Checks that no hint at all is up, as the bar brings none to replace the old one.
    EXPECT_FALSE(app.hints->shown()) << "the spell's hint stayed up over the bar: "
                                     << app.hints->tfHint->text();

    // Leaving the bar must hide the refill again, and the cell must still be able to bring up its
    // own hint after the bar had cleared it.
    hover(*strike.cells.front().button);
    EXPECT_FALSE(strike.bar.overlay->isVisible);
    EXPECT_TRUE(hintShown(upgradeHint(app, strike.cells.front().upgrade))) << "a cell still shows its own";
}

} // namespace
} // namespace game
