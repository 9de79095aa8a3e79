/*
 * Builds the domain screen in one pass: background and layers, buttons and top bar, the picture,
 * the marker, the mission points, the leader and the panel, with the input hookup last. The
 * picture step comes before the marker and the points because it creates their group and sets the
 * scales they use. Points are made in map order, since each one is told whether the one before it
 * has a star. The resolved domain is also stored in the profile, so a later opening without params
 * returns to it.
 */
#include "game/screens/domain/screenDomain.h"

#include "game/lib/ombrelArt.h"
#include "game/screens/domain/LeaderArrival.h"
#include "game/screens/domain/MissionPanel.h"
#include "game/screens/domain/MissionPoint.h"
#include "game/shell/App.h"
#include "game/shell/director/Navigation.h"
#include "game/shell/gui/Background.h"
#include "game/shell/gui/Inject.h"
#include "game/shell/gui/TextButton.h"
#include "game/shell/gui/TopBar.h"
#include "game/shell/rules/Progression.h"

namespace game {

namespace {

void addNavigation(App& app, ScreenDomain& screen)
{
    const double sg = app.scaleGraphics;
    const double x = app.W - 60 * sg;
    // Rows count upwards from the bottom edge: with H = 600 and sg = 2, rows 0, 1 and 2 stand at y
    // = 540, 496 and 452.
    const auto row = [&](int k) { return app.H - 30 * sg - k * 22 * sg; };
    engine::Group& layer = *screen.frontLayer;
    addBtn(
        app, layer, x, row(0), "back", [&app] { show_map(app); }, &screen.buttons);
    addBtn(
        app, layer, x, row(1), "armory", [&app] { show_armory(app); }, &screen.buttons);
    addBtn(
        app, layer, x, row(2), "headquarters", [&app] { show_hq(app); }, &screen.buttons,
        commanders_ready_to_levelup(app));
}

constexpr double kPointsDrawnForWidth = 1200;

// The domain picture, fitted to the screen and standing on its bottom edge.
void addPicture(App& app, ScreenDomain& screen)
{
    screen.pictureGroup = screen.pictureLayer->add<engine::Group>();
    screen.picture = addDomainPicture(app, *screen.pictureGroup, screen.domain);
    screen.f = domainFitScale(app, screen.picture);
    // A picture 600 units wide gives 0.5; one without a width leaves the scale at 1, so the marker
    // does not shrink to nothing.
    if (screen.picture.width > 0) screen.pointScale = screen.picture.width / kPointsDrawnForWidth;
    screen.pictureGroup->xScale = screen.pictureGroup->yScale = screen.f;
    screen.pictureGroup->x = domainPictureX(app);
    // The origin is the picture's centre, so half the scaled height lifts it: H = 600, height 800
    // and f = 0.5 give y = 400, with the bottom edge at 600.
    screen.pictureGroup->y = app.H - screen.picture.height * screen.f / 2;
    // The leader stands over the picture and under the points, which keep its transform.
    screen.leaderLayer = screen.pictureLayer->add<engine::Group>();
    screen.pointsGroup = screen.pictureLayer->add<engine::Group>();
    screen.pointsGroup->x = screen.pictureGroup->x;
    screen.pointsGroup->y = screen.pictureGroup->y;
    screen.pointsGroup->xScale = screen.pointsGroup->yScale = screen.f;
}

// Two bracket sprites, the left one mirrored, waiting far outside the picture.
void addMarker(App& app, ScreenDomain& screen)
{
    screen.marker = screen.pointsGroup->add<engine::Group>();
    screen.marker->x = screen.marker->y = -100000;
    screen.marker->xScale = screen.marker->yScale = screen.pointScale;
    for (const double x : {66.0, -66.0})
        if (auto half = addGfxByID(app, *screen.marker, x, -10, "select_half", 1.2)) {
            if (x < 0) half->xScale = -1;
            screen.markerSprites.push_back(half);
        }
}

} // namespace

std::string domainOfScreen(const App& app, const ScreenParams* params)
{
    // A domain given in the params wins even when it is empty; the result is then "tech", not the
    // profile's domain.
    std::string id = params && params->domain ? *params->domain : app.login_obj.domain;
    if (id.empty()) id = "tech";
    return findDomain(app.rules, id) ? id : "tech";
}

bool ScreenDomain::addPoint(double x, double y, int n, bool previousHasStar, int index)
{
    auto point = addMissionPoint(app_, *this, x, y, n, previousHasStar, index);
    points.push_back(point);
    return point->stars > 0;
}

std::shared_ptr<ScreenObj> newScreenDomain(App& app, const ScreenParams* params)
{
    auto screen = std::make_shared<ScreenDomain>(app);
    screen->name = "domain";
    screen->domain = domainOfScreen(app, params);
    app.login_obj.domain = screen->domain;
    screen->actRight = [&app] { show_map(app); };
    // The id is either one found in the rules or "tech", so this dereference needs the rules to
    // hold "tech".
    const Domain& domain = *findDomain(app.rules, screen->domain);
    screen->loot = get_mish_loot(app, screen->domain);
    screen->exp = get_mish_exp(app, screen->domain);

    add_hexes_background(app, *screen);
    // The front layer is added second, which keeps the buttons and the top bar above the picture.
    screen->pictureLayer = screen->add<engine::Group>();
    screen->frontLayer = screen->add<engine::Group>();
    addNavigation(app, *screen);
    showTopBar(app, *screen->frontLayer, screen->buttons, true);

    addPicture(app, *screen);
    addMarker(app, *screen);
    // Starting with true leaves the first point unlocked. Maps count from 1, so the default x runs
    // -0.55, -0.2, 0.15 and so on.
    bool previousHasStar = true;
    for (std::size_t i = 1; i <= domain.maps.size(); ++i)
        previousHasStar = screen->addPoint(-0.9 + 0.35 * static_cast<double>(i), 0.8, domain.maps[i - 1],
                                           previousHasStar, static_cast<int>(i));
    if (domain.leader) leaderArrival(app, *screen, *domain.leader);
    screen->panel = addMissionPanel(app, *screen);
    inject(app, screen, screen->buttons);
    return screen;
}

} // namespace game
