/*
 * Checks the barrack, where the player chooses a flag, a hue and a saturation and enlists
 * commanders, and follows those choices into the profile, the save file and the next battle.
 * Swatches appear pair by pair over the frames after opening, so tests that use them wait first. A
 * click on a swatch writes its value to the profile, draws new values for the random swatches and
 * sends a fresh parade. The flag grid is also checked on its own, as plain functions over a folder
 * and numbers.
 */
#include "game/battle/hives/Hive.h"
#include "game/battle/screenGame.h"
#include "game/battle/squads/Squad.h"
#include "game/lib/TintNames.h"
#include "game/lib/ombrelLang.h"
#include "game/screens/Screens.h"
#include "game/shell/TintCache.h"
#include "game/shell/director/Navigation.h"
#include "game/shell/gui/GuiImages.h"
#include "game/shell/gui/Inject.h"
#include "support/TestFolder.h"
#include "tests/game/screens/commanders/CommandersFixture.h"

#include <fstream>

namespace game {
namespace {

// Numbers are tried from 1 upwards in each family and the search stops at the first gap. The c
// family has just c2 and the p family just p3, so neither gets past its missing number 1 and both
// stay out of the list.
TEST(BarrackFlagsTest, EachFamilyEndsAtItsFirstMissingNumber)
{
    test::TestFolder folder{"flags"};
    std::filesystem::create_directories(folder.path() / "image/flags");
    const auto touch = [&](const std::string& id) {
        // An empty file is enough here, because the expected list depends on the names and not on
        // any picture data.
        std::ofstream(folder.path() / ("image/flags/" + id + ".png"));
    };
    for (int n = 1; n <= 8; ++n) touch("l" + std::to_string(n));
    for (int n = 1; n <= 6; ++n) touch("h" + std::to_string(n));
    touch("c2");
    touch("p3");
    const std::vector<std::string> expected{"l1", "l2", "l3", "l4", "l5", "l6", "l7",
                                            "l8", "h1", "h2", "h3", "h4", "h5", "h6"};
    EXPECT_EQ(availableFlags(folder.path()), expected);
}

TEST(BarrackFlagsTest, RowsAreCentredAndThereIsAlwaysOneColumn)
{
    // A cell is 50 scaled units wide: 960 / 100 = 9.6 gives 9 columns. A width of 10 would give 0,
    // which is raised to 1 so that a grid always exists.
    EXPECT_EQ(flagColumns(480 * 2, 2), 9u);
    EXPECT_EQ(flagColumns(10, 2), 1u) << "narrower than a cell";
    // 14 flags in 9 columns: a full row of 9, then a centred row of 5.
    EXPECT_DOUBLE_EQ(flagCell(0, 14, 9).x, -4);
    // Positions are counted in cells from the middle of the row. Nine cells run from -4 to 4;
    // index 9 starts the second row, whose five cells run from -2 to 2, so index 13 lands on 13 -
    // 9 - 2 = 2.
    EXPECT_DOUBLE_EQ(flagCell(8, 14, 9).x, 4);
    EXPECT_DOUBLE_EQ(flagCell(9, 14, 9).x, -2);
    EXPECT_DOUBLE_EQ(flagCell(9, 14, 9).y, 1);
    EXPECT_DOUBLE_EQ(flagCell(13, 14, 9).x, 2);
    EXPECT_DOUBLE_EQ(flagCell(0, 1, 1).x, 0);
}

class BarrackTest : public test::CommandersFixture
{
protected:
    // The seven pairs of swatches are made over the frames after the screen.
    std::shared_ptr<screenBarrack> openWithSwatches()
    {
        auto barrack = openBarrack();
        // One pair is made per frame, so seven frames would do and the eighth is spare.
        frames(8);
        EXPECT_EQ(barrack->swatches.size(), 14u);
        return barrack;
    }
    // Keeps the order of the screen's list, so index 3 is the middle one of the seven swatches in
    // a row.
    static std::vector<std::shared_ptr<Swatch>> row(const screenBarrack& b, const std::string& attr)
    {
        std::vector<std::shared_ptr<Swatch>> out;
        for (const auto& s : b.swatches)
            if (s->attr == attr) out.push_back(s);
        return out;
    }
};

TEST_F(BarrackTest, AProfileWithoutAFlagShowsAndKeepsL2)
{
    // With no flag in the profile, opening the barrack must both show a default and write it to
    // the profile.
    app.login_obj.flag.clear();
    auto barrack = openBarrack();
    EXPECT_EQ(app.login_obj.flag, "l2");
    auto shown = std::dynamic_pointer_cast<engine::Image>(barrack->flagGroup->child(0));
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->pixels(), loadTintCopy(app, tintedImageName("image/flags/l2.png", 0, 1)))
        << "the tinted copy is made for the profile's colours";
}

TEST_F(BarrackTest, ThePickerTakesAFlagInTheFamilyOrderOnACentredGrid)
{
    const double sg = app.scaleGraphics;
    // Set before the screen is opened, so the grid gets nine columns: 480 / 50 = 9.6. Index 0 is
    // then four cells left of the middle and index 9 begins the second row.
    app.W = 480 * sg;
    auto barrack = openBarrack();
    clickOn(*barrack->bannerButton);
    ASSERT_TRUE(barrack->windowOpen());
    const auto flags = availableFlags(app.resourcesDir);
    ASSERT_EQ(barrack->pickerFlags.size(), flags.size());
    ASSERT_GT(flags.size(), 9u) << "the shipped flags fill more than one row";
    auto grid = barrack->pickerFlags[0]->object()->parent();
    EXPECT_DOUBLE_EQ(grid->y, 10 * sg - 2 * 20 * sg);
    EXPECT_DOUBLE_EQ(barrack->pickerFlags[0]->object()->x, -4 * 50 * sg);
    EXPECT_DOUBLE_EQ(barrack->pickerFlags[9]->object()->y, 50 * sg);

    const std::size_t pick = 6; // "h2" among l1..l5, h1..h5
    // Guards the index: with other shipped flags, position 6 could be a different flag and the
    // checks below would mislead.
    ASSERT_EQ(flags[pick], "h2");
    auto flag = barrack->pickerFlags[pick];
    hover(*flag);
    EXPECT_EQ(pictureOf(*std::static_pointer_cast<engine::Group>(flag->object()))->fillColor.r, 0) << "green";
    // One click on a flag stores it, closes the picker, swaps the shown picture and saves, without
    // a separate confirmation.
    clickOn(*flag);
    EXPECT_EQ(app.login_obj.flag, "h2");
    EXPECT_FALSE(barrack->windowOpen());
    auto shown = std::dynamic_pointer_cast<engine::Image>(barrack->flagGroup->child(0));
    EXPECT_EQ(shown->pixels(), loadTintCopy(app, tintedImageName("image/flags/h2.png", 0, 1)));
    EXPECT_EQ(saved()["flag"], "h2");
}

TEST_F(BarrackTest, TheMiddleSwatchesResetAndEveryOtherDrawsANewValue)
{
    // Starts away from the reset values 0 and 1, so a click on a middle swatch makes a visible
    // change to the profile.
    app.login_obj.hue = 200;
    app.login_obj.saturate = 3;
    auto barrack = openWithSwatches();
    const auto hues = row(*barrack, "hue"), sats = row(*barrack, "saturate");
    ASSERT_EQ(hues.size(), 7u);
    EXPECT_DOUBLE_EQ(hues[3]->val, 0);
    EXPECT_DOUBLE_EQ(sats[3]->val, 1);
    EXPECT_EQ(*hues[3]->button->hint, get_txt(app.language, "hue") + " 0");
    for (const auto& s : hues)
        EXPECT_TRUE(s->val >= 0 && s->val <= 360 && s->val == std::floor(s->val)) << s->val;
    for (const auto& s : sats)
        EXPECT_TRUE(s->val >= -20 && s->val <= 20 && s->val == std::floor(s->val)) << s->val;

    std::vector<double> before;
    // The values are copied because the swatches are changed in place by the click.
    for (const auto& s : barrack->swatches) before.push_back(s->val);
    clickOn(*hues[3]->button);
    EXPECT_DOUBLE_EQ(app.login_obj.hue, 0);
    EXPECT_DOUBLE_EQ(hues[3]->val, 0) << "the clicked swatch keeps its value";
    EXPECT_DOUBLE_EQ(sats[3]->val, 1) << "the other reset swatch keeps its reset value";
    int changed = 0;
    for (std::size_t i = 0; i < barrack->swatches.size(); ++i)
        changed += barrack->swatches[i]->val != before[i];
    // Twelve of the fourteen draw a new whole number, and a draw can hit the old value again, so
    // up to two repeats are accepted.
    EXPECT_GE(changed, 10) << "the twelve random swatches draw again";
    EXPECT_DOUBLE_EQ(saved()["hue"].get<double>(), 0);

    clickOn(*sats[0]->button);
    // The clicked swatch is left out of the new draw, so its value still equals the one just
    // stored in the profile.
    EXPECT_DOUBLE_EQ(app.login_obj.saturate, sats[0]->val);
}

TEST_F(BarrackTest, AnOpenWindowBlocksSwatchesAndFacesButNotTheBannerOrTheNavigation)
{
    auto barrack = openWithSwatches();
    // Asks which button would take a click at the centre of the given one, without clicking. The
    // raw pointer serves for comparison alone and is null when nothing is hit.
    const auto picked = [&](const gui_button& b) {
        const engine::Point p = centre(b);
        return pickButton(barrack->buttons, p.x, p.y).get();
    };
    const auto& swatch = *barrack->swatches.front()->button;
    const auto& l2 = *face(*barrack, "l2").button;
    auto menu = barrack->buttons.front(); // the first navigation button
    EXPECT_EQ(picked(swatch), &swatch);
    EXPECT_EQ(picked(l2), &l2);

    // The first pass opens the flag picker and the second a commander card, since both windows
    // must block the same buttons. The second starts with the picker still open.
    for (int window = 0; window < 2; ++window) {
        if (window == 0)
            clickOn(*barrack->bannerButton);
        else
            barrack->show_commander_card("l2");
        ASSERT_TRUE(barrack->windowOpen());
        EXPECT_NE(picked(swatch), &swatch);
        EXPECT_NE(picked(l2), &l2);
        EXPECT_EQ(picked(*barrack->bannerButton), barrack->bannerButton.get());
        EXPECT_EQ(picked(*menu), menu.get());
    }
    const double hue = app.login_obj.hue;
    clickOn(swatch);
    EXPECT_DOUBLE_EQ(app.login_obj.hue, hue) << "a blocked swatch takes nothing";
    // The card from the second pass is still open here, so one click on the banner has to close it
    // and open the picker in its place.
    clickOn(*barrack->bannerButton);
    EXPECT_TRUE(barrack->windowOpen());
    EXPECT_FALSE(barrack->card) << "the banner closes the card and opens the picker";
}

TEST_F(BarrackTest, TheParadeDropsTwoLightUnitsThatFadeInAndEnlistingRetypesWithoutAdding)
{
    app.options.options_cheats = true;
    const double sg = app.scaleGraphics;
    auto barrack = openWithSwatches();
    EXPECT_TRUE(barrack->parade.empty()) << "empty until the first colour change";
    // The parade is sent by a colour change, not by opening the screen. With no heavy commander
    // enlisted it has just the two light units.
    clickOn(*row(*barrack, "hue")[1]->button);
    ASSERT_EQ(barrack->parade.size(), 2u) << "no heavy commander: light units only";
    for (const auto& u : barrack->parade) {
        EXPECT_EQ(u->utype, "l2");
        EXPECT_DOUBLE_EQ(u->y, app.H / 2 + 100 * sg - 150 * sg);
        EXPECT_EQ(u->act, "fly");
        EXPECT_DOUBLE_EQ(u->alpha, 0);
    }
    EXPECT_DOUBLE_EQ(barrack->parade[0]->x, app.W / 2 - 90 * sg);
    EXPECT_DOUBLE_EQ(barrack->parade[1]->x, app.W / 2 - 130 * sg);
    // Keeps a hold on one unit, so it can still be examined after the screen has dropped it.
    const auto unit = barrack->parade[0];
    frames(24);
    EXPECT_LT(unit->alpha, 1);
    frames(1);
    EXPECT_DOUBLE_EQ(unit->alpha, 1) << "full opacity on the 25th frame";
    // After 65 frames in all the unit has come down from 50 scaled units above the middle of the
    // screen to 80 above the bottom edge, and has left its flying action.
    frames(40);
    EXPECT_DOUBLE_EQ(unit->y, app.H - 80 * sg) << "landed on the ground line";
    EXPECT_NE(unit->act, "fly");

    // Enlisting a heavy commander takes effect in the parade at the next colour change. A light
    // one changes the type of the units already standing there at once.
    barrack->show_commander_card("h2");
    clickOn(*barrack->card->enlist->button);
    EXPECT_EQ(barrack->parade.size(), 2u) << "enlisting a heavy commander adds no units";
    barrack->show_commander_card("l3");
    clickOn(*barrack->card->enlist->button);
    for (const auto& u : barrack->parade) EXPECT_EQ(u->utype, "l3") << "the light units take the new type";

    clickOn(*row(*barrack, "saturate")[0]->button);
    // The old units may still be in the list while they die, so the dead ones are left out of the
    // count: two light and two heavy units remain.
    const auto living =
        std::count_if(barrack->parade.begin(), barrack->parade.end(), [](const auto& u) { return !u->dead; });
    EXPECT_EQ(living, 4) << "now two light and two heavy units";
    EXPECT_EQ(unit->act, "dying");
    EXPECT_EQ(barrack->parade.back()->utype, "h2");
    frames(90);
    EXPECT_TRUE(unit->removed()) << "the old units died and faded out";
}

TEST_F(BarrackTest, LeavingMidSequenceStopsTheSwatchesAndLeavesNoListener)
{
    // Counted before the screen opens, so the comparison at the end shows whether the barrack gave
    // back each listener it added.
    const std::size_t listeners = runtime.listenerCount();
    auto barrack = openBarrack();
    frames(3);
    // Three frames make three pairs. The ten frames after the switch would be enough for the other
    // four, so a count that stays at 6 proves that the sequence stopped.
    EXPECT_EQ(barrack->swatches.size(), 6u);
    ASSERT_TRUE(app.director.changeScene(app, "src.screenMenu"));
    frames(10);
    EXPECT_EQ(barrack->swatches.size(), 6u) << "no swatch for a dead screen";
    EXPECT_EQ(runtime.listenerCount(), listeners);
}

// The colours and the flag set in the barrack are what the player's side shows in battle.
TEST_F(BarrackTest, TheNextBattleShowsThePlayersHivesAndSquadsInTheChosenColoursWithTheFlag)
{
    registerScreens(app);
    auto barrack = openWithSwatches();
    // Indexes 5 and 6 are random swatches; the reset ones at index 3 would choose the plain
    // colours.
    const auto hue = row(*barrack, "hue")[5];
    const auto sat = row(*barrack, "saturate")[6];
    clickOn(*hue->button);
    clickOn(*sat->button);
    clickOn(*barrack->bannerButton);
    const std::size_t h3 = 7; // l1..l5, h1..h5
    ASSERT_EQ(availableFlags(app.resourcesDir)[h3], "h3");
    clickOn(*barrack->pickerFlags[h3]);
    // Read from the profile and not from the hue swatch, which drew a new value when the
    // saturation was clicked. The saturation swatch was clicked last, so its value still matches.
    const double chosenHue = app.login_obj.hue, chosenSat = app.login_obj.saturate;
    ASSERT_NE(chosenHue, 0) << "a drawn hue";
    ASSERT_EQ(chosenSat, sat->val);
    barrack.reset();

    show_game(app, "map37");
    // Gives the switch and the loading of the battle time to finish; the assertions below confirm
    // that both did.
    frames(240);
    auto* holder = app.director.getCurrHandler();
    ASSERT_TRUE(holder);
    // The current handler is a holder and the battle is its first child.
    auto battle = std::dynamic_pointer_cast<screenGame>(holder->child(0));
    ASSERT_TRUE(battle) << "the battle opened";
    ASSERT_TRUE(battle->loaded());
    const int side = app.login_obj.gid;
    EXPECT_DOUBLE_EQ(battle->colourRow(side).hue, chosenHue);
    EXPECT_DOUBLE_EQ(battle->colourRow(side).saturation, chosenSat);

    const auto hives = battle->getHivesByGid(side);
    ASSERT_FALSE(hives.empty());
    const auto flagCopy = loadTintCopy(app, tintedImageName("image/flags/h3.png", 0, 0));
    ASSERT_TRUE(flagCopy);
    for (Hive* hive : hives) {
        auto flag = std::dynamic_pointer_cast<engine::Image>(hive->flag);
        ASSERT_TRUE(flag) << "the flag is shown";
        EXPECT_EQ(flag->pixels(), flagCopy) << "the barrack's flag";
        auto body = std::dynamic_pointer_cast<engine::Sprite>(hive->bodyLook);
        // A hive whose body is not a sprite has no sheet to compare, so just its flag is checked.
        if (!body) continue;
        // The body names its sequence, and the game art leads from there to the sheet whose tinted
        // copy is expected.
        const std::string sheet = app.game_art.byids.at(body->sequence())->sprite_id;
        EXPECT_EQ(body->sheet()->image(), loadTintCopy(app, tintedSheetName(sheet, chosenHue, chosenSat)))
            << "hive body in the chosen colours";
    }

    // The unit is added to the running battle at one of the player's hives, so its sheet must come
    // from the tinted copy for that side as well.
    Squad& squad = battle->addUnit(battle->nodePtr(*hives.front()), app.login_obj.light, 10, side);
    const auto squadCopy = loadTintCopy(app, tintedSheetName(squad.sheet, chosenHue, chosenSat));
    ASSERT_TRUE(squadCopy) << "the battle made the player's squad copy";
    EXPECT_EQ(squad.body->sheet()->image(), squadCopy);
}

} // namespace
} // namespace game
