/*
 * Builds one commander's portrait and experience lines on the end overlay, stores the gain at
 * once, and then plays it back through a frame listener. The listener waits for the fade-in,
 * counts, and either releases its share of the overlay's event_counter or passes that share to the
 * level-up mark, which gives it back when the brightening completes. The callbacks share the
 * ExperienceCount but hold the overlay weakly, and do nothing once it is gone.
 */
#include "game/battle/end/ExperienceCount.h"

#include "engine/display/Image.h"
#include "engine/display/MaskedGroup.h"
#include "engine/display/Text.h"
#include "engine/media/Effects.h"
#include "engine/runtime/Runtime.h"
#include "game/battle/end/EndOverlay.h"
#include "game/battle/screenGame.h"
#include "game/lib/NumberText.h"
#include "game/lib/ombrel.h"
#include "game/lib/ombrelHelper.h"
#include "game/lib/ombrelLang.h"
#include "game/shell/App.h"
#include "game/shell/profile/Profile.h"
#include "game/shell/rules/Progression.h"

namespace game {

namespace {

std::string progressText(double shown, double threshold)
{
    return formatNumber(shown) + "/" + formatNumber(threshold);
}

// The picture sits two levels down, as the first child of the portrait's first child. Null when
// that holder is empty or its child is not an image.
std::shared_ptr<engine::Image> portraitImage(const engine::Group& portrait)
{
    const auto holder = std::dynamic_pointer_cast<engine::Group>(portrait.child(0));
    return holder && holder->numChildren() ? std::dynamic_pointer_cast<engine::Image>(holder->child(0))
                                           : nullptr;
}

// The mark brightens the portrait, then shows the shy picture and "level up"; it releases the
// count it took over from the counting.
void startLevelUpMark(App& app, engine::Runtime& rt, EndOverlay& overlay,
                      const std::shared_ptr<ExperienceCount>& c)
{
    const std::shared_ptr<engine::Image> image = portraitImage(*c->portrait);
    if (!image) {
        // Not loaded (yet): no mark, the pages go on.
        overlay.releaseCount();
        return;
    }
    auto effect = engine::makeEffect("brightness", {{"intensity", 0}});
    image->fillEffect = effect;
    engine::TransitionOptions brighten;
    brighten.time = 200;
    // Marks follow one another: index 1 starts after 500 ms, index 2 after 1000 ms.
    brighten.delay = c->index * 500.0;
    brighten.easing = engine::easing::inQuad;
    std::weak_ptr<EndOverlay> weak = std::static_pointer_cast<EndOverlay>(overlay.shared_from_this());
    brighten.onComplete = [&app, weak, c] {
        const auto o = weak.lock();
        if (!o) return;
        // With the portrait gone there is nothing to swap, so only the counter is lowered, without
        // going through releaseCount.
        if (c->portrait->removed()) {
            --o->event_counter;
            return;
        }
        // Cleared before the shy picture is added, as clearing afterwards would take that one away
        // too.
        cleanGroup(*c->portrait);
        newImage(app, *c->portrait, "image/leaders/" + c->id + "_shy.png");
        c->progress->setText(get_txt(app.language, "level_up"));
        o->releaseCount();
    };
    rt.transitions().to([effect] { return effect->params["intensity"]; },
                        [effect](double v) { effect->params["intensity"] = v; }, 0.5, brighten,
                        overlay.shared_from_this());
}

// One frame of a count: nothing until the overlay has faded in, then a point every third frame.
// True once the count has ended.
bool stepCount(App& app, engine::Runtime& rt, EndOverlay& overlay, const std::shared_ptr<ExperienceCount>& c)
{
    if (!overlay.fadedIn()) return false;
    // The first frame after the fade counts at once, then every third: a gain of 10 moves on
    // frames 1, 4, 7 and so on up to 28, and ends there. A gain of 0 ends on the first frame.
    if (c->countedFrames++ % 3 == 0 && c->amount > 0) {
        c->amount -= 1;
        c->shown += 1;
        // From 97 of 100 with a gain of 10, the text reaches 99/100; the third point marks the
        // level-up and drops the other 7, leaving the text as it was.
        if (c->shown >= c->threshold) {
            c->levelUpDue = true;
            c->amount = 0;
        } else {
            c->progress->setText(progressText(c->shown, c->threshold));
        }
    }
    if (c->amount > 0) return false;
    if (c->levelUpDue)
        startLevelUpMark(app, rt, overlay, c);
    else
        overlay.releaseCount();
    return true;
}

} // namespace

std::shared_ptr<ExperienceCount> addExperienceCount(screenGame& b, EndOverlay& overlay, const std::string& id,
                                                    double amount, int index, double x, double y)
{
    App& app = b.app();
    engine::Runtime& rt = b.runtime();
    const double sg = app.scaleGraphics;
    auto c = std::make_shared<ExperienceCount>();
    c->id = id;
    c->amount = amount;
    c->index = index;

    // The portrait hangs 76 below the count's place; its mask is centred on that place and spans 5 x
    // 4 times the mask picture on the screen.
    auto portrait = overlay.pageGroup->add<engine::MaskedGroup>();
    portrait->x = x;
    portrait->y = y + 76 * sg;
    portrait->xScale = portrait->yScale = sg / 4;
    portrait->setMask(app.imageFiles.load(app.resourcesDir / "image/masks/rect.png"));
    // Mask properties are in the portrait's own units, so its scale is divided out: -76 * sg / (sg
    // / 4) is -304, and the two mask scales come to 20 and 16.
    portrait->setProperty("maskY", -76 * sg / portrait->yScale);
    portrait->setProperty("maskScaleX", 5 * sg / portrait->xScale);
    portrait->setProperty("maskScaleY", 4 * sg / portrait->yScale);
    newImage(app, *portrait, "image/leaders/" + id + ".png");
    c->portrait = portrait;

    const double level = static_cast<double>(login_obj_get_item_lvl(app.login_obj, "commander_" + id));
    const std::string xpCounter = "commander_xp_" + id;
    // Read before the gain is stored below, so the count starts from the old value.
    const double xp = static_cast<double>(login_obj_get_item_lvl(app.login_obj, xpCounter));
    c->threshold = xp_get_max(level);
    c->shown = xp;
    // The whole gain, also beyond the threshold; levelling up is bought on the commander card.
    login_obj_set_item_lvl(app.login_obj, xpCounter, static_cast<long long>(xp + amount));

    const auto addLine = [&](const std::string& text, double dy) {
        auto t = overlay.pageGroup->add<engine::Text>(text, app.fontMain, 16 * sg);
        t->x = x;
        t->y = y + dy;
        return t;
    };
    c->gain = addLine("+" + formatNumber(amount) + " " + get_txt(app.language, "xp"), 130 * sg);
    c->progress = addLine(progressText(xp, c->threshold), 150 * sg);

    // Raised once here and given back once, by stepCount or by the mark it starts.
    ++overlay.event_counter;
    std::weak_ptr<EndOverlay> weak = std::static_pointer_cast<EndOverlay>(overlay.shared_from_this());
    auto token = std::make_shared<engine::ListenerId>();
    *token = rt.addFrameListener([&app, &rt, weak, c, token](const engine::FrameEvent&) {
        const auto o = weak.lock();
        // stepCount returns true as soon as the count ends and the listener goes with it, so the
        // share is not released twice.
        if (!o || o->removed() || stepCount(app, rt, *o, c)) rt.removeListener(*token);
    });
    b.trackListener(*token);
    return c;
}

} // namespace game
