/*
 * Drives the main menu through its own buttons and checks where they lead and what they change in
 * options, settings, language and profile. Entries are found by their visible label, so the
 * language and the on or off state are part of what a test looks for. Some actions rebuild the
 * list inside the same screen, while others open a new menu, after which the tests wait for it
 * before clicking again. Settings reach the disk in the background, so a test that reads the file
 * waits for the saves first.
 */
#include "game/battle/screenGame.h"
#include "game/lib/FlagPicker.h"
#include "game/lib/FlagPickerDisplay.h"
#include "game/lib/SFX.h"
#include "game/lib/ombrelLang.h"
#include "game/screens/menu/MenuLists.h"
#include "game/screens/menu/screenMenu.h"
#include "game/shell/profile/Profile.h"
#include "game/shell/profile/Saves.h"
#include "tests/game/screens/ScreensFixture.h"

#include <fstream>
#include <nlohmann/json.hpp>

namespace game {

namespace {

// The fixture starts on the menu, so tests can click at once. The helpers ask for the current menu
// on each call and therefore keep working after reopen().
class MenuTest : public test::ScreensFixture
{
protected:
    std::shared_ptr<ScreenMenu> menu() const { return currentAs<ScreenMenu>(); }

    std::vector<std::string> labels() const
    {
        std::vector<std::string> out;
        // Read from the live buttons in list order, so a comparison checks the order of the
        // entries as well as their wording.
        for (const auto& b : menu()->listButtons) out.push_back(b->label->text());
        return out;
    }
    // The list button whose label reads `text`.
    std::shared_ptr<TextButton> entry(const std::string& text) const
    {
        for (const auto& b : menu()->listButtons)
            if (b->label->text() == text) return b;
        // Null is a normal answer here: several tests use it to show that an entry is not offered.
        return nullptr;
    }
    void clickEntry(const std::string& text)
    {
        auto b = entry(text);
        // Stops the helper before the null button is dereferenced. The test itself goes on, so a
        // failure here may be followed by others.
        ASSERT_NE(b, nullptr) << "no entry " << text;
        clickOn(*b);
    }
    // Builds the menu again with the current build options.
    void reopen(bool options = false)
    {
        show_menu(app, options);
        ASSERT_TRUE(openOn("menu"));
    }
};

} // namespace

TEST_F(MenuTest, CampaignOpensTheJungleIntroForANewProfileAndTheWorldMapOnceJungleHasAStar)
{
    record("src.screenStory");
    record("src.screenGame");
    ASSERT_NE(menu(), nullptr);
    // Switched on beforehand so that the check below proves the campaign turns editor mode off,
    // and not that it was off already.
    app.options.options_editor = true;
    clickEntry("Campaign");
    ASSERT_TRUE(openOn("recorded src.screenStory"));
    EXPECT_FALSE(app.options.options_editor);
    ASSERT_EQ(switches.size(), 1u);
    EXPECT_EQ(switches[0].params.domain, "jungle") << "the jungle intro";
    // Its end leads to the first jungle mission's story and then that battle.
    const std::string first = "map" + std::to_string(findDomain(app.rules, "jungle")->maps.front());
    // Runs the continuation that the intro would call at its end; each recorded step hands on the
    // next one, from the intro to the story to the battle.
    switches[0].params.act();
    ASSERT_TRUE(openOn("recorded src.screenStory"));
    ASSERT_EQ(switches.size(), 2u);
    EXPECT_EQ(switches[1].params.map_name, first);
    switches[1].params.act();
    ASSERT_TRUE(openOn("recorded src.screenGame"));
    EXPECT_EQ(switches[2].params.map_name, first);

    // One star on the first jungle mission is enough to change where the campaign entry leads: to
    // the world map instead of the intro.
    win(first, 1);
    reopen();
    clickEntry("Campaign");
    EXPECT_TRUE(openOn("map"));
}

TEST_F(MenuTest, TheEditorEntryOpensTheBattleInEditorModeOnItsDefaultMap)
{
    ASSERT_FALSE(app.options.options_editor);
    clickEntry(get_txt(app.language, "editor"));
    // The battle is not recorded in this test, because the real one must be built for its editor
    // flag and its spell bar to be examined.
    ASSERT_TRUE(openOn("game", 200));
    EXPECT_TRUE(app.options.options_editor);
    // Guards the child(0) access below, where the battle is expected to be the first child of the
    // screen.
    ASSERT_GT(current()->numChildren(), 0u);
    const auto battle = std::dynamic_pointer_cast<screenGame>(current()->child(0));
    ASSERT_TRUE(battle);
    EXPECT_TRUE(battle->editor);
    EXPECT_FALSE(battle->spells.spellsmc->isVisible) << "the editor hides the spell bar";

    // The campaign afterwards leaves editor mode again.
    show_menu(app);
    ASSERT_TRUE(openOn("menu"));
    // Registered after the editor has been opened, now that the campaign's destination only needs
    // to be recognised.
    record("src.screenStory");
    clickEntry("Campaign");
    ASSERT_TRUE(openOn("recorded src.screenStory"));
    EXPECT_FALSE(app.options.options_editor);
}

TEST_F(MenuTest, MainListHasThreeEntriesWithoutCheatsAndFourWithThePanelAboveAndBesideIt)
{
    const double sg = app.scaleGraphics;
    for (const bool cheats : {false, true}) {
        SCOPED_TRACE(cheats ? "cheats" : "no cheats");
        app.options.options_cheats = cheats;
        // The menu must be built again, because the list takes the cheats option into account at
        // build time.
        reopen();
        const auto expected = cheats
                                  ? std::vector<std::string>{"Campaign", "Multiplayer", "Options", "Editor"}
                                  : std::vector<std::string>{"Campaign", "Options", "Editor"};
        EXPECT_EQ(labels(), expected);
        // The list grows upwards from a margin of 20 units at the bottom, 22 units to a row. At a
        // scale of 2, three entries start 172 above the bottom and four start 216 above it.
        const double top = app.H - static_cast<double>(expected.size()) * 22 * sg - 20 * sg;
        for (std::size_t k = 0; k < expected.size(); ++k) {
            EXPECT_DOUBLE_EQ(menu()->listButtons[k]->x, 80 * sg);
            EXPECT_DOUBLE_EQ(menu()->listButtons[k]->y, top + static_cast<double>(k) * 22 * sg);
        }
        EXPECT_EQ(menu()->debug_btn != nullptr, cheats);
        EXPECT_EQ(menu()->cheats_btn != nullptr, cheats);
        if (!cheats) continue;
        // The panel's column: eight buttons from three rows above the list's top.
        std::vector<double> rows;
        for (const auto& child : menu()->front->children())
            if (auto b = std::dynamic_pointer_cast<TextButton>(child); b && b->x == app.W - 80 * sg)
                rows.push_back(b->y);
        ASSERT_EQ(rows.size(), 8u);
        // The rows are compared in child order, so the buttons must also have been added from top
        // to bottom. The first lies three rows above the list's top, and the last one row below
        // the fourth entry, at top + 4 * 22 * sg.
        for (int k = -3; k <= 4; ++k)
            EXPECT_DOUBLE_EQ(rows[static_cast<std::size_t>(k + 3)], top + k * 22 * sg);
    }
}

// Without cheats the entry follows the relay's address: one given by --relay or by a usable
// "relay" of "settings.json" (read as at start-up).
TEST_F(MenuTest, MultiplayerIsOfferedWheneverARelayAddressIsSet)
{
    // The port is compared just for the cases where the entry is offered; the 0 in the others is a
    // filler.
    struct Case
    {
        const char* name;
        const char* settings; // "settings.json", none when null
        bool flag;            // --relay
        bool offered;
        std::uint16_t port; // the lobby's service port when offered
    };
    const Case cases[] = {
        {"none", nullptr, false, false, 0},
        {"settings", R"({"relay": "127.0.0.1:6001"})", false, true, 6001},
        {"flag", nullptr, true, true, 5070},
        {"flag over settings", R"({"relay": "127.0.0.1:6001"})", true, true, 5070},
        {"unusable settings", R"({"relay": "no port here"})", false, false, 0},
    };
    record("src.screenLobby");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Settings, flag and port are all put back for each case, since the app outlives the loop
        // and an address from one case would leak into the next.
        app.settings_obj = {};
        app.settingFlags.relay = c.flag;
        // Without the flag the port starts at 5058, a value no case expects, so 6001 can only have
        // come from the settings file. With the flag it must stay at 5070 even when the file names
        // 6001.
        app.relay.port = c.flag ? 5070 : 5058;
        const auto file = app.documentsDir / "settings.json";
        std::filesystem::remove(file);
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // loadSettingsFile() reads it.
        if (c.settings) std::ofstream(file) << c.settings;
        loadSettingsFile(app);
        reopen();
        const bool shown = entry("Multiplayer") != nullptr;
        EXPECT_EQ(shown, c.offered);
        if (!shown) continue;
        clickEntry("Multiplayer");
        ASSERT_TRUE(openOn("recorded src.screenLobby"));
        EXPECT_EQ(app.relay.port, c.port);
    }
}

TEST_F(MenuTest, OptionsListAndBackSwitchInPlaceWhileThePanelKeepsItsRows)
{
    app.options.options_cheats = true;
    app.communityUrl = "https://chat.example.org/ombrel";
    reopen();
    const auto screen = menu();
    // Taken before the list changes length. Options has six entries instead of four, which moves
    // the list's top up by two rows, and the panel must not follow.
    const double panelY = screen->debug_btn->y;
    clickEntry("Options");
    // The list is swapped inside the existing screen, so the pointer kept from before must still
    // be the current menu.
    EXPECT_EQ(menu(), screen) << "the same screen";
    EXPECT_TRUE(screen->options);
    EXPECT_EQ(labels(), (std::vector<std::string>{"Music: On", "Sounds: On", "GUI Size +", "GUI Size -",
                                                  "Discord", "Back"}));
    EXPECT_DOUBLE_EQ(screen->listTop(), app.H - 6 * 22 * app.scaleGraphics - 20 * app.scaleGraphics);
    clickEntry("Back");
    EXPECT_EQ(menu(), screen);
    EXPECT_FALSE(screen->options);
    EXPECT_EQ(labels().size(), 4u);
    EXPECT_DOUBLE_EQ(screen->debug_btn->y, panelY);
    EXPECT_FALSE(logs.contains("refresh")) << "building and refreshing buttons is no news for the log";
}

TEST_F(MenuTest, GuiSizePlusTwiceFromTwoSavesTwoPointTwoAndReopensTheOptions)
{
    // The expected values below rest on this starting scale: 2, then 2.1, then 2.2.
    ASSERT_DOUBLE_EQ(app.scaleGraphics, 2);
    clickEntry("Options");
    for (int press = 0; press < 2; ++press) {
        clickEntry("GUI Size +");
        // Each press builds a new menu at the new scale. Waiting for it matters, because the next
        // click is aimed at the new button's position.
        ASSERT_TRUE(openOn("menu"));
        EXPECT_TRUE(menu()->options) << "the menu reopens on the options list";
    }
    EXPECT_DOUBLE_EQ(app.scaleGraphics, 2.2);
    // The file is written in the background; reading it earlier could find the old scale or no
    // file.
    ASSERT_TRUE(waitForSaves(app));
    std::ifstream file(documents / "settings.json");
    ASSERT_TRUE(file.good());
    EXPECT_DOUBLE_EQ(nlohmann::json::parse(file).at("scale").get<double>(), 2.2);
    EXPECT_DOUBLE_EQ(menu()->listButtons[0]->x, 80 * 2.2) << "built at the new scale";
}

// The step is added, rounded to one decimal and held between 0.5 and 4. So 3.95 + 0.1 = 4.05 ends
// at 4, 0.5 - 0.1 = 0.4 ends at 0.5, and 1.23 - 0.1 = 1.13 ends at 1.1.
TEST_F(MenuTest, GuiSizeStepsStayWithinHalfToFourOnOneDecimal)
{
    const struct
    {
        double scale, step, expected;
    } cases[] = {{2, 0.1, 2.1},  {2.1, 0.1, 2.2}, {0.6, -0.1, 0.5}, {0.5, -0.1, 0.5},
                 {3.95, 0.1, 4}, {4, 0.1, 4},     {1.23, -0.1, 1.1}};
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(nextGuiSize(c.scale, c.step), c.expected) << c.scale << " " << c.step;
}

TEST_F(MenuTest, PickingAFlagSwitchesTheLanguageAndRebuildsTheMenuOnTheMainList)
{
    clickEntry("Options");
    // Holding the old menu keeps it alive, so the later comparison cannot be fooled by a new
    // screen placed at the same address.
    const auto before = menu();
    const auto row = before->flags->group();
    ASSERT_NE(row, nullptr);
    const auto& flags = dynamic_cast<FlagPickerDisplay&>(*before->flags->view()).items()->children();
    ASSERT_EQ(flags.size(), 4u);
    // Compares each flag with its left neighbour: the right edge of one may touch the left edge of
    // the next but not pass it.
    for (std::size_t i = 1; i < flags.size(); ++i)
        EXPECT_LE(flags[i - 1]->contentBounds().xMax, flags[i]->contentBounds().xMin) << "flags side by side";

    clickOn(*flags[3]); // Russian
    EXPECT_EQ(app.language.current_id, "ru");
    ASSERT_TRUE(openOn("menu"));
    EXPECT_NE(menu(), before);
    // The flag was picked from the options list, yet the new menu must start on the main one.
    EXPECT_FALSE(menu()->options);
    EXPECT_EQ(menu()->listButtons[0]->label->text(), get_txt(app.language, "campaign"));
    // The line above would hold in whichever language is current; the literal text pins it to
    // Russian.
    EXPECT_EQ(get_txt(app.language, "campaign"), "Кампания");
}

TEST_F(MenuTest, MusicOffReadsOffAfterTheSwitchAndAfterARebuild)
{
    clickEntry("Options");
    ASSERT_TRUE(app.sfx->getMusicBol());
    clickEntry("Music: On");
    EXPECT_FALSE(app.sfx->getMusicBol());
    // The label belongs to the button that was just clicked, so it has to change without a
    // rebuild.
    EXPECT_NE(entry("Music: Off"), nullptr);
    EXPECT_NE(entry("Sounds: On"), nullptr) << "the other switch stays";
    // Used here as a way to get the menu rebuilt, so the label must come from the sound state and
    // not from a default.
    clickEntry("GUI Size -");
    ASSERT_TRUE(openOn("menu"));
    EXPECT_EQ(labels()[0], "Music: Off");
}

TEST_F(MenuTest, TheCommunityLinkOpensThroughThePlatformOnlyWhenOneIsSet)
{
    std::vector<std::string> opened;
    // Replaces the platform's opener, so nothing leaves the test; returning true reports the
    // address as opened.
    runtime.setUrlOpener([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    EXPECT_EQ(menu()->linkIcon, nullptr) << "no address in the default build: no icon";
    clickEntry("Options");
    EXPECT_EQ(entry("Discord"), nullptr);

    app.communityUrl = "https://chat.example.org/ombrel";
    // Reopened on the options list, because the text entry for the link is found there while the
    // icon belongs to the menu itself.
    reopen(true);
    const double sg = app.scaleGraphics;
    ASSERT_NE(menu()->linkIcon, nullptr);
    EXPECT_DOUBLE_EQ(menu()->linkIcon->x, app.W / 2);
    EXPECT_DOUBLE_EQ(menu()->linkIcon->y, app.H - 48 * sg);
    EXPECT_EQ(menu()->linkIcon->numChildren(), 1u) << "gfx/stores/discord.png";
    // Half of the 36-unit box is 18, so a click 17 units from the centre is still inside by one
    // unit.
    click(app.W / 2 + 17 * sg, app.H - 48 * sg); // inside the 36 x 36 hit box
    clickEntry("Discord");
    // Two equal addresses are expected, one from the icon and one from the list entry.
    EXPECT_EQ(opened, (std::vector<std::string>{app.communityUrl, app.communityUrl}));
}

TEST_F(MenuTest, DeveloperPanelGivesLootResetsAndFlipsItsSwitches)
{
    record("src.screenGame");
    app.options.options_cheats = true;
    reopen();
    const double sg = app.scaleGraphics;
    // Computed once for the whole test, which works because none of the clicks before the last one
    // rebuilds the menu.
    const double x = app.W - 80 * sg, top = menu()->listTop();
    const auto row = [&](int k) { return top + k * 22 * sg; };

    // Loot raises the energy cap as well as the energy. The cap has to grow first, otherwise the
    // energy would stop at the old limit of 100.
    click(x, row(1)); // loot
    EXPECT_DOUBLE_EQ(app.login_obj.gold, 6000);
    EXPECT_DOUBLE_EQ(app.login_obj.diamonds, 10);
    EXPECT_DOUBLE_EQ(app.login_obj.energymax, 200);
    EXPECT_DOUBLE_EQ(app.login_obj.energy, 200) << "filled to the cap the first gains raised";
    // Run after the loot so that there is something to undo: gold returns from 6000 to 5000 and
    // energy from 200 to 100.
    click(x, row(0)); // reset
    EXPECT_DOUBLE_EQ(app.login_obj.gold, 5000);
    EXPECT_DOUBLE_EQ(app.login_obj.energy, 100);
    EXPECT_EQ(current(), menu().get()) << "the screen stays";

    EXPECT_EQ(menu()->debug_btn->label->text(), "Debug: Off");
    click(x, row(3));
    EXPECT_TRUE(app.options.options_debug);
    EXPECT_EQ(menu()->debug_btn->label->text(), "Debug: On");
    click(x, row(4));
    EXPECT_FALSE(app.options.options_cheats);
    EXPECT_EQ(menu()->cheats_btn->label->text(), "Cheats: Off");
    // A list built without cheats would have three entries, so four shows that the old list is
    // still standing.
    EXPECT_EQ(labels().size(), 4u) << "the list follows the switch only when it is built again";

    // The panel also stays until the next build, so this button still answers although cheats have
    // just been switched off.
    click(x, row(2)); // rush
    ASSERT_TRUE(openOn("recorded src.screenGame"));
    EXPECT_EQ(app.login_obj.domain, "doom");
    // The map name is optional, and leaving it empty lets the battle choose.
    EXPECT_FALSE(switches.back().params.map_name.has_value()) << "the battle's default map";
}

} // namespace game
