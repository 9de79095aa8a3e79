/*
 * Checks the commander card and its surroundings in the barrack and headquarters: stat lines,
 * level-ups, ability points, enlisting, domain backdrops and the strip of scenes. Most tests write
 * levels and experience into the profile, open the barrack and show a card by commander id. The
 * card reflects the profile and options at the moment it is shown, so tests call
 * show_commander_card again after changing them. Purchases are then compared in the profile, on
 * the card and in the save file.
 */
#include "game/lib/ombrelLang.h"
#include "game/screens/commander/CommanderShop.h"
#include "game/screens/scene/screenScene.h"
#include "game/shell/gui/GuiImages.h"
#include "game/shell/profile/Profile.h"
#include "support/DisplayTexts.h"
#include "tests/game/screens/commanders/CommandersFixture.h"

namespace game {
namespace {

struct StatCase
{
    const char* name;
    const char* unit;
    double level;
    std::vector<std::string> values; // dmg, armor, speed, size
};

class CardStatsTest : public testing::TestWithParam<StatCase>
{
};

TEST_P(CardStatsTest, LinesFollowTheLevel)
{
    const Rules rules;
    const StatCase& c = GetParam();
    // Works on default rules without a running game. The unit must exist, as the result of the
    // lookup is dereferenced right away.
    const auto lines = statLines(*findUnitStats(rules, c.unit), c.level);
    ASSERT_EQ(lines.size(), 4u);
    // Damage grows by a tenth of its base per level above 1, and size by 5 from 60. Light level 3
    // gives 100 x 1.2 = 120% and 60 + 10 = 70; heavy level 0 gives 200 x 0.9 = 180% and 55. Armor
    // and speed do not move with the level in these cases.
    for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(lines[i].value, c.values[i]) << lines[i].stat;
}

// At level 14, 100 x 2.3 lies just below 230; an unowned commander (level 0) loses a tenth.
INSTANTIATE_TEST_SUITE_P(Table, CardStatsTest,
                         testing::Values(StatCase{"LightLevel3", "l1", 3, {"120%", "0 (0%)", "9", "70"}},
                                         StatCase{"HeavyLevel1", "h1", 1, {"200%", "50 (33%)", "5", "60"}},
                                         StatCase{"LightLevel14", "l2", 14, {"229%", "0 (0%)", "9", "125"}},
                                         StatCase{"LightLevel0", "l3", 0, {"90%", "0 (0%)", "9", "55"}},
                                         StatCase{"HeavyLevel0", "h3", 0, {"180%", "50 (33%)", "5", "55"}}),
                         [](const auto& info) { return std::string(info.param.name); });

class CommanderCardTest : public test::CommandersFixture
{
protected:
    std::string text(const char* key) const { return get_txt(app.language, key); }
};

TEST_F(CommanderCardTest, ALevelUpDropsTheSurplusAddsHalfTheEnergyCapAndRebuildsTheCard)
{
    LoginObj& p = app.login_obj;
    p.gold = 5000;
    p.energy = 10;
    p.energymax = 100;
    // Level 1 asks for 20, so 35 is enough with 15 to spare.
    login_obj_set_item_lvl(p, "commander_xp_l2", 35);
    auto barrack = openBarrack();
    barrack->show_commander_card("l2");
    // Holding the old card keeps its address taken, so the comparison with the new card further
    // down cannot match by chance.
    auto card = barrack->card;
    ASSERT_TRUE(card);
    EXPECT_EQ(card->xpLine->text(), text("ready_exc"));
    ASSERT_TRUE(card->upgrade);
    EXPECT_EQ(*card->upgrade->button->hint, "1100 " + text("gold"));
    EXPECT_FALSE(card->enlist) << "l2 is the chosen light commander already";

    clickOn(*card->upgrade->button);
    EXPECT_DOUBLE_EQ(p.gold, 3900);
    EXPECT_EQ(login_obj_get_item_lvl(p, "commander_l2"), 2);
    // Experience falls back to the threshold of 20 and not to 0, which is why the new card starts
    // at 20/49.
    EXPECT_EQ(login_obj_get_item_lvl(p, "commander_xp_l2"), 20) << "the surplus of 15 is dropped";
    // The gift is half of the cap before it is raised: 10 + 100 / 2 = 60. With the new cap of 200
    // it would have been 110.
    EXPECT_DOUBLE_EQ(p.energy, 60) << "half of the cap of 100";
    EXPECT_DOUBLE_EQ(p.energymax, 200);
    ASSERT_TRUE(barrack->card);
    EXPECT_NE(barrack->card, card) << "built again";
    card = barrack->card;
    EXPECT_EQ(card->xpLine->text(), text("xp") + ": 20/49");
    EXPECT_FALSE(card->upgrade);
    EXPECT_NE(barrack->summary->text().find("dmg_light: +10"), std::string::npos) << barrack->summary->text();
    const nlohmann::json file = saved();
    EXPECT_EQ(file["items"]["commander_l2"].get<int>(), 2) << "saved with the purchase";
    EXPECT_DOUBLE_EQ(file["gold"].get<double>(), 3900);

    // Exactly at the threshold, which already counts as ready.
    login_obj_set_item_lvl(p, "commander_xp_l2", 49);
    barrack->show_commander_card("l2");
    clickOn(*barrack->card->upgrade->button);
    EXPECT_DOUBLE_EQ(p.gold, 3900 - 1200);
    // 60 left from before plus 200 / 2 makes 160.
    EXPECT_DOUBLE_EQ(p.energy, 160) << "half of the cap of 200";

    p.gold = 100;
    // Plenty of experience, so the 100 gold is what stops the level-up.
    login_obj_set_item_lvl(p, "commander_xp_l2", 500);
    barrack->show_commander_card("l2");
    card = barrack->card;
    clickOn(*card->upgrade->button);
    EXPECT_EQ(login_obj_get_item_lvl(p, "commander_l2"), 3) << "too little gold: no level-up";
    // A refused purchase must not rebuild the card, so the same object is expected.
    EXPECT_EQ(barrack->card, card);
}

TEST_F(CommanderCardTest, ACheatsOnlyCommanderShowsLevelZero)
{
    // Has to be set before the barrack opens, since the faces on show depend on it.
    app.options.options_cheats = true;
    auto barrack = openBarrack();
    ASSERT_TRUE(face(*barrack, "h4").button) << "shown because of the cheats option";
    clickOn(*face(*barrack, "h4").button);
    auto card = barrack->card;
    ASSERT_TRUE(card);
    EXPECT_EQ(card->id, "h4");
    EXPECT_EQ(card->levelLine->text(), text("infantry_heavy") + " " + text("lvl") + " 0");
    EXPECT_EQ(card->xpLine->text(), text("xp") + ": 0/5");
    // Level 0 takes a tenth off the heavy base of 200%.
    EXPECT_EQ(card->stats[0]->text(), text("dmg") + ": 180%");
    EXPECT_EQ(card->stats[3]->text(), text("size") + ": 55");
    ASSERT_TRUE(card->enlist);

    clickOn(*card->enlist->button);
    EXPECT_EQ(app.login_obj.heavy, "h4");
    EXPECT_FALSE(barrack->windowOpen()) << "enlisting closes the card";
    // The one child is the portrait of the commander just enlisted.
    EXPECT_EQ(barrack->heavyleadermc->numChildren(), 1u) << "the heavy portrait is filled";
    EXPECT_EQ(saved()["heavy"], "h4");
}

TEST_F(CommanderCardTest, BarrackCellsBuyTheFirstPointWithoutShowingItsPriceAndStopAtTheLevel)
{
    app.login_obj.gold = 1000;
    auto barrack = openBarrack();
    barrack->show_commander_card("l2");
    auto card = barrack->card;
    ASSERT_EQ(card->cells.size(), 4u);
    EXPECT_EQ(card->cells[0]->kind, "active");
    EXPECT_EQ(card->cells[3]->kind, "passive");
    AbilityCell& cell = *card->cells[0];

    hover(*cell.button);
    // The first point costs 100 all the same, as the click below shows; the hover text just leaves
    // the price out.
    EXPECT_EQ(barrack->nameText->text(), text(cell.skill.c_str())) << "no price at level 1";
    EXPECT_EQ(barrack->descText->text(), get_txt(app.language, cell.skill + "_hint"));

    clickOn(*cell.button);
    EXPECT_DOUBLE_EQ(app.login_obj.gold, 900);
    // The badge reads points over limit, and the limit is the commander's level, here 1. Cutting
    // to four characters ignores the texts that follow.
    EXPECT_EQ(test::allText(*cell.badge).substr(0, 4), "1/1|");
    EXPECT_EQ(login_obj_get_item_lvl(app.login_obj, abilityCounter("l2", "active", cell.skill)), 1);
    EXPECT_EQ(saved()["items"][abilityCounter("l2", "active", cell.skill)].get<int>(), 1);

    clickOn(*cell.button);
    // The 900 gold left would pay for another point, so it is the level that stops the purchase.
    EXPECT_DOUBLE_EQ(app.login_obj.gold, 900) << "a cell at L/L takes nothing";
    EXPECT_EQ(test::allText(*cell.badge).substr(0, 4), "1/1|");
}

TEST_F(CommanderCardTest, AtLevelThreeTheBarrackCellShowsTheNextPrice)
{
    login_obj_set_item_lvl(app.login_obj, "commander_l2", 3);
    login_obj_set_item_lvl(app.login_obj, "ability_l2_passive_starting_nano", 2);
    auto barrack = openBarrack();
    barrack->show_commander_card("l2");
    for (const auto& cell : barrack->card->cells) {
        hover(*cell->button);
        // The price depends on the points already in the cell: two points in starting_nano make
        // the next cost 200, while the untouched cells ask for 100.
        const std::string price = cell->skill == "starting_nano" ? "200" : "100";
        EXPECT_EQ(barrack->nameText->text(),
                  get_txt(app.language, cell->skill) + "  (" + price + " " + text("gold") + ")");
    }
}

TEST_F(CommanderCardTest, OnlyTheLeaderOfADomainShowsItsBackdrop)
{
    auto barrack = openBarrack();
    barrack->show_commander_card("h1");
    ASSERT_TRUE(barrack->card->backdrop) << "h1 leads jungle";
    const auto shown = pictureOf(*barrack->card->backdrop);
    ASSERT_TRUE(shown);
    // Compares with the picture loaded from the same path, so the wrong domain's image would fail.
    EXPECT_EQ(shown->pixels(), app.imageFiles.load(app.resourcesDir / "image/domains_big/jungle.png"));

    // Takes l3 off any domain it leads, so the card built next finds none and must leave the
    // backdrop out. The card is shown after the change for that reason.
    for (auto& [id, domain] : app.rules.domains)
        if (domain.leader == "l3") domain.leader.reset();
    barrack->show_commander_card("l3");
    EXPECT_FALSE(barrack->card->backdrop);
}

TEST_F(CommanderCardTest, SkillsSummaryListsEveryTotal)
{
    const Skills skills{{"exp", 10}, {"loot", 2.5}};
    // Whole numbers appear without decimals, fractions keep theirs, and no line break follows the
    // last entry.
    EXPECT_EQ(skillsSummaryText(skills), "exp: +10\nloot: +2.5");
    login_obj_set_item_lvl(app.login_obj, "ability_l2_active_nanoadd", 1);
    auto hq = openHQ();
    EXPECT_NE(hq->summary->text().find("nanoadd: +1"), std::string::npos) << hq->summary->text();
}

TEST_F(CommanderCardTest, TheScenesStripOpensAnUnlockedSceneAndShowsOnlyWithTheAdultOption)
{
    // Registers the real scene player, because the test reads the id of the screen that opens.
    app.screens.add("src.screenScene", newScreenScene);
    login_obj_set_item_lvl(app.login_obj, "commander_h2", 3);
    auto barrack = openBarrack();
    barrack->show_commander_card("h2");
    EXPECT_TRUE(barrack->card->scenes.empty()) << "no strip without the adult option";

    app.options.options_adult = true;
    barrack->show_commander_card("h2");
    ASSERT_EQ(barrack->card->scenes.size(), 1u) << "only scene 1 of h2 ships a thumbnail";
    const auto locked = barrack->card->scenes[0];
    // The hint shows progress towards level 5: 3 / 5 = 60%.
    EXPECT_EQ(*locked->hint, text("locked") + ": 60%") << "level 3 of 5";
    clickOn(*locked);
    // Gives a wrongly started switch time to finish before the current screen is compared.
    frames(20);
    EXPECT_EQ(app.director.getCurrHandler(), barrack.get()) << "a locked scene opens nothing";

    // Reaching level 5 unlocks the scene once the card is shown again; the old thumbnail still
    // carries the locked hint.
    login_obj_set_item_lvl(app.login_obj, "commander_h2", 5);
    barrack->show_commander_card("h2");
    const auto open = barrack->card->scenes.at(0);
    EXPECT_EQ(*open->hint, text("scene") + " #1");
    clickOn(*open);
    frames(20);
    auto* scene = dynamic_cast<screenScene*>(app.director.getCurrHandler());
    ASSERT_TRUE(scene) << "the thumbnail opens the scene player";
    EXPECT_EQ(scene->id, "h2_1");
    // Opening the scene is also recorded in the profile, under the same id the player received.
    EXPECT_EQ(login_obj_get_item_lvl(app.login_obj, "scene_h2_1"), 1);
}

} // namespace
} // namespace game
