#include "game/screens/armory/screenArmory.h"

#include "engine/display/Rect.h"
#include "game/screens/armory/ArmoryShop.h"
#include "game/shell/App.h"
#include "game/shell/director/Navigation.h"
#include "game/shell/gui/Background.h"
#include "game/shell/gui/Inject.h"
#include "game/shell/gui/TextButton.h"
#include "game/shell/gui/TopBar.h"
#include "game/shell/rules/Progression.h"
#include "game/shell/tv/TvPanel.h"

namespace game {

namespace {

void addNavigation(App& app, screenArmory& screen)
{
    const double sg = app.scaleGraphics;
    const double x = app.W - 60 * sg;
    // Rows count up from the bottom edge: row 0 is 30 units above it and each next row 22 higher,
    // so row 2 is at 74.
    const auto y = [&](int k) { return app.H - 30 * sg - k * 22 * sg; };
    addBtn(
        app, *screen.gui, x, y(0), "menu", [&app] { show_menu(app); }, &screen.buttons);
    addBtn(
        app, *screen.gui, x, y(1), "headquarters", [&app] { show_hq(app); }, &screen.buttons,
        commanders_ready_to_levelup(app));
    addBtn(
        app, *screen.gui, x, y(2), "map", [&app] { show_map(app); }, &screen.buttons);
}

// The player's unit facing three enemies where the descent lands its own.
void stageDemonstration(TvPanel& tv)
{
    tv.addUnit("cyclope100", 60, -220, 0, "idle", 1, 1);
    for (const engine::Point at : {engine::Point{190, 64}, engine::Point{260, 64}, engine::Point{140, -92}})
        tv.addUnit("l5", 30, at.x, at.y, "idle", -1, 2);
}

// The columns' lowest upgrade row with its badges ends at 230 sg; the panel (its grid and the
// strength of the staged unit highest up reach 226 units above its centre, the grid 160 below)
// shrinks and moves down as far as it must to stand between that row and the bottom edge.
void fitUnderTheUpgrades(const App& app, TvPanel& tv)
{
    constexpr double kAbove = 226, kBelow = 160, kUpgradesBottom = 230;
    const double sg = app.scaleGraphics;
    const double top = kUpgradesBottom * sg;
    if (tv.y - kAbove * tv.yScale >= top) return;
    const double scale = std::min(tv.yScale, std::max(0.0, app.H - top) / (kAbove + kBelow));
    tv.xScale = tv.yScale = scale;
    tv.y = top + kAbove * scale;
}

} // namespace

std::shared_ptr<ScreenObj> newScreenArmory(App& app, const ScreenParams*)
{
    auto screen = std::make_shared<screenArmory>();
    screen->name = "armory";
    const double sg = app.scaleGraphics;

    auto back = screen->add<engine::Rect>(app.W, app.H);
    back->x = app.W / 2;
    back->y = app.H / 2;
    back->setFillColor(0.15f, 0.15f, 0.15f);
    add_hexes_background(app, *screen);
    screen->content = screen->add<engine::Group>();
    screen->gui = screen->add<engine::Group>();

    addNavigation(app, *screen);
    screen->actRight = [&app] { show_map(app); };
    // Nothing of its own to end: the panel, the top bar and the pointer navigation end with it.
    screen->removeAll = [] {};
    showTopBar(app, *screen->gui, screen->buttons, false);

    const auto& spells = app.rules.spells_list;
    screen->pitch = columnPitch(app.W, sg, spells.size());
    screen->tv = addTV(app, *screen->content, deadFlagOf(screen), app.W / 2, app.H - 64 * sg);
    stageDemonstration(*screen->tv);
    fitUnderTheUpgrades(app, *screen->tv);
    const double n = static_cast<double>(spells.size());
    for (std::size_t i = 0; i < spells.size(); ++i) {
        const double x = app.W / 2 + (static_cast<double>(i + 1) - n / 2 - 0.5) * screen->pitch;
        screen->columns.push_back(addSpellColumn(app, *screen, spells[i].utype, x, 60 * sg));
    }
    inject(app, screen, screen->buttons);
    return screen;
}

} // namespace game
