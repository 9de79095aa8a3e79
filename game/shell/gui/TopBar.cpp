/*
 * Puts three counters on a screen and keeps them in step with the profile through frame listeners.
 * Gold and diamonds roll towards the profile's value, while the energy listener also grants the
 * points that time has earned. The counters are recorded by kind in app.gui.bar as weak
 * references, and through that record the resource hooks, the blinking and the hiding find the bar
 * shown last. The listeners hold weak references too and end by themselves when the parent goes.
 */
#include "game/shell/gui/TopBar.h"

#include "engine/display/Rect.h"
#include "engine/runtime/Runtime.h"
#include "game/lib/NumberText.h"
#include "game/lib/ombrelHelper.h"
#include "game/shell/App.h"
#include "game/shell/gui/GuiImages.h"
#include "game/shell/gui/Shop.h"
#include "game/shell/profile/Profile.h"

#include <cmath>

namespace game {

namespace {

constexpr double kEnergyPeriodSeconds = 120;

// Runs `step` every frame until it returns false.
void everyFrameWhile(engine::Runtime& runtime, std::function<bool()> step)
{
    // The listener needs its own id to remove itself, but the id exists only once addFrameListener
    // has returned; the shared cell is filled then and read on a later frame.
    auto token = std::make_shared<engine::ListenerId>();
    *token = runtime.addFrameListener([&runtime, token, step = std::move(step)](const engine::FrameEvent&) {
        if (!step()) runtime.removeListener(*token);
    });
}

// Any kind other than gold and diamonds reads the energy. Rounding down keeps a partly earned unit
// from being shown.
double profileValue(const App& app, const std::string& kind)
{
    const LoginObj& p = app.login_obj;
    return std::floor(kind == "gold" ? p.gold : kind == "diamonds" ? p.diamonds : p.energy);
}

// The counter's parts while its bar stands.
struct ShownCounter
{
    std::shared_ptr<CounterText> text;
    std::shared_ptr<engine::Group> icon;
};
// hideTopBar leaves the entries in the map, so finding one proves nothing: the text must still
// exist and not be removed. The icon may be null while the text is valid.
ShownCounter shownCounter(App& app, const std::string& kind)
{
    auto it = app.gui.bar.find(kind);
    if (it == app.gui.bar.end()) return {};
    auto text = it->second.bardtxt.lock();
    auto icon = it->second.barico.lock();
    if (!text || text->removed()) return {};
    return {text, icon && !icon->removed() ? icon : nullptr};
}

// One frame of the rolling: towards the value by 100, 10 or 1 by the remaining difference.
void rollTowards(CounterText& number, double value)
{
    // From 0 to 250 the number takes two steps of 100, four of 10 up to 240, then ten of 1, since
    // a difference of exactly 10 already counts by ones: 16 frames. The step is never larger than
    // the difference between whole numbers, so it does not overshoot.
    const double d = value - number.shown;
    const double size = std::abs(d);
    if (size == 0) return;
    const double step = size > 100 ? 100 : size > 10 ? 10 : 1;
    number.show(number.shown + (d > 0 ? step : -step));
}

void startRolling(App& app, const std::shared_ptr<engine::Group>& parent,
                  const std::shared_ptr<CounterText>& text, const std::string& kind)
{
    std::weak_ptr<engine::Group> weakParent = parent;
    std::weak_ptr<CounterText> weakText = text;
    everyFrameWhile(*app.runtime, [&app, weakParent, weakText, kind] {
        auto p = weakParent.lock();
        auto t = weakText.lock();
        // Rolling serves only the visible number, so it ends with either the text or the parent,
        // unlike the regeneration.
        if (!p || p->removed() || !t || t->removed()) return false;
        rollTowards(*t, profileValue(app, kind));
        return true;
    });
}

// One frame of the regeneration, at most one point; the text the energy number shows, e.g.
// "90 (+45%)".
std::string regenerateEnergy(App& app)
{
    LoginObj& p = app.login_obj;
    const double now = app.clockSeconds();
    // A clock that went backwards would hold the next point back for as long: count from now.
    if (!p.energy_date || now < *p.energy_date) p.energy_date = now;
    // At the cap the date moves along with the clock, so no time is saved up: after energy is
    // spent, the next point starts from 0%.
    if (p.energy >= p.energymax) {
        p.energy_date = now;
        return formatNumber(std::floor(p.energy));
    }
    const double progress = (now - *p.energy_date) / kEnergyPeriodSeconds;
    // The date advances by one period and not to now, which keeps the remainder. After 300 s the
    // progress is 2.5: this frame grants a point, the next one another at 1.5, and then the text
    // shows (+50%).
    if (progress >= 1) {
        *p.energy_date += kEnergyPeriodSeconds;
        login_add_resource(app, "energy", 1);
        return formatNumber(std::floor(p.energy));
    }
    return formatNumber(std::floor(p.energy)) + " (+" + formatNumber(std::floor(progress * 100)) + "%)";
}

void startRegeneration(App& app, const std::shared_ptr<engine::Group>& parent,
                       const std::shared_ptr<CounterText>& text)
{
    std::weak_ptr<engine::Group> weakParent = parent;
    std::weak_ptr<CounterText> weakText = text;
    everyFrameWhile(*app.runtime, [&app, weakParent, weakText] {
        auto p = weakParent.lock();
        // Only the parent decides whether this goes on; a missing text merely skips the display,
        // so energy still grows after the counters are hidden.
        if (!p || p->removed()) return false;
        const std::string shown = regenerateEnergy(app);
        if (auto t = weakText.lock()) {
            t->shown = profileValue(app, "energy");
            t->setText(shown);
        }
        return true;
    });
}

std::function<void()> counterAction(App& app, const std::shared_ptr<engine::Group>& parent,
                                    ButtonList& buttons, const std::string& kind)
{
    std::weak_ptr<engine::Group> weakParent = parent;
    // The list is kept as a raw pointer and must outlive this action; the parent is checked before
    // the list is used.
    ButtonList* list = &buttons;
    return [&app, weakParent, list, kind] {
        auto p = weakParent.lock();
        if (!p || p->removed()) return;
        if (kind == "gold") {
            showShop(app, *list, app.rules.shopGoldItems, "gold", "diamonds");
        } else if (kind == "diamonds") {
            showShop(app, *list, app.rules.showDiamondsitems, "diamonds", "real");
        } else if (app.login_obj.energy < app.login_obj.energymax) {
            // At or above the cap a click on the energy counter does nothing.
            showDiamondsForEnergy(app, *list);
        }
    };
}

void addCounter(App& app, engine::Group& parent, ButtonList& buttons, const std::string& kind, double x,
                bool slide)
{
    const double sg = app.scaleGraphics;
    auto group = parent.add<engine::Group>();
    group->x = x;
    group->y = 12 * sg;
    if (slide) {
        // The slide starts above the resting place and ends at the same 12 units that a bar
        // without a slide gets at once.
        group->y = -40 * sg;
        engine::TransitionOptions o;
        o.time = 500;
        o.easing = engine::easing::outQuad;
        app.runtime->transitions().to(group, {{"y", 12 * sg}}, o);
    }
    auto rect = group->add<engine::Rect>(90 * sg, 18 * sg);
    rect->setFillColor(0.4f, 0.4f, 0.4f);
    auto button = addButton(buttons, rect);
    button->w = rect->w;
    button->h = rect->h;
    button->overModal = true; // the counters toggle and switch the shops
    std::weak_ptr<engine::Rect> weakRect = rect;
    button->onOver = [weakRect] {
        if (auto r = weakRect.lock()) r->setFillColor(0.5f, 0.5f, 0.5f);
    };
    button->onOut = [weakRect] {
        if (auto r = weakRect.lock()) r->setFillColor(0.4f, 0.4f, 0.4f);
    };

    auto icon = placeImage(app, *group, "image/ico/" + kind + ".png", -17 * sg, 0, 1, 1, 0.5);
    auto number = group->add<CounterText>("", app.fontMain, 14 * sg);
    number->anchorX = 0;
    number->x = -20 * sg;
    number->show(profileValue(app, kind));
    // A newer bar overwrites the entry of its kind, so blinks and hook values go to the newest
    // counter.
    app.gui.bar[kind] = {group, number, icon};

    // The parent must already be owned by a shared pointer, or shared_from_this throws.
    std::shared_ptr<engine::Group> parentPtr =
        std::static_pointer_cast<engine::Group>(parent.shared_from_this());
    button->act = counterAction(app, parentPtr, buttons, kind);
    if (kind == "energy") {
        if (!app.login_obj.energy_date) app.login_obj.energy_date = app.clockSeconds();
        startRegeneration(app, parentPtr, number);
    } else {
        startRolling(app, parentPtr, number, kind);
    }
}

// The hooks look the counter up at each call, so they do nothing while no bar stands. showValue
// sets the number at once, and the rolling goes on from there on the next frame.
void connectResourceHooks(App& app)
{
    app.resourceHooks.blink = [&app](const std::string& kind) { topBarBlink(app, kind); };
    app.resourceHooks.showValue = [&app](const std::string& kind, double value) {
        if (auto counter = shownCounter(app, kind); counter.text) counter.text->show(value);
    };
}

} // namespace

void CounterText::show(double value, const std::string& suffix)
{
    // The rolling counts from this number and never reads the text back, so both have to change
    // together.
    shown = value;
    setText(formatNumber(value) + suffix);
}

void showTopBar(App& app, engine::Group& parent, ButtonList& buttons, bool slide)
{
    if (!app.runtime) return; // no frames to count in
    connectResourceHooks(app);
    const double sg = app.scaleGraphics;
    addCounter(app, parent, buttons, "gold", app.W / 2 - 120 * sg, slide);
    addCounter(app, parent, buttons, "diamonds", app.W / 2, slide);
    addCounter(app, parent, buttons, "energy", app.W / 2 + 120 * sg, slide);
}

void hideTopBar(App& app)
{
    for (auto& [kind, counter] : app.gui.bar)
        if (auto group = counter.barmc.lock()) group->removeSelf();
}

void topBarBlink(App& app, const std::string& kind)
{
    const ShownCounter counter = shownCounter(app, kind);
    if (!counter.text || !app.runtime) return;
    transitionBlink(*app.runtime, counter.text);
    if (counter.icon) transitionBlink(*app.runtime, pictureOf(*counter.icon));
}

} // namespace game
