/*
 * Builds a loot box and plays its opening. newLootBox stacks the bottom picture, the lid group,
 * the optional caption and two stopped flames, then registers the box as one button. Hovering
 * starts and stops the lid flame, and a release runs the caller's action, which may call open. The
 * box owns its button record and so the callbacks in it, which is why they hold the box weakly.
 */
#include "game/shell/gui/LootBoxView.h"

#include "engine/runtime/Runtime.h"
#include "game/lib/NumberText.h"
#include "game/lib/ombrelHelper.h"
#include "game/shell/App.h"
#include "game/shell/gui/GuiImages.h"

namespace game {

namespace {

void addCaption(App& app, LootBoxView& box, const std::string& kind, double value)
{
    const double sg = app.scaleGraphics;
    auto number = box.add<engine::Text>(formatNumber(value), app.fontMain, 18 * sg);
    // For a number 40 units wide, the icon's centre falls at -4 + 20 + 10 = 26 units.
    number->x = -4 * sg;
    number->y = 50 * sg;
    // The icon's centre 10 units beyond the number's right edge.
    placeImage(app, box, "image/ico/" + kind + ".png", number->x + number->width() / 2 + 10 * sg, number->y,
               sg / 2);
}

// A stopped flame of the shared particle file in white, short-lived, from a small area upwards.
std::shared_ptr<engine::ParticleEmitter> newFlame(App& app)
{
    auto flame = app.particles ? app.particles->newEmitter("big_orange_flame.json")
                               : std::make_shared<engine::ParticleEmitter>();
    const double sg = app.scaleGraphics;
    engine::EmitterSettings& s = flame->settings;
    const engine::Color white{1, 1, 1, 1}, none{0, 0, 0, 0};
    // White replaces the file's colours but keeps its alphas; the zero variance below stops single
    // particles from straying from that colour.
    s.startColor = {white.r, white.g, white.b, s.startColor.a};
    s.finishColor = {white.r, white.g, white.b, s.finishColor.a};
    s.startColorVariance = s.finishColorVariance = none;
    s.particleLifespan = 0.2 * sg;
    s.particleLifespanVariance = 0.05 * sg;
    s.sourcePositionVariancex = 5 * sg;
    s.sourcePositionVariancey = 2 * sg;
    s.angle = 270;
    flame->stop();
    return flame;
}

// Needs topmc in place: the lid flame goes into that group and rises with it, while the bottom
// flame goes into the box itself and stays down.
void addFlames(App& app, LootBoxView& box)
{
    const double sg = app.scaleGraphics;
    box.emitter = newFlame(app);
    box.emitter->x = -2 * sg;
    box.emitter->y = 8 * sg;
    box.emitter->settings.angleVariance = 10;
    box.emitter->settings.speed = 110 * sg;
    box.emitter->settings.speedVariance = 20 * sg;
    box.emitter->settings.gravityx = box.emitter->settings.gravityy = 0;
    box.topmc->insert(0, box.emitter); // behind the lid picture

    box.emitterBot = newFlame(app);
    box.emitterBot->x = -2 * sg;
    box.emitterBot->y = 6 * sg;
    box.emitterBot->settings.angleVariance = 80;
    // The base speed is 0 until open raises it to 100 units.
    box.emitterBot->settings.speed = 0;
    box.emitterBot->settings.speedVariance = 20 * sg;
    box.emitterBot->settings.gravityx = 0;
    box.emitterBot->settings.gravityy = 4 * sg;
    box.insert(box.emitterBot);
}

engine::TransitionOptions outQuad(double ms)
{
    engine::TransitionOptions o;
    o.time = ms;
    o.easing = engine::easing::outQuad;
    return o;
}

} // namespace

void LootBoxView::open()
{
    if (!app_.runtime) return;
    const double sg = app_.scaleGraphics;
    // Back to the resting height first, so a box opened again lifts from -25 to -70 units once
    // more.
    topmc->y = -25 * sg;
    engine::Transitions& transitions = app_.runtime->transitions();
    transitions.to(topmc, {{"y", -70 * sg}}, outQuad(2000));
    // Slows the lid flame from 110 to 20 units while the lid rises. It is not started here, so it
    // burns only if the hover has lit it.
    transitions.to(emitter, {{"speed", 20 * sg}}, outQuad(2000));
    emitterBot->start();
    transitions.to(emitterBot, {{"speed", 100 * sg}}, outQuad(1000));
    for (const auto& holder : {bottom, lid})
        if (auto picture = pictureOf(*holder)) transitionBlink(*app_.runtime, picture);
}

std::shared_ptr<LootBoxView> newLootBox(App& app, engine::Group& parent, ButtonList& buttons, double x,
                                        double y, const std::string& kind, int index,
                                        std::optional<double> caption,
                                        std::function<void(LootBoxView&)> action)
{
    const double sg = app.scaleGraphics;
    const std::string n = std::to_string(index);
    auto box = std::make_shared<LootBoxView>(app);
    parent.insert(box);
    box->x = x;
    box->y = y;
    // The gold set's bottom serves both kinds.
    box->bottom = placeImage(app, *box, "image/lootboxes/gold" + n + "bot.png", 0, 18 * sg, sg / 2);
    box->topmc = box->add<engine::Group>();
    box->topmc->y = -25 * sg;
    box->lid = placeImage(app, *box->topmc, "image/lootboxes/" + kind + n + "top.png", 0, 0, sg / 2);
    if (caption) addCaption(app, *box, kind, *caption);
    addFlames(app, *box);

    box->button = addButton(buttons, box);
    box->button->w = box->button->h = 80 * sg;
    std::weak_ptr<LootBoxView> weak = box;
    box->button->onOver = [weak] {
        if (auto b = weak.lock()) b->emitter->start();
    };
    box->button->onOut = [weak] {
        if (auto b = weak.lock()) b->emitter->stop();
    };
    box->button->act = [weak, action = std::move(action)] {
        // The lock keeps the box alive for the whole call, even if the action takes it off the
        // display; an empty action is skipped.
        if (auto b = weak.lock(); b && action) action(*b);
    };
    return box;
}

} // namespace game
