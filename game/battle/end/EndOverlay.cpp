#include "game/battle/end/EndOverlay.h"

#include "engine/display/Image.h"
#include "engine/display/Rect.h"
#include "engine/display/Text.h"
#include "engine/media/Effects.h"
#include "engine/runtime/Runtime.h"
#include "game/battle/end/EndChart.h"
#include "game/battle/end/EndLeave.h"
#include "game/battle/end/EndTexts.h"
#include "game/battle/end/LootPage.h"
#include "game/battle/screenGame.h"
#include "game/lib/NumberText.h"
#include "game/lib/ombrel.h"
#include "game/lib/ombrelHelper.h"
#include "game/lib/ombrelLang.h"
#include "game/shell/App.h"
#include "game/shell/director/Navigation.h"
#include "game/shell/gui/LootBoxView.h"

#include <cmath>

namespace game {

namespace {

std::shared_ptr<engine::Text> addText(engine::Group& parent, const App& app, const std::string& text,
                                      double x, double y, double size)
{
    auto t = parent.add<engine::Text>(text, app.fontMain, size);
    t->x = x;
    t->y = y;
    return t;
}

// A picture of the resources as an image object inside `parent` (through the asset table, so a
// missing one may still come later); null while it is not there.
std::shared_ptr<engine::Image> addPicture(App& app, engine::Group& parent, const std::string& path, double x,
                                          double y)
{
    auto holder = newImage(app, parent, path);
    holder->x = x;
    holder->y = y;
    // The position is set on the holder, not on the returned image. A caller that changes the
    // image's own x therefore moves it relative to the place given here.
    return holder->numChildren() ? std::dynamic_pointer_cast<engine::Image>(holder->child(0)) : nullptr;
}

std::shared_ptr<engine::FillEffect> sideTint(const GamePlayer& record)
{
    return engine::makeEffect(
        "filter.custom.ombrelMulti",
        {{"hue.angle", record.hue}, {"saturate.intensity", record.saturation}, {"brightness.intensity", 0}});
}

// Side 1's panel reads from the left screen edge, side 2's is its mirror image from the right edge
// (`dir` -1); texts are placed mirrored but never flipped.
std::shared_ptr<EndSidePanel> makeSidePanel(App& app, screenGame& b, int side, double x, double y)
{
    const double sg = app.scaleGraphics, W = b.runtime().width();
    const double dir = side == 1 ? 1 : -1;
    const double edge = -dir * W / 4; // the panel's outer screen edge, in panel units
    const GamePlayer& record = b.game_players[static_cast<std::size_t>(side)];

    auto panel = std::make_shared<EndSidePanel>();
    panel->side = side;
    panel->x = x;
    panel->y = y;
    if ((panel->bar = addPicture(app, *panel, "image/gui/bar.png", 0, 0))) {
        panel->bar->xScale = dir * (W / 2) / std::max(1.0, panel->bar->width());
        panel->bar->yScale = 2 * sg;
        panel->bar->fillEffect = sideTint(record);
        // The fade spans the bar: bright at the outer edge, gone towards the title.
        if (auto mask = app.imageFiles.load(app.resourcesDir / "image/masks/linear.png")) {
            panel->bar->setMask(mask);
            panel->bar->setProperty("maskScaleX", panel->bar->width() / mask->width());
            panel->bar->setProperty("maskScaleY", panel->bar->height() / mask->height());
        }
    }
    if ((panel->flag =
             addPicture(app, *panel, "image/flags/" + record.flag + ".png", edge + dir * 40 * sg, 0))) {
        panel->flag->xScale = panel->flag->yScale = sg / 5;
        panel->flag->fillEffect = engine::makeEffect("saturate", {{"intensity", 0}});
    }

    const struct
    {
        const std::array<double, 4>& counter;
        const char* icon;
        std::shared_ptr<engine::Text>& text;
    } rows[] = {{b.stats.killed, "image/ico/gun.png", panel->killedText},
                {b.stats.lost, "image/ico/deads.png", panel->lostText},
                {b.stats.population, "image/ico/population1.png", panel->populationText}};
    double rowY = 50 * sg;
    for (const auto& row : rows) {
        const double iconX = edge + dir * 32 * sg;
        if (auto small = addPicture(app, *panel, "image/gui/bar.png", iconX, rowY)) {
            // Reaching inwards from the icon's square.
            small->x = dir * (12 * sg + small->width() * sg);
            small->xScale = dir * 2 * sg;
            small->yScale = 1.2 * sg;
            small->alpha = 0.6;
            small->fillEffect = sideTint(record);
        }
        auto square = panel->add<engine::Rect>(24 * sg, 24 * sg);
        square->x = iconX;
        square->y = rowY;
        square->setFillColor(0, 0, 0, 0.8f);
        if (auto icon = addPicture(app, *panel, row.icon, iconX, rowY)) icon->xScale = icon->yScale = sg / 2;
        row.text = addText(*panel, app, formatNumber(std::floor(BattleStats::of(row.counter, side))),
                           iconX + dir * 22 * sg, rowY, 20 * sg);
        row.text->anchorX = side == 1 ? 0 : 1;
        rowY += 30 * sg;
    }
    return panel;
}

} // namespace

bool EndOverlay::fadedIn() const
{
    // The tolerance accepts an alpha that ends a rounding error away from 1; an exact comparison
    // could keep the waiting counts from ever starting.
    return std::abs(alpha - 1) <= 1e-8;
}

void EndOverlay::tap()
{
    // The wish to go on is stored even when the page cannot change yet, and releaseCount picks it
    // up later. Nothing here resets it.
    proceed = true;
    if (event_counter < 1) pageStep();
}

void EndOverlay::releaseCount()
{
    --event_counter;
    // With two counts running and a tap seen, the first release brings the counter to 1 and
    // nothing happens; the second brings it to 0 and turns the page. Without a tap proceed is
    // empty, reads as false, and the page waits for the player.
    if (proceed.value_or(false) && event_counter < 1) pageStep();
}

void EndOverlay::listenForTaps()
{
    // The listener belongs to the overlay itself, so a shared pointer in it would keep the overlay
    // alive in a cycle. shared_from_this needs an owner, which is why this is a separate call and
    // not part of the constructor.
    std::weak_ptr<EndOverlay> weak = std::static_pointer_cast<EndOverlay>(shared_from_this());
    addTapListener([weak](const engine::TapEvent&) {
        if (auto overlay = weak.lock()) overlay->tap();
        return true;
    });
}

void EndOverlay::pageStep()
{
    const std::shared_ptr<screenGame> b = battle();
    if (!b || b->dead) return;
    if (!lootQueue.empty()) {
        const std::shared_ptr<LootBoxView> box = lootQueue.front();
        lootQueue.pop_front();
        box->open();
        if (box->button && box->button->act) box->button->act();
        return;
    }
    ++page_id;
    // An online battle has no loot: the chart follows who won, and the way out is the lobby.
    if (page_id == 1 && b->multiplayer) ++page_id;
    cleanGroup(*pageGroup);
    if (page_id == 1)
        showLootPage(*b, *this);
    else if (page_id == 2)
        showChart(*b);
    else if (b->multiplayer)
        show_lobby(b->app());
    else
        leaveBattle(b->app(), leaveRule(b->app(), b->doc.domain));
}

void EndOverlay::showChart(screenGame& b)
{
    App& app = b.app();
    const ChartGeometry g =
        chartGeometry(b.runtime().width(), b.runtime().height(), app.scaleGraphics, b.stats.snapshots);
    pageGroup->insert(makeChart(b.runtime(), g, b.stats.snapshots, {b.sideColourOf(1), b.sideColourOf(2)}));
}

std::shared_ptr<EndOverlay> makeEndOverlay(screenGame& b)
{
    App& app = b.app();
    const double sg = app.scaleGraphics, W = b.runtime().width(), H = b.runtime().height();
    // The overlay gets the battle as a weak pointer and so does not keep it alive; pageStep has to
    // lock it again at every step.
    auto overlay = std::make_shared<EndOverlay>(std::static_pointer_cast<screenGame>(b.shared_from_this()));
    b.facemc->insert(overlay);
    overlay->alpha = 0;

    auto dark = overlay->add<engine::Rect>(W, H);
    dark->x = W / 2;
    dark->y = H / 2;
    dark->setFillColor(0, 0, 0, 1);
    dark->alpha = 0.75;
    // Always sides 1 and 2, whatever side the player plays.
    overlay->panels[0] = makeSidePanel(app, b, 1, W / 4, 30 * sg);
    overlay->panels[1] = makeSidePanel(app, b, 2, 3 * W / 4, 30 * sg);
    for (const auto& panel : overlay->panels) overlay->insert(panel);
    overlay->title = addText(*overlay, app, get_txt(app.language, "defeat"), W / 2, 30 * sg, 32 * sg);
    const char* line = app.options.options_mobile ? "tap_to_continue" : "click_to_continue";
    overlay->continueLine = addText(*overlay, app, get_txt(app.language, line), W / 2, H - 10 * sg, 12 * sg);
    overlay->pageGroup = overlay->add<engine::Group>();

    // Delay and duration add up, so fadedIn turns true about 1000 ms after the overlay is built.
    engine::TransitionOptions fade;
    fade.time = 500;
    fade.delay = 500;
    fade.easing = engine::easing::outQuad;
    b.runtime().transitions().to(overlay, {{"alpha", 1}}, fade);
    measureTextsAhead(b, overlay);
    return overlay;
}

} // namespace game
