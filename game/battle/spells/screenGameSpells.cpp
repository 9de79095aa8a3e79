// The spell bar: its buttons and effective values, sliding in and out, cooldowns, dragging an icon
// onto the battlefield, and the number keys.

#include "engine/runtime/Runtime.h"
#include "game/battle/play/BattleInput.h"
#include "game/battle/play/FrameLoop.h"
#include "game/battle/screenGame.h"
#include "game/battle/spells/BattleSpells.h"
#include "game/battle/spells/SpellButton.h"
#include "game/battle/spells/SpellCommand.h"
#include "game/lib/HintBar.h"
#include "game/lib/ombrelLang.h"
#include "game/shell/App.h"
#include "game/shell/rules/Progression.h"

namespace game {

// The pointer leads into `values`, so it holds only until that vector changes. It is null for an
// unknown id, and for every id before iniSpells has filled the list; callers test it.
const EffectiveSpell* BattleSpells::find(const std::string& id) const
{
    for (const EffectiveSpell& spell : values)
        if (spell.id == id) return &spell;
    return nullptr;
}

// The map keeps ownership; the raw pointer is for use within the call.
SpellButton* BattleSpells::button(const std::string& id) const
{
    auto it = buttons.find(id);
    return it == buttons.end() ? nullptr : it->second.get();
}

namespace {

// Button i (from 1) of the bar, in `spells_list` order.
template <class Each> void forEachButton(screenGame& b, Each each)
{
    int i = 0;
    for (const EffectiveSpell& spell : b.spells.values) {
        ++i;
        // A spell without a button is passed over but still uses up its number, so the buttons
        // after it keep their timing in the slides.
        if (SpellButton* button = b.spells.button(spell.id)) each(*button, i);
    }
}

void slide(screenGame& b, SpellButton& button, double y, double ms, engine::Easing easing)
{
    engine::Transitions& transitions = b.runtime().transitions();
    // A show may come while a hide is still running. Dropping the old move first leaves one
    // transition in charge of y, and the new one starts from wherever the button is now.
    transitions.cancelAll(&button);
    engine::TransitionOptions move;
    move.time = ms;
    move.easing = easing;
    transitions.to(button.shared_from_this(), {{"y", y}}, move);
}

void placeIcon(SpellButton& button, double screenX, double screenY)
{
    // The icon's x and y count from its parent, the button, so the screen point has to be
    // converted before it is stored.
    const engine::Point p = button.body->parent()->contentToLocal(screenX, screenY);
    button.body->x = p.x;
    button.body->y = p.y;
}

// A release the spell refuses (no charge left, or cooling down) says why, on the button and in
// the hint line; true when refused.
bool tellRefusal(screenGame& b, SpellButton& button)
{
    // Being empty outranks cooling down: a spell with no charges that is also cooling down flashes
    // its badge and gives the "no charges" line.
    const bool empty = button.charges() <= 0;
    if (!empty && !button.cooldown) return false;
    if (empty)
        button.flashEmptyBadge();
    else
        button.pulseCooldownRing();
    showSpellHint(b, empty ? "spell_no_charges" : "spell_cooling_down");
    return true;
}

// Touch on a button: begin takes the icon up, moves carry it, the release casts where it lies.
bool dragTouch(screenGame& b, SpellButton& button, const engine::TouchEvent& e)
{
    BattleSpells& spells = b.spells;
    // False for a touch that never took this icon up and after dropSpellDrag; its moves and
    // release are then ignored, so a dropped drag cannot cast.
    const bool mine = spells.dragged.lock().get() == &button;
    switch (e.phase) {
    case engine::TouchPhase::began:
        // Behind the end overlay the bar takes nothing.
        if (battleEnded(b)) return false;
        // dragStep places the icon from this stored point every frame, even before the first move
        // arrives; without it the icon would jump to the previous touch.
        b.input.touchX = e.x;
        b.input.touchY = e.y;
        spells.dragged = std::static_pointer_cast<SpellButton>(button.shared_from_this());
        spells.spellsmc->toFront(&button);
        b.facemc->toFront(spells.spellsmc.get());
        // The moves and the release come back to the button wherever the finger goes.
        b.runtime().setFocus(&button, e.id);
        return true;
    case engine::TouchPhase::moved:
        if (!mine) return false;
        placeIcon(button, e.x, e.y);
        // With the touch focused here the battle's own handling does not see the move.
        b.input.touchX = e.x;
        b.input.touchY = e.y;
        return false;
    default: {
        if (!mine) return false;
        // The drag ends and the icon goes back to the button's centre whether or not a cast
        // follows, so dragStep stops drawing preview marks.
        spells.dragged.reset();
        button.body->x = button.body->y = 0;
        const engine::Point at = worldPoint(b, e.x, e.y);
        // No charge is taken here. The order only carries the "charged" flag, and applySpell
        // spends the charge once the cast has found something to act on.
        if (!tellRefusal(b, button)) issueSpell(b, button.id, at.x, at.y, true);
        return true;
    }
    }
}

// The drag step of a frame: the icon under the latest touch point and the preview marks.
void dragStep(screenGame& b)
{
    const auto button = b.spells.dragged.lock();
    if (!button || button->removed()) return;
    placeIcon(*button, b.input.touchX, b.input.touchY);
    // Counts frames of dragging; trySpell draws its marks only when the count is a multiple of
    // kSpellPreviewEveryFrames, so they do not pile up each frame.
    b.spells.spellsTurn += 1;
    const engine::Point at = worldPoint(b, b.input.touchX, b.input.touchY);
    trySpell(b, at.x, at.y, b.player_gid, button->id);
}

void makeButton(screenGame& b, const std::string& id, double x, double y)
{
    auto button = addSpellBtn(b, *b.spells.spellsmc, x, y, id);
    // The button holds this listener, so a strong pointer to the button inside it would keep the
    // button alive for good. Both pointers are locked per event, and a dead battle takes no touch.
    std::weak_ptr<screenGame> weakBattle = std::static_pointer_cast<screenGame>(b.shared_from_this());
    std::weak_ptr<SpellButton> weakButton = button;
    button->addTouchListener([weakBattle, weakButton](const engine::TouchEvent& e) {
        auto battle = weakBattle.lock();
        auto self = weakButton.lock();
        return battle && self && !battle->dead && dragTouch(*battle, *self, e);
    });
    b.spells.buttons[id] = button;
}

} // namespace

void showSpellHint(screenGame& b, const std::string& key)
{
    App& app = b.app();
    if (!app.hints) return;
    app.hints->addHint(get_txt(app.language, key), "spell");
    engine::Timers& timers = b.runtime().timers();
    // Without this the timer of an earlier hint would still fire and take the new hint away too
    // soon, since both use the name "spell".
    timers.cancel(b.spells.hintTimer);
    b.spells.hintTimer = timers.start(
        kSpellHintMs, [&app] { app.hints->removeHint("spell"); }, 1, b.shared_from_this());
}

// Ends a drag without casting.
void dropSpellDrag(screenGame& b)
{
    if (const auto button = b.spells.dragged.lock()) button->body->x = button->body->y = 0;
    b.spells.dragged.reset();
}

void addSpells(screenGame& b)
{
    // Has to run before iniSpells, which does nothing while this layer is missing.
    b.spells.spellsmc = b.facemc->add<engine::Group>();
    b.spells.spellsmc->isVisible = !b.editor;
}

void iniSpells(screenGame& b)
{
    BattleSpells& spells = b.spells;
    // A second call returns here because `values` is filled by the first, so buttons and the frame
    // listener are not doubled.
    if (!spells.values.empty() || !spells.spellsmc) return;
    const App& app = b.app();
    const double sg = app.scaleGraphics;
    const double H = b.runtime().height();
    int i = 0;
    for (const Spell& row : app.rules.spells_list) {
        ++i;
        // Buttons start below the screen, 35 scaled units apart. At a scale of 2 the third stands
        // at x = 40 + 140 = 180 and y = H + 200, and showSpells then brings it up to H - 44.
        makeButton(b, row.utype, 20 * sg + (i - 1) * 35 * sg, H + 100 * sg);
        // The range, power and target count are read once, here; casts use these stored values for
        // the rest of the battle.
        spells.values.push_back({row.utype, get_spell_attr(app, row.utype, "range"),
                                 get_spell_attr(app, row.utype, "power"),
                                 get_spell_attr(app, row.utype, "targets")});
    }
    std::weak_ptr<screenGame> weak = std::static_pointer_cast<screenGame>(b.shared_from_this());
    b.trackListener(b.runtime().addFrameListener([weak](const engine::FrameEvent&) {
        if (auto battle = weak.lock(); battle && !battle->dead) dragStep(*battle);
    }));
    showSpells(b);
}

void showSpells(screenGame& b)
{
    b.spells.shown = true;
    const double sg = b.app().scaleGraphics, H = b.runtime().height();
    forEachButton(b, [&](SpellButton& button, int i) {
        // All start together but the later ones take longer: 300 ms for the first button, 700 for
        // the fifth, so the bar rises from left to right.
        slide(b, button, H - 22 * sg, 200 + i * 100, engine::easing::outQuad);
    });
}

void hideSpells(screenGame& b)
{
    b.spells.shown = false;
    const double sg = b.app().scaleGraphics, H = b.runtime().height();
    // 300 ms plus 100 ms for each button to the right.
    forEachButton(b, [&](SpellButton& button, int i) {
        // The 5 is the number of the last of five buttons: the fifth needs 300 ms and the first
        // 700, so the right end is gone first.
        slide(b, button, H + 60 * sg, 300 + (5 - i) * 100, engine::easing::inQuad);
    });
}

// Slides the bar to the height that fits the present screen and scale, keeping it shown or hidden
// as it was. Only y is renewed; x stays as iniSpells set it.
void replaceSpells(screenGame& b)
{
    if (b.spells.shown)
        showSpells(b);
    else
        hideSpells(b);
}

void turnSpells(screenGame& b, double dt)
{
    forEachButton(b, [dt](SpellButton& button, int) {
        if (!button.cooldown) return;
        button.cooldownbg->isVisible = true;
        *button.cooldown -= dt;
        if (*button.cooldown > 0) {
            // With 1500 ms left of 6000 the wipe stands at 1 - 0.25 = 0.75.
            button.setWipeProgress(1 - *button.cooldown / button.cooldown_max);
            return;
        }
        // An absent cooldown is what marks the spell as ready, so a value at or below zero is
        // cleared and not kept.
        button.cooldown.reset();
        button.cooldownbg->isVisible = false;
        // A spell without charges keeps its icon as it is, even though its cooldown is over.
        if (button.charges() > 0) button.body->alpha = 1;
    });
}

// `slot` counts from 0 in the order of the bar. The cast is issued as not charged, so applySpell
// neither spends a charge nor starts cooldowns for it, and a running cooldown does not hold it
// back.
void castSpellByKey(screenGame& b, int slot, double x, double y)
{
    const std::vector<EffectiveSpell>& values = b.spells.values;
    if (slot < 0 || slot >= static_cast<int>(values.size())) return;
    issueSpell(b, values[static_cast<std::size_t>(slot)].id, x, y, false);
}

// Apart from addSpells, which is handed its battle, the hooks refer to `b` directly and must not
// be called once it is gone.
void installSpellHooks(screenGame& b)
{
    BattleHooks& hooks = b.hooks;
    hooks.addSpells = [](screenGame& battle) { addSpells(battle); };
    hooks.iniSpells = [&b] { iniSpells(b); };
    hooks.turnSpells = [&b](double dt) { turnSpells(b, dt); };
    hooks.castSpell = [&b](int slot, double x, double y) { castSpellByKey(b, slot, x, y); };
}

} // namespace game
