/*
 * Drives the headquarters screen with clicks, hovers and counted frames, then checks where a
 * choice shows up: in the screen's own objects, in the profile held by app.login_obj, and in the
 * save file read back through saved(). Cheats, gold and experience are set in app before openHQ,
 * so the screen is built with them in place. Opening is immediate, while animations, the rebuild
 * after a level-up and the navigation buttons need frames to pass first.
 */
#include "game/lib/ombrelLang.h"
#include "game/screens/Screens.h"
#include "game/shell/gui/GuiImages.h"
#include "game/shell/profile/Profile.h"
#include "tests/game/screens/commanders/CommandersFixture.h"

namespace game {
namespace {

class HeadquartersTest : public test::CommandersFixture
{
protected:
    std::string text(const std::string& key) const { return get_txt(app.language, key); }
    // Two signs count together: the image's red fill component is 0 and the face has no button. A
    // face without an image is not darkened.
    static bool darkened(const CommanderFace& f) { return f.image && f.image->fillColor.r == 0 && !f.button; }
};

TEST_F(HeadquartersTest, ANewProfileMarksL2WhoAloneIsBrightAndHasAbilities)
{
    const double sg = app.scaleGraphics;
    auto hq = openHQ();
    ASSERT_EQ(hq->tiles.size(), 8u);
    EXPECT_EQ(hq->tiles[0].id, "l1");
    EXPECT_EQ(hq->tiles[1].id, "h1");
    const CommanderTile& l2 = *hq->tile("l2");
    // 1.5 * 60 = 90 units left of the window's centre, where the first of four centred columns 60
    // units apart would stand.
    EXPECT_DOUBLE_EQ(l2.x, app.W / 2 - 1.5 * 60 * sg);
    EXPECT_TRUE(hq->light->isVisible);
    EXPECT_DOUBLE_EQ(hq->light->x, l2.x);
    EXPECT_DOUBLE_EQ(hq->light->y, l2.y + 4 * sg);
    EXPECT_FALSE(hq->heavy->isVisible) << "no heavy commander chosen yet";
    for (const CommanderTile& t : hq->tiles) {
        EXPECT_EQ(darkened(*t.face), t.id != "l2") << t.id;
        EXPECT_EQ(t.cells.size(), t.id == "l2" ? 4u : 0u) << t.id;
    }
    // Index 1 is the second cell: 50 + 42 = 92 units below the tile's own y, scaled like the rest.
    EXPECT_DOUBLE_EQ(l2.cells[1]->group->y, l2.y + 50 * sg + 42 * sg);

    app.options.options_cheats = true;
    // The flag is set before this second opening because the loop looks at newly built tiles.
    // Assigning hq lets go of the first screen, so l2, a reference into its tiles, must not be
    // used from here on.
    hq = openHQ();
    for (const CommanderTile& t : hq->tiles) EXPECT_TRUE(t.face->button) << t.id << " shown with cheats";
}

TEST_F(HeadquartersTest, ChoosingAnUnownedHeavyCommanderMovesTheMarkerAndOpensALevelZeroCard)
{
    const double sg = app.scaleGraphics;
    auto hq = openHQ();
    CommanderTile& h3 = *hq->tile("h3");
    // Hovering alone fills in the name and the hint; nothing has been chosen yet.
    hover(*h3.button);
    EXPECT_EQ(hq->nameText->text(), text("commander_name_h3"));
    EXPECT_EQ(hq->descText->text(), text("commander_hint_h3"));

    clickOn(*h3.button);
    EXPECT_EQ(app.login_obj.heavy, "h3");
    EXPECT_TRUE(hq->heavy->isVisible);
    EXPECT_DOUBLE_EQ(hq->heavy->x, h3.x);
    EXPECT_DOUBLE_EQ(hq->heavy->y, h3.y + 4 * sg);
    ASSERT_TRUE(hq->card);
    EXPECT_EQ(hq->card->levelLine->text(), text("infantry_heavy") + " " + text("lvl") + " 0");
    EXPECT_EQ(hq->card->xpLine->text(), text("xp") + ": 0/5");
    EXPECT_FALSE(hq->card->enlist) << "the tile has chosen already";
    EXPECT_TRUE(hq->card->cells.empty());
    EXPECT_EQ(saved()["heavy"], "h3");

    // An owned heavy commander brings its level bonus into the summary at once.
    login_obj_set_item_lvl(app.login_obj, "commander_h2", 3);
    // The level was written straight into the profile after the screen was built, so the bonus
    // shows up only if the click works the summary out again.
    clickOn(*hq->tile("h2")->button);
    EXPECT_NE(hq->summary->text().find("dmg_heavy: +20"), std::string::npos) << hq->summary->text();
    EXPECT_EQ(hq->card->id, "h2") << "a tile click while a card is open opens its card";
}

TEST_F(HeadquartersTest, TheFaceHoldsThePointerDownToTwoUnitsBelowItsCentre)
{
    const double sg = app.scaleGraphics;
    auto hq = openHQ();
    const CommanderTile& l2 = *hq->tile("l2");
    // The face lies over the tile and takes these three clicks, so no card opens. Its lower edge
    // is between 2 and 3 units below the centre, as the click at 3 shows by reaching the tile.
    for (const double dy : {-30.0, 0.0, 2.0}) {
        click(l2.x, l2.y + dy * sg);
        EXPECT_FALSE(hq->windowOpen()) << dy;
    }
    click(l2.x, l2.y + 3 * sg);
    ASSERT_TRUE(hq->windowOpen()) << "lower down the tile chooses";
    EXPECT_EQ(hq->card->id, "l2");

    // With a card open the faces are off: the whole tile chooses.
    const CommanderTile& l1 = *hq->tile("l1");
    // This is the centre of the tile, the same offset 0 that opened nothing on l2 while no card
    // was open.
    click(l1.x, l1.y);
    EXPECT_EQ(hq->card->id, "l1");
}

TEST_F(HeadquartersTest, TheFirstAbilityPointShowsItsPriceAndThenTheCellIsFull)
{
    app.login_obj.gold = 500;
    auto hq = openHQ();
    AbilityCell& cell = *hq->tile("l2")->cells[0];
    const std::string name = text(cell.skill);
    hover(*cell.button);
    EXPECT_EQ(hq->nameText->text(), name + "  (100 " + text("gold") + ")");
    EXPECT_EQ(hq->descText->text(), text(cell.skill + "_hint"));
    clickOn(*cell.button);
    EXPECT_DOUBLE_EQ(app.login_obj.gold, 400);
    EXPECT_EQ(cell.points, 1);
    // The pointer goes to another tile first, so the next hover enters the cell anew and the name
    // is written again, now without the price.
    hover(*hq->tile("h4")->button);
    hover(*cell.button);
    EXPECT_EQ(hq->nameText->text(), name) << "no price at 1/1";
    // The saved key is put together from the commander, the cell's kind and its skill; the value
    // is the number of points spent.
    EXPECT_EQ(saved()["items"]["ability_l2_" + cell.kind + "_" + cell.skill].get<int>(), 1);

    hq->show_commander_card("l2");
    EXPECT_FALSE(cell.button->enabled()) << "cells are off while a card is open";
}

TEST_F(HeadquartersTest, TheNewcomerFromAStoryTurnsFromGreyToColourThenBlinks)
{
    auto hq = openHQ("l2");
    const auto image = face(*hq, "l2").image;
    // Gives -1 when no saturate effect is set, so a missing effect cannot pass for the intensity 0
    // of a grey picture.
    const auto intensity = [&] {
        return image->fillEffect && image->fillEffect->name == "saturate"
                   ? image->fillEffect->params.at("intensity")
                   : -1.0;
    };
    EXPECT_DOUBLE_EQ(image->alpha, 0.5);
    EXPECT_DOUBLE_EQ(intensity(), 0);
    // The frame counts add up: at 23 the picture is still grey, at 36 part way to colour, at 50
    // the saturate effect has been replaced, and at 98 alpha is back at 0.5.
    frames(23);
    EXPECT_DOUBLE_EQ(intensity(), 0) << "grey for the first second";
    frames(13);
    EXPECT_GT(intensity(), 0);
    EXPECT_LT(intensity(), 1);
    frames(14);
    ASSERT_TRUE(image->fillEffect);
    EXPECT_NE(image->fillEffect->name, "saturate") << "full colour, then the blink";
    frames(48);
    EXPECT_DOUBLE_EQ(image->alpha, 0.5);
}

TEST_F(HeadquartersTest, ALevelUpRebuildsTheScreen)
{
    registerScreens(app);
    login_obj_set_item_lvl(app.login_obj, "commander_xp_l2", 20);
    auto hq = openHQ();
    ASSERT_TRUE(face(*hq, "l2").marker) << "ready for level 2";
    ASSERT_TRUE(face(*hq, "l2").flame);
    EXPECT_EQ(hq->gui->child(0), face(*hq, "l2").flame) << "the flame lies behind the layer";
    clickOn(*face(*hq, "l2").button);
    EXPECT_FALSE(face(*hq, "l2").marker) << "the click clears the marker";
    EXPECT_FALSE(face(*hq, "l2").flame->isActive());
    EXPECT_FALSE(hq->windowOpen()) << "a face click opens nothing here";

    clickOn(*hq->tile("l2")->button);
    ASSERT_TRUE(hq->card->upgrade);
    // The level changes in the profile at once, while the new screen is looked for only after 72
    // more frames.
    clickOn(*hq->card->upgrade->button);
    EXPECT_EQ(login_obj_get_item_lvl(app.login_obj, "commander_l2"), 2);
    frames(72);
    auto rebuilt = dynamic_cast<screenHQ*>(app.director.getCurrHandler());
    ASSERT_TRUE(rebuilt);
    // Comparing addresses is sound because hq still holds the old screen, so the new one cannot
    // have been given the same memory.
    EXPECT_NE(rebuilt, hq.get());
    EXPECT_EQ(rebuilt->tile("l2")->cells[0]->level, 2);
}

TEST_F(HeadquartersTest, TheNavigationColumnLeadsToTheBarrackAndBack)
{
    // The label's button in the host's navigation column, fourth from the bottom.
    const auto navButton = [&](CommanderHost& host, const std::string& key) -> std::shared_ptr<TextButton> {
        // Looks through the direct children of gui for the translated label, so a button nested
        // deeper would not be found. The caller must check for null.
        for (const auto& child : host.gui->children())
            if (auto b = std::dynamic_pointer_cast<TextButton>(child); b && b->label->text() == text(key))
                return b;
        return nullptr;
    };
    const double sg = app.scaleGraphics;
    auto hq = openHQ();
    auto toBarrack = navButton(*hq, "barrack");
    ASSERT_TRUE(toBarrack);
    EXPECT_DOUBLE_EQ(toBarrack->x, app.W - 60 * sg);
    // 30 units for the lowest button plus three steps of 22 gives 96 units above the bottom edge.
    EXPECT_DOUBLE_EQ(toBarrack->y, app.H - 30 * sg - 3 * 22 * sg);
    clickOn(*toBarrack->button);
    // Unlike openHQ, the button does not switch at once; 20 frames cover the 17 the curtain needs
    // to fade in.
    frames(20);
    auto barrack = dynamic_cast<screenBarrack*>(app.director.getCurrHandler());
    ASSERT_TRUE(barrack) << "the barrack is reached without cheats";

    login_obj_set_item_lvl(app.login_obj, "commander_xp_l2", 20);
    // The experience is set before this opening so that the new barrack is built with the badge.
    // The returned shared pointer is dropped here, so the raw one is good only while this barrack
    // stays the current screen.
    barrack = openBarrack().get();
    auto toHQ = navButton(*barrack, "headquarters");
    ASSERT_TRUE(toHQ);
    EXPECT_DOUBLE_EQ(toHQ->y, app.H - 30 * sg - 3 * 22 * sg);
    EXPECT_TRUE(toHQ->badge) << "l2 is ready for the next level";
    clickOn(*toHQ->button);
    frames(20);
    EXPECT_TRUE(dynamic_cast<screenHQ*>(app.director.getCurrHandler()));
}

TEST_F(HeadquartersTest, ANarrowWindowGivesNoNegativeSizes)
{
    // Set before the screen is built, since sizes found by taking fixed margins off the window's
    // width could fall below zero at 200.
    app.W = 200;
    auto hq = openHQ();
    EXPECT_GE(hq->descText->wrapWidth(), 0);
    ASSERT_TRUE(hq->panelFrame);
    for (const auto& piece : hq->panelFrame->children()) {
        EXPECT_GE(piece->xScale, 0);
        EXPECT_GE(piece->yScale, 0);
    }
}

} // namespace
} // namespace game
