/*
 * Builds one button of the spell bar and keeps its look in step with the spell's charges and
 * cooldown. addSpellBtn puts the pieces together and calls refresh, which writes the charge count
 * and, once the charges run out, fades the badge and darkens the button. The cooldown methods keep
 * the time left and its total, and drive the grey disc that is wiped over the button. Darkening
 * may come from the end of the badge's fade or from flashEmptyBadge, so flags make sure it happens
 * once.
 */
#include "game/battle/spells/SpellButton.h"

#include "engine/display/Circle.h"
#include "engine/display/Rect.h"
#include "engine/display/Text.h"
#include "engine/media/Capture.h"
#include "engine/media/Effects.h"
#include "engine/runtime/Runtime.h"
#include "game/battle/screenGame.h"
#include "game/lib/NumberText.h"
#include "game/lib/ombrel.h"
#include "game/shell/App.h"
#include "game/shell/profile/Profile.h"

namespace game {

namespace {

// Shared by cooldown and empty charges, so an icon with both reasons gets no darker than with one.
constexpr double kDimmedIcon = 0.4;

// The grey cooldown disc as a picture, so the radial wipe can take pixels off it.
std::shared_ptr<engine::Image> makeCooldownDisc(double radius)
{
    engine::Circle disc(radius);
    disc.setFillColor(0.5f, 0.5f, 0.5f);
    auto image = std::make_shared<engine::Image>(engine::captureObject(disc));
    image->fillEffect = engine::makeEffect(
        "filter.radialWipe",
        {{"centerX", 0.5}, {"centerY", 0.5}, {"smoothness", 0}, {"axisOrientation", 0}, {"progress", 1}});
    image->rotation = 90;
    // Stays hidden until a cooldown shows it; pulseCooldownRing turns it on.
    image->isVisible = false;
    return image;
}

} // namespace

std::shared_ptr<SpellButton> addSpellBtn(screenGame& battle, engine::Group& parent, double x, double y,
                                         const std::string& id)
{
    App& app = battle.app();
    const double sg = app.scaleGraphics;
    const engine::Color colour = battle.sideColourOf(battle.player_gid);
    // Must be owned by a shared pointer from the start: refresh, called at the end of this
    // function, uses shared_from_this.
    auto button = std::make_shared<SpellButton>(battle, id);
    parent.insert(button);
    button->x = x;
    button->y = y;

    auto disc = button->add<engine::Circle>(14 * sg);
    disc->fillColor = colour;
    button->disc = disc;
    button->cooldownbg = makeCooldownDisc(14 * sg);
    button->insert(button->cooldownbg);

    auto icon = newImage(app, *button, "image/ico/" + id + ".png");
    // A group without children means that no picture was made for this id. A dark circle then
    // stands in, so `body` is set either way and the methods that change its alpha need no check.
    if (icon->numChildren() > 0) {
        icon->xScale = icon->yScale = sg / 2;
        button->body = icon;
    } else {
        icon->removeSelf();
        auto stand_in = button->add<engine::Circle>(12 * sg);
        stand_in->setFillColor(0.1f, 0.1f, 0.1f);
        button->body = stand_in;
    }

    auto badge = button->add<engine::Group>();
    badge->y = 16 * sg;
    auto plate = badge->add<engine::RoundedRect>(20 * sg, 8 * sg, 4 * sg);
    plate->fillColor = colour;
    // The font's digits stand low in their line: raised a unit, they stay on the plate.
    button->badgeText = badge->add<engine::Text>("", app.fontMain, 10 * sg);
    button->badgeText->y = -1 * sg;
    button->badge = badge;
    // Comes last because it needs the badge, its text and the disc. With no charges the fade
    // begins right here.
    button->refresh();
    return button;
}

long long SpellButton::charges() const
{
    // Read from the profile at each call and not kept in the button; for "strike" the item is
    // "strike_charges".
    return login_obj_get_item_lvl(battle_->app().login_obj, id + "_charges");
}

void SpellButton::addCooldown(double ms)
{
    // An empty `cooldown` means none is running, so the total starts again from zero. During a
    // running one both values grow: with 1500 ms left of 6000, adding 2000 gives 3500 of 8000,
    // which keeps the share left meaningful.
    if (!cooldown) {
        cooldown = 0;
        cooldown_max = 0;
    }
    *cooldown += ms;
    cooldown_max += ms;
    body->alpha = kDimmedIcon;
}

void SpellButton::dim()
{
    // The colour is halved in place, so a second run would darken it again: 0.8 becomes 0.4, then
    // 0.2.
    if (dimmed_) return;
    dimmed_ = true;
    body->alpha = kDimmedIcon;
    engine::Color& c = disc->fillColor;
    c = {c.r / 2, c.g / 2, c.b / 2, c.a};
}

void SpellButton::flashEmptyBadge()
{
    const double sg = battle_->app().scaleGraphics;
    engine::Transitions& transitions = battle_->runtime().transitions();
    // The flash replaces the badge's first fade: what that fade's end does happens now.
    dim();
    // The running fade is stopped before the badge is put back, or it would go on moving the same
    // values. The badge then stands still for 400 ms and takes 600 ms to rise and vanish.
    transitions.cancelAll(badge.get());
    badge->alpha = 1;
    badge->y = 16 * sg;
    engine::TransitionOptions fade;
    fade.time = 600;
    fade.delay = 400;
    fade.easing = engine::easing::inQuad;
    transitions.to(badge, {{"y", 4 * sg}, {"alpha", 0}}, fade);
}

void SpellButton::pulseCooldownRing()
{
    engine::Transitions& transitions = battle_->runtime().transitions();
    // A pulse still running is dropped first, so each one starts at 1.3 and settles to 1 without
    // two transitions pulling at the scale.
    transitions.cancelAll(cooldownbg.get());
    cooldownbg->isVisible = true;
    cooldownbg->xScale = cooldownbg->yScale = 1.3;
    engine::TransitionOptions settle;
    settle.time = 400;
    settle.easing = engine::easing::outQuad;
    transitions.to(cooldownbg, {{"xScale", 1}, {"yScale", 1}}, settle);
}

double SpellButton::wipeProgress() const
{
    // Relies on the effect made with the disc; 0 is returned if it has no such parameter.
    const auto& params = cooldownbg->fillEffect->params;
    auto it = params.find("progress");
    return it == params.end() ? 0 : it->second;
}

void SpellButton::setWipeProgress(double progress)
{
    // Effects are cached by their parameters: a new record, not an edit of the shared one.
    auto effect = std::make_shared<engine::FillEffect>(*cooldownbg->fillEffect);
    // The other parameters come along with the copy, so the centre and smoothness of the wipe stay
    // the same.
    effect->params["progress"] = progress;
    cooldownbg->fillEffect = std::move(effect);
}

void SpellButton::refresh()
{
    const long long left = charges();
    // The number is written on every call, while the fade below runs at most once for a button.
    badgeText->setText(formatNumber(static_cast<double>(left)));
    if (left >= 1 || darkened_) return;
    // Set now and not when the fade ends, so that another refresh within those 200 ms does not
    // start a second fade.
    darkened_ = true;
    const double sg = battle_->app().scaleGraphics;
    engine::TransitionOptions fade;
    fade.time = 200;
    fade.easing = engine::easing::inQuad;
    // A weak pointer keeps the fade from holding the button alive. The callback also checks
    // removed(), as a button may still exist after it was taken off the bar.
    std::weak_ptr<SpellButton> self = std::static_pointer_cast<SpellButton>(shared_from_this());
    fade.onComplete = [self] {
        auto button = self.lock();
        if (button && !button->removed()) button->dim();
    };
    battle_->runtime().transitions().to(badge, {{"y", 4 * sg}, {"alpha", 0}}, fade);
}

} // namespace game
