// The barrack's colour swatches and the parade of units in the chosen colours.

#include "game/lib/NumberText.h"
#include "game/lib/ombrelArt.h"
#include "game/lib/ombrelHelper.h"
#include "game/lib/ombrelLang.h"
#include "game/screens/barrack/screenBarrack.h"
#include "game/shell/App.h"
#include "game/shell/TintCache.h"
#include "game/shell/profile/Saves.h"

#include <algorithm>

namespace game {

namespace {

constexpr double kSwatchPitch = 15;

// y grows downward, so a unit is in the air while its y is below this value.
double groundLine(const App& app)
{
    return app.H - 80 * app.scaleGraphics;
}

std::string sheetOf(const App& app, const std::string& type)
{
    const UnitStats* stats = findUnitStats(app.rules, type);
    return unitBodySheet(app.game_art, type, stats ? stats->itype : "");
}

} // namespace

// Swaps the unit's body in place: position, speed and current act stay, so a unit can change type
// in mid-flight. addUnit uses it for the first sprite, the enlist handler for later ones.
void ParadeUnit::scin(const std::string& type)
{
    utype = type;
    const UnitStats* stats = findUnitStats(app_.rules, type);
    // A type without stats counts as light, which makes addUnit fly it in.
    itype = stats ? stats->itype : "light";
    if (sprite) sprite->removeSelf();
    const LoginObj& p = app_.login_obj;
    sprite = addUnitBody(app_, *this, type, Tint{p.hue, p.saturate});
    // On the first call from addUnit no act is set yet; addUnit picks one right afterwards.
    if (!act.empty()) sprite->setSequence(act);
    sprite->play();
    if (app_.runtime) transitionBlink(*app_.runtime, sprite);
}

void ParadeUnit::setAct(const std::string& name)
{
    // Kept even without a sprite, so that the next scin starts the new body on it.
    act = name;
    if (!sprite) return;
    sprite->setSequence(name);
    sprite->play();
}

void screenBarrack::addUnit(double x, const std::string& type)
{
    const double sg = app.scaleGraphics;
    auto unit = std::make_shared<ParadeUnit>(app);
    content->insert(unit);
    unit->x = x;
    unit->y = app.H / 2 + 100 * sg;
    // Has to run before the test below, which reads the itype it sets.
    unit->scin(type);
    if (unit->itype == "light") {
        // Light units start 150 units higher than heavy ones and invisible; stepParade fades them
        // in as they fall.
        unit->y -= 150 * sg;
        unit->alpha = 0;
        unit->setAct("fly");
    } else {
        // Heavy units walk in on their idle loop until they land.
        unit->setAct("idle");
    }
    parade.push_back(unit);
}

// The old units are not erased here: they switch to dying and stay in the list while that
// animation plays, beside the newcomers.
void screenBarrack::repopulate()
{
    const double sg = app.scaleGraphics;
    for (const auto& unit : parade) {
        unit->setAct("dying");
        unit->dead = true;
    }
    const LoginObj& p = app.login_obj;
    // Uses the same hue and saturation that scin passes on when the units below build their
    // bodies.
    createAtlasShader(app, sheetOf(app, p.light), p.hue, p.saturate);
    addUnit(app.W / 2 - 90 * sg, p.light);
    addUnit(app.W / 2 - 130 * sg, p.light);
    if (p.heavy) {
        createAtlasShader(app, sheetOf(app, *p.heavy), p.hue, p.saturate);
        addUnit(app.W / 2 + 90 * sg, *p.heavy);
        addUnit(app.W / 2 + 130 * sg, *p.heavy);
    }
}

// Runs once a frame from the screen's frame listener: fade and fall first, then the next act for a
// unit whose animation has ended.
void screenBarrack::stepParade()
{
    const double sg = app.scaleGraphics;
    const double ground = groundLine(app);
    // Index walk from the end: units leave the list on the way.
    for (std::size_t i = parade.size(); i-- > 0;) {
        // This copy keeps the unit alive after the erase below, until the fade-out has been
        // started.
        std::shared_ptr<ParadeUnit> unit = parade[i];
        // The fade speeds up as it goes: 0 becomes 0.011, then about 0.023, and the cap stops it
        // at 1.
        if (unit->alpha < 1) unit->alpha = std::min(1.0, (unit->alpha + 0.01) * 1.1);
        if (unit->y < ground) {
            // Gravity: after twelve frames the unit falls one scaled unit per frame.
            unit->vy += sg / 12;
            unit->y += unit->vy;
            if (unit->y >= ground) {
                unit->y = ground;
                unit->vy = 0;
                unit->setAct("landing");
            }
        }
        // Acts change only between animations. There is no branch for "fly" below, as the landing
        // step above moves it on.
        if (unit->spritePlaying()) continue;
        if (unit->act == "dying") {
            // Walking backwards, the erase shifts only units already visited, so the remaining
            // indices stay right.
            parade.erase(parade.begin() + static_cast<std::ptrdiff_t>(i));
            engine::TransitionOptions o;
            o.delay = 500;
            o.time = 500;
            std::weak_ptr<ParadeUnit> weak = unit;
            o.onComplete = [weak] {
                if (auto u = weak.lock()) transitionRemoveSelfHandler(u);
            };
            app.runtime->transitions().to(unit, {{"alpha", 0}}, o);
        } else if (unit->act == "idle" || unit->act == "landing") {
            // A draw above 0.3 picks shooting. Shooting leads back to idle, so two salvos in a row
            // have an idle between them.
            unit->setAct(app.random.next() > 0.3 ? "shooting" : "idle");
        } else if (unit->act == "shooting") {
            unit->setAct("idle");
        }
    }
}

void screenBarrack::addSwatch(const std::string& attr, int k)
{
    const double sg = app.scaleGraphics;
    auto swatch = std::make_shared<Swatch>();
    swatch->attr = attr;
    swatch->reset = k == 0;
    swatch->group = gui->add<engine::Group>();
    // k runs from -3 to 3, so the reset swatch stands in the middle with three on either side.
    swatch->group->x = app.W / 2 + k * kSwatchPitch * sg;
    swatch->group->y = app.H - (attr == "hue" ? 40 : 55) * sg;
    swatch->button = addButton(buttons, swatch->group);
    swatch->button->r = 10 * sg;
    // The button is held by the swatch and the swatch by the screen, so strong pointers in its
    // callbacks would form a cycle and keep them all alive.
    std::weak_ptr<CommanderHost> weakHost = self();
    swatch->button->disabledWhen = [weakHost] {
        auto h = weakHost.lock();
        return !h || h->windowOpen();
    };
    std::weak_ptr<Swatch> weak = swatch;
    swatch->button->act = [weakHost, weak] {
        auto h = std::static_pointer_cast<screenBarrack>(weakHost.lock());
        if (auto s = weak.lock(); h && s) h->takeSwatch(s);
    };
    swatches.push_back(swatch);
    // The value comes first, because refresh draws it and writes it into the hint.
    reroll(*swatch);
    refresh(*swatch);
}

void screenBarrack::reroll(Swatch& swatch)
{
    const bool hue = swatch.attr == "hue";
    if (swatch.reset)
        swatch.val = hue ? 0 : 1;
    else
        swatch.val = static_cast<double>(hue ? app.random.range(1, 360) : app.random.range(-20, 20));
}

// A swatch previews its own value together with the profile's other component, so it goes stale
// when the profile's colours change.
void screenBarrack::refresh(Swatch& swatch)
{
    swatch.button->hint = get_txt(app.language, swatch.attr) + " " + formatNumber(swatch.val);
    cleanGroup(*swatch.group);
    const LoginObj& p = app.login_obj;
    const bool hue = swatch.attr == "hue";
    newShaderImage(app, *swatch.group, "image/color_base.png", hue ? swatch.val : p.hue,
                   hue ? p.saturate : swatch.val, true);
}

void screenBarrack::takeSwatch(const std::shared_ptr<Swatch>& swatch)
{
    // The profile changes before anything is redrawn, because the banner and the new parade read
    // their colours from it.
    LoginObj& p = app.login_obj;
    (swatch->attr == "hue" ? p.hue : p.saturate) = swatch->val;
    saveData(app);
    showBannerFlag();
    repopulate();
    for (const auto& other : swatches) {
        // The chosen swatch keeps its value, and its picture still fits: the other component has
        // not changed.
        if (other == swatch) continue;
        reroll(*other);
        refresh(*other);
    }
}

} // namespace game
