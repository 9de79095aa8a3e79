// The commander radio: one short message with a commander's face in the top-right corner.

#include "engine/display/MaskedGroup.h"
#include "engine/display/Rect.h"
#include "engine/display/Text.h"
#include "engine/runtime/Runtime.h"
#include "game/battle/hud/BattleHud.h"
#include "game/battle/hud/OptionButton.h"
#include "game/battle/screenGame.h"
#include "game/lib/ombrel.h"
#include "game/shell/App.h"

namespace game {

namespace {

// The parent box is 230 sg wide around its own centre, so a face at 90 sg sits 25 sg from the
// right edge, clear of the words.
void addFace(App& app, engine::Group& box, const std::string& face)
{
    const double sg = app.scaleGraphics;
    auto masked = box.add<engine::MaskedGroup>();
    masked->x = 90 * sg;
    masked->xScale = masked->yScale = sg / 7;
    masked->setMask(app.imageFiles.load(app.resourcesDir / "image/faces/rect.png"));
    masked->setProperty("maskScaleX", 5);
    masked->setProperty("maskScaleY", 5);
    newImage(app, *masked, "image/faces/" + face + ".png");
}

// The box stands at 30 sg; on a window too narrow for it beside the option row, below the row.
double radioY(const screenGame& b, double left, double halfHeight)
{
    const double sg = b.app().scaleGraphics;
    // y is the box's centre and only grows. A visible button counts when it reaches right of the
    // box's left edge and starts above its bottom edge. With sg 1, a ring ending at 40 moves y
    // from 30 to 40 + 2 + 30 = 72, so the box starts 2 below it.
    double y = 30 * sg;
    const BattleHud& hud = b.hud;
    for (const auto* item :
         {hud.option_menu_btn.get(), hud.option_zoom_btn.get(), hud.option_help_btn.get(),
          hud.option_lock_btn.get(), hud.option_sent_btn.get(), hud.option_quake_btn.get()}) {
        if (!item || !item->isVisible) continue;
        const engine::Bounds ring = item->contentBounds();
        if (ring.xMax > left && ring.yMin < y + halfHeight) y = std::max(y, ring.yMax + 2 * sg + halfHeight);
    }
    return y;
}

} // namespace

std::shared_ptr<engine::Group> commanderRadioIn(screenGame& b, const std::string& text,
                                                std::optional<std::string> face, std::optional<double> ttl)
{
    App& app = b.app();
    const double sg = app.scaleGraphics;
    // The old message goes first: radiomc holds one box, and overwriting it below would leave the
    // earlier one on the screen with no handle to it.
    radioOut(b);
    auto box = b.facemc->add<engine::Group>();
    box->x = b.runtime().width() - 115 * sg;
    box->y = radioY(b, box->x - 115 * sg, 30 * sg);
    auto back = box->add<engine::Rect>(230 * sg, 60 * sg);
    back->setFillColor(0, 0, 0);
    back->alpha = 0.4;
    addFace(app, *box, face.value_or(app.login_obj.light));
    auto words = box->add<engine::Text>(text, app.fontMain, 10 * sg);
    words->x = -25 * sg;
    words->y = -20 * sg;
    words->anchorY = 0;
    words->setWrapWidth(180 * sg);
    words->setAlign(engine::TextAlign::center);
    b.hud.radiomc = box;

    // Weak pointers, since the box's own tap listener holds this closure: a strong one would keep
    // the box alive, and the timer may fire after the battle has gone.
    std::weak_ptr<screenGame> weakBattle = std::static_pointer_cast<screenGame>(b.shared_from_this());
    std::weak_ptr<engine::Group> weakBox = box;
    // Closes this message only: a later one that replaced it stays.
    const auto closeThis = [weakBattle, weakBox] {
        auto battle = weakBattle.lock();
        auto shown = weakBox.lock();
        if (battle && shown && battle->hud.radiomc == shown) radioOut(*battle);
    };
    box->addTapListener([closeThis](const engine::TapEvent&) {
        closeThis();
        return true;
    });
    if (ttl) {
        // The transition serves as a timer: it waits ttl, runs 100 ms and then closes, so 3000
        // closes after about 3100. Without a ttl the message stays until a tap, a newer message or
        // radioOut.
        engine::TransitionOptions wait;
        wait.time = 100;
        wait.delay = *ttl;
        wait.onComplete = closeThis;
        b.runtime().transitions().to(box, {{"alpha", 1}}, wait);
    }
    return box;
}

// Does nothing when no message shows, so it may be called at any time.
void radioOut(screenGame& b)
{
    if (!b.hud.radiomc) return;
    b.hud.radiomc->removeSelf();
    b.hud.radiomc.reset();
}

} // namespace game
