/*
 * Supplies the menu's two lists as records of label, action and optional two-state label, in the
 * order in which they are to stand. The actions start screens, flip settings on App or call back
 * into the menu. They hold App by reference, so it must outlive the lists, while the menu itself
 * is held weakly. Changing the GUI size saves the new scale and then opens the menu again.
 */
#include "game/screens/menu/MenuLists.h"

#include "game/lib/SFX.h"
#include "game/screens/menu/CommunityLink.h"
#include "game/shell/App.h"
#include "game/shell/director/Navigation.h"
#include "game/shell/profile/Profile.h"
#include "game/shell/profile/Saves.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {

constexpr double kGuiSizeMin = 0.5, kGuiSizeMax = 4;

// Runs `fn` on the menu while it stands.
std::function<void()> onMenu(const std::weak_ptr<ScreenMenu>& screen, void (ScreenMenu::*fn)())
{
    return [screen, fn] {
        // A menu that is destroyed, or still held somewhere but already removed, ignores the call.
        if (auto s = screen.lock(); s && !s->removed()) (s.get()->*fn)();
    };
}

void openCampaign(App& app)
{
    // The editor entry sets this flag, so it is cleared before the campaign starts.
    app.options.options_editor = false;
    // One star in the first domain is enough to go to the map; until then the campaign entry leads
    // to the intro.
    if (login_obj_get_stars_by_domain(app, "jungle") > 0)
        show_map(app);
    else
        show_intro(app, "jungle");
}

} // namespace

std::vector<MenuEntry> mainListEntries(App& app, const std::weak_ptr<ScreenMenu>& screen)
{
    std::vector<MenuEntry> entries;
    entries.push_back({"campaign", [&app] { openCampaign(app); }});
    // Online play needs a relay to meet on; the simulator's cheats offer it anyway.
    if (app.options.options_cheats || relayAddressSet(app))
        entries.push_back({"multiplayer", [&app] { show_lobby(app); }});
    entries.push_back({"options", onMenu(screen, &ScreenMenu::showOptions)});
    entries.push_back({"editor", [&app] {
                           app.options.options_editor = true;
                           show_game(app);
                       }});
    return entries;
}

std::vector<MenuEntry> optionsListEntries(App& app, const std::weak_ptr<ScreenMenu>& screen)
{
    std::vector<MenuEntry> entries;
    // Without a sound object the state reads false, so the entry shows "Music: Off" and its action
    // does nothing. The sounds entry works the same way.
    entries.push_back({"Music: On",
                       [&app] {
                           if (app.sfx) app.sfx->switchMusic();
                       },
                       0, "Music: Off", [&app] { return app.sfx && app.sfx->getMusicBol(); }});
    entries.push_back({"Sounds: On",
                       [&app] {
                           if (app.sfx) app.sfx->switchSound();
                       },
                       0, "Sounds: Off", [&app] { return app.sfx && app.sfx->getSoundBol(); }});
    entries.push_back({"GUI Size +", [&app] { changeGuiSize(app, 0.1); }});
    entries.push_back({"GUI Size -", [&app] { changeGuiSize(app, -0.1); }});
    // With no community link configured its entry is left out on purpose (five entries, not six):
    // an entry that opens nothing would only puzzle the player.
    if (hasCommunityLink(app)) entries.push_back({app.communityLabel, [&app] { openCommunityLink(app); }});
    entries.push_back({"back", onMenu(screen, &ScreenMenu::closeOptions)});
    return entries;
}

double nextGuiSize(double scale, double step)
{
    // Rounding keeps binary fractions from piling up over many steps, and brings an odd scale back
    // to the grid: 1.26 + 0.1 becomes 1.4. At the limits a step changes nothing: 4 + 0.1 is
    // clamped back to 4.
    const double next = std::round((scale + step) * 10) / 10;
    return std::clamp(next, kGuiSizeMin, kGuiSizeMax);
}

void changeGuiSize(App& app, double step)
{
    // The scale is set first, so that both the saved data and the new menu use it.
    app.scaleGraphics = nextGuiSize(app.scaleGraphics, step);
    saveData(app);
    show_menu(app, true);
}

} // namespace game
