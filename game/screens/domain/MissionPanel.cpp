/*
 * Builds the mission panel and drives it through a chain of timed stages. open slides it in and
 * calls arrive, which spreads the brackets and grows the backing; grown then brings out the
 * buttons and the picture, and close folds everything back. Each stage starts from the completion
 * of the one before and goes on only while onScreen is still true, so a close in between ends the
 * chain. The buttons act on map_name, which is set when the picture is shown, and attackMission
 * handles the payment before a story or battle starts.
 */
#include "game/screens/domain/MissionPanel.h"

#include "engine/runtime/Runtime.h"
#include "game/lib/NumberText.h"
#include "game/lib/ombrel.h"
#include "game/lib/ombrelArt.h"
#include "game/lib/ombrelHelper.h"
#include "game/lib/ombrelLang.h"
#include "game/screens/MissionStart.h"
#include "game/screens/domain/MissionPoint.h"
#include "game/screens/domain/screenDomain.h"
#include "game/shell/App.h"
#include "game/shell/director/Navigation.h"
#include "game/shell/profile/Profile.h"

#include <algorithm>

namespace game {

namespace {

constexpr double kWorldW = 2048, kWorldH = 1024;

// The object must already be owned by a shared_ptr, since shared_from_this throws otherwise, and
// it must really be a T because the cast is unchecked.
template <class T> std::weak_ptr<T> weakOf(T& object)
{
    return std::static_pointer_cast<T>(object.shared_from_this());
}

// Moves the object's properties in `ms`, quadratic ease-out, after `delay`.
void ease(App& app, const std::shared_ptr<engine::DisplayObject>& object,
          const std::vector<std::pair<std::string, double>>& targets, double ms,
          std::function<void()> done = {}, double delay = 0)
{
    // Lets callers pass brackets that were not created; `done` is not called in that case.
    if (!object) return;
    engine::TransitionOptions o;
    o.time = ms;
    o.delay = delay;
    o.easing = engine::easing::outQuad;
    o.onComplete = std::move(done);
    app.runtime->transitions().to(object, targets, o);
}

bool storySeen(const App& app, const std::string& map)
{
    return login_obj_get_item_lvl(app.login_obj, "story_" + map) > 0;
}

// Needs panel.w to be set, as the bar's width and height on the panel derive from it. The amounts
// are formatted once here, so a later change of the screen's loot or exp does not reach the line.
void addLootLine(App& app, MissionPanel& panel, const ScreenDomain& screen)
{
    const double sg = app.scaleGraphics;
    panel.lootmc = panel.add<engine::Group>();
    panel.lootmc->y = kWorldH * panel.w / 2200 / 2 - 8 * sg;
    // Taller than the font size and the line raised a little: the font's glyphs stand low in
    // their line box, and descenders would hang below a bar of the font's size.
    auto bar = panel.lootmc->add<engine::Rect>(kWorldW * panel.w / 2200, 20 * sg);
    bar->setFillColor(0, 0, 0, 0.5f);
    const Language& l = app.language;
    const std::string text = get_txt(l, "loot") + ": " + formatNumber(screen.loot) + " " +
                             get_txt(l, "gold") + ", " + formatNumber(screen.exp) + " " + get_txt(l, "exp");
    panel.lootmc->add<engine::Text>(text, app.fontMain, 16 * sg)->y = -2 * sg;
    panel.lootmc->alpha = 0;
}

void addBrackets(App& app, MissionPanel& panel)
{
    const double sg = app.scaleGraphics;
    panel.bracketRight = addGfxByID(app, panel, 10 * sg, 0, "select_half", sg);
    panel.bracketLeft = addGfxByID(app, panel, -10 * sg, 0, "select_half", sg);
    if (panel.bracketRight) panel.bracketRight->xScale = 1;
    if (panel.bracketLeft) panel.bracketLeft->xScale = -1;
}

// The button starts invisible at the panel's centre, and grown moves it out. It goes into the
// screen's button list as well, so its state is decided by disabledWhen rather than by alpha: it
// is disabled when the panel is gone, is off screen, or `shown` says no. The panel is held weakly
// because it owns the button, and a strong capture would close an ownership cycle.
std::shared_ptr<TextButton> addPanelButton(App& app, MissionPanel& panel, const std::string& label,
                                           std::function<void()> action, ButtonList& buttons,
                                           std::function<bool()> shown)
{
    auto button = addBtn(app, panel, 0, 0, label, std::move(action), &buttons);
    button->alpha = 0;
    std::weak_ptr<MissionPanel> weakPanel = weakOf(panel);
    button->button->disabledWhen = [weakPanel, shown = std::move(shown)] {
        auto p = weakPanel.lock();
        return !p || !p->onScreen || !shown();
    };
    return button;
}

} // namespace

void attackMission(App& app, const ScreenDomain& screen, const std::string& map)
{
    // Everything that can refuse the attack runs before the energy is taken, so a refusal costs
    // nothing. Keep any new check above the payment.
    if (!mayPay(app, screen) || refusedForMissingMap(app, map)) return;
    const bool story = !storySeen(app, map);
    // Only the story route has this check; a mission whose story counter is above 0 goes straight
    // to the battle.
    if (story && refusedForHeavyCommander(app, map)) return;
    if (!login_remove_resource(app, "energy", kAttackEnergy)) return;
    if (story)
        storyThenBattle(app, map);
    else
        show_game(app, map);
}

std::shared_ptr<MissionPanel> addMissionPanel(App& app, ScreenDomain& screen)
{
    const double sg = app.scaleGraphics;
    auto panel = std::make_shared<MissionPanel>(app, weakOf(screen));
    screen.frontLayer->insert(panel);
    const double w0 = std::min(app.W, 490 * sg);
    const double h0 = std::min(260 * sg, app.H - 110 * sg);
    // The tighter limit decides. With sg = 1 and a window of at least 490 x 370, q = min(490 /
    // 2048, 260 / 1024) = 0.239, so the picture is 490 x 245 and the panel, with its margins, has
    // w = 510 and h = 255.
    panel->q = std::min(w0 / kWorldW, h0 / kWorldH);
    panel->w = kWorldW * panel->q + 20 * sg;
    panel->h = kWorldH * panel->q + 10 * sg;
    panel->x = app.W / 2;
    // The centre waits half a screen above the top edge; close sends the panel back to the same
    // place.
    panel->y = -app.H / 2;

    panel->backing = panel->add<engine::Rect>(panel->w - 10 * sg, panel->h - 10 * sg);
    panel->backing->setFillColor(0, 0, 0, 0.6f);
    panel->backing->xScale = sg / 100;
    panel->backing->yScale = sg / 10;
    addBrackets(app, *panel);
    addLootLine(app, *panel, screen);

    std::weak_ptr<MissionPanel> weakPanel = panel;
    std::weak_ptr<ScreenDomain> weakScreen = weakOf(screen);
    // Despite its name this is not constant: it follows buttonsShown, which grown sets and close
    // clears.
    const auto always = [weakPanel] {
        auto p = weakPanel.lock();
        return p && p->buttonsShown;
    };
    panel->btn1 = addPanelButton(
        app, *panel, "attack",
        [&app, weakPanel, weakScreen] {
            auto p = weakPanel.lock();
            auto s = weakScreen.lock();
            if (p && s) attackMission(app, *s, p->map_name);
        },
        screen.buttons, always);
    panel->btn2 = addPanelButton(
        app, *panel, "close",
        [weakPanel] {
            if (auto p = weakPanel.lock()) p->close();
        },
        screen.buttons, always);
    panel->btn3 = addPanelButton(
        app, *panel, "intro",
        [&app, weakPanel] {
            auto p = weakPanel.lock();
            if (p) show_story(app, p->map_name, [&app] { show_domain(app); });
        },
        screen.buttons,
        [weakPanel] {
            auto p = weakPanel.lock();
            return p && p->buttonsShown && p->introShown;
        });
    return panel;
}

// Covers the panel and its lasting parts but not bgmc. A picture on its way out therefore keeps
// its transitions and still removes itself when the panel is reopened early.
void MissionPanel::stopMoving()
{
    engine::Transitions& transitions = app_.runtime->transitions();
    for (engine::DisplayObject* part : std::initializer_list<engine::DisplayObject*>{
             this, backing.get(), bracketRight.get(), bracketLeft.get(), lootmc.get(), btn1.get(), btn2.get(),
             btn3.get()})
        if (part) transitions.cancelAll(part);
}

// The points fade while the panel stands over the picture, so that none peeks out from under it
// (they take no clicks then anyway).
void MissionPanel::showPoints(bool shown)
{
    auto screen = screen_.lock();
    if (!screen || !screen->pointsGroup) return;
    // Drops a fade still running the other way, so that two transitions do not pull at the same
    // alpha.
    app_.runtime->transitions().cancelAll(screen->pointsGroup.get());
    ease(app_, screen->pointsGroup, {{"alpha", shown ? 1.0 : 0.0}}, 300);
}

void MissionPanel::open(const MissionPoint& point)
{
    // A panel still closing turns round: its pending moves are dropped and it opens afresh.
    stopMoving();
    onScreen = true;
    showPoints(false);
    // Copied because the callback runs 300 ms later, when the point behind the reference may no
    // longer exist.
    const std::string map = point.map_name;
    std::weak_ptr<MissionPanel> weak = weakOf(*this);
    ease(app_, shared_from_this(), {{"y", app_.H / 2 - 30 * app_.scaleGraphics}}, 300, [weak, map] {
        if (auto p = weak.lock(); p && p->onScreen) p->arrive(map);
    });
}

void MissionPanel::arrive(const std::string& map)
{
    // Already spread, so only the picture changes; the brackets, backing and buttons stay as they
    // are.
    if (spread) {
        showMissionPicture(map);
        return;
    }
    spread = true;
    const double sg = app_.scaleGraphics;
    for (const auto& [bracket, x] : {std::pair{bracketRight, w / 2}, std::pair{bracketLeft, -w / 2}}) {
        if (!bracket) continue;
        // The bracket is held on this frame while it slides and plays on only once it is in place.
        bracket->setFrame(2);
        bracket->pause();
        std::weak_ptr<engine::Sprite> weakBracket = bracket;
        ease(app_, bracket, {{"x", x}}, 300, [weakBracket] {
            if (auto b = weakBracket.lock()) b->play();
        });
    }
    // Starts the growth from a sliver even if an interrupted close left the backing at some width
    // in between.
    backing->xScale = sg / 100;
    std::weak_ptr<MissionPanel> weak = weakOf(*this);
    ease(app_, backing, {{"xScale", 1}, {"yScale", 1}}, 400, [weak, map] {
        if (auto p = weak.lock(); p && p->onScreen) p->grown(map);
    });
}

void MissionPanel::grown(const std::string& map)
{
    const double sg = app_.scaleGraphics;
    const double below = h / 2 + 10 * sg;
    // Set before the buttons have finished moving, so they take clicks while still sliding out,
    // about 700 ms after open (300 for the slide, 400 for the backing).
    buttonsShown = true;
    ease(app_, lootmc, {{"alpha", 1}}, 300);
    ease(app_, btn1, {{"y", below}, {"alpha", 1}}, 400);
    introShown = storySeen(app_, map);
    // Close takes the last row in use. With sg = 1 and h = 255, attack is at 137.5, intro at 159.5
    // and close at 181.5; without intro, close moves up to 159.5 and btn3 stays invisible and
    // disabled.
    if (introShown) {
        ease(app_, btn3, {{"y", below + 22 * sg}, {"alpha", 1}}, 500);
        ease(app_, btn2, {{"y", below + 44 * sg}, {"alpha", 1}}, 600);
    } else {
        ease(app_, btn2, {{"y", below + 22 * sg}, {"alpha", 1}}, 600);
    }
    showMissionPicture(map);
}

void MissionPanel::showMissionPicture(const std::string& map)
{
    if (bgmc) bgmc->removeSelf();
    // From here on attack and intro refer to this mission, since their callbacks read map_name at
    // the click.
    map_name = map;
    bgmc = std::make_shared<engine::Group>();
    insert(1, bgmc); // above the backing, below the brackets and the buttons
    bgmc->xScale = bgmc->yScale = q;
    for (const std::string& path : {"maps/" + map + ".png", "maps/" + map + "_front.png"})
        transitionGroupBlink(*app_.runtime, newImage(app_, *bgmc, path));
    lootmc->DisplayObject::toFront();
    for (const auto& button : {btn1, btn2, btn3}) button->DisplayObject::toFront();
}

void MissionPanel::hideMissionPicture()
{
    if (!bgmc) return;
    const double sg = app_.scaleGraphics;
    for (const auto& part : bgmc->children()) {
        transitionBlink(*app_.runtime, part);
        std::weak_ptr<engine::DisplayObject> weakPart = part;
        // The 50 ms delay lets the blink start before the fade. Each part leaves its group in a
        // completion callback, not while this loop walks the children.
        ease(
            app_, part, {{"alpha", 0}}, 100,
            [weakPart] {
                if (auto p = weakPart.lock()) p->removeSelf();
            },
            50);
    }
    std::weak_ptr<engine::Group> weakPicture = bgmc;
    ease(app_, bgmc, {{"xScale", sg / 100}}, 400, [weakPicture] {
        if (auto p = weakPicture.lock()) p->removeSelf();
    });
    // Forgets the picture at once while the panel still holds it as a child. A quick reopening
    // then makes a new group and leaves this one to finish shrinking and remove itself.
    bgmc.reset();
}

void MissionPanel::close()
{
    // Has to come first: called after the eases below, it would cancel the closing moves as well.
    stopMoving();
    // Makes pending open, arrive and grown callbacks do nothing, and lets the mission points take
    // clicks again before the panel has left.
    onScreen = false;
    showPoints(true);
    spread = false;
    buttonsShown = introShown = false;
    const double sg = app_.scaleGraphics;
    hideMissionPicture();
    ease(app_, backing, {{"xScale", sg / 100}, {"yScale", sg / 6}}, 400);
    ease(app_, bracketRight, {{"x", 10 * sg}}, 400);
    ease(app_, bracketLeft, {{"x", -10 * sg}}, 400);
    ease(app_, lootmc, {{"alpha", 0}}, 200);
    ease(app_, btn1, {{"y", 0}, {"alpha", 0}}, 300);
    ease(app_, btn3, {{"y", 0}, {"alpha", 0}}, 400);
    ease(app_, btn2, {{"y", 0}, {"alpha", 0}}, 500);
    // Waits 400 ms while the parts fold, then lifts the panel for another 400, so it is out of
    // sight after about 800 ms.
    ease(app_, shared_from_this(), {{"y", -app_.H / 2}}, 400, {}, 400);
}

} // namespace game
