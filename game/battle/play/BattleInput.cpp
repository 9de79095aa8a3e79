/*
 * Turns touches, mouse moves and keys into selection, scrolling, commands and spell casts, with
 * the gesture state shared through b.input. A touch that begins on an own hive selects it, moves
 * add further own hives and rebuild the marker and road preview, and the release issues a send for
 * the squads at selected hives before stopWorldTouch clears the gesture. sentUnit works at the
 * other end: it splits a squad and gives it a path once the send command is applied. Listeners
 * deliver the events, while the frame loop drives turnPreview and turnKeyboardScroll.
 */
#include "game/battle/play/BattleInput.h"

#include "engine/Log.h"
#include "engine/display/Sprite.h"
#include "engine/runtime/Events.h"
#include "engine/runtime/Runtime.h"
#include "game/battle/gfx/BattleLooks.h"
#include "game/battle/hives/Hive.h"
#include "game/battle/hud/BattleHud.h"
#include "game/battle/play/BattleCommands.h"
#include "game/battle/play/FrameLoop.h"
#include "game/battle/play/SendCommand.h"
#include "game/battle/screenGame.h"
#include "game/battle/squads/Squad.h"
#include "game/lib/ombrelArt.h"
#include "game/shell/App.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace game {

namespace {

constexpr double kDoubleTouchMs = 500;
constexpr double kPreviewStepMs = 45;
constexpr double kScrollStep = 12;

} // namespace

// ---- Sending ----

SendAmount localSendAmount(const App& app)
{
    return {app.login_obj.option_sent, app.login_obj.option_lock};
}

// Splits the squad at its hive, then routes the part that goes. The squad object itself travels;
// what stays behind becomes a new squad.
std::optional<bool> sentUnit(screenGame& b, Squad& s, BattleNode& target, std::optional<SendAmount> amount)
{
    // A dead squad (absorbed, replaced by an upgrade) has no amount left to split or send.
    if (s.dead || s.hive.get() == &target) return false;
    const auto [full, lock] = amount.value_or(localSendAmount(b.app()));
    double kept = 0;
    // The lock needs 10 in the squad for a full send and 15 for a half one, so a half send has at
    // least 5 to move.
    if (lock) {
        if (s.nano < CONST_SENT_LOCK_AMOUNT + (full ? 0 : CONST_SENT_MIN_AMOUNT)) return false;
        kept = CONST_SENT_LOCK_AMOUNT;
    }
    // An odd half rounds up for the part that leaves: of 7, 4 go and 3 stay; a single one goes
    // whole.
    double sent = full ? s.nano : std::ceil(s.nano / 2);
    double rest = s.nano - sent;
    // Under the lock a rest below 20 is reset to exactly 10: of 16, the half split 8/8 becomes 6
    // sent and 10 kept. Without the lock kept is 0 and the split stands.
    if (rest - kept < kept) {
        rest = kept;
        sent = s.nano - kept;
    }
    // A locked full send from a squad of exactly 10 ends here, with nothing above the kept amount.
    if (sent < 1) return false;
    // A squad that stands nowhere has no road to take and no hive to leave the rest at.
    if (!s.hive) return std::nullopt;
    // A strong reference until the return, so s stays valid even if a call below releases another
    // owner.
    const std::shared_ptr<Squad> hold = s.shared_from_this();
    if (rest > 0) {
        b.addUnit(s.hive, s.utype, rest, s.gid);
        s.nano -= rest;
        s.refresh();
        b.updateLimits();
    }
    const Hive* on = screenGame::asHive(s.hive.get());
    // A light squad on an air hive takes off straight to the target: its path is that one node and
    // no road is searched.
    if (s.itype == "light" && on && on->htype == "air") {
        s.setAct("takeoff");
        s.path = {{target._id, nullptr}};
        s.setTar(b.nodePtr(target));
        s.setDirByTar();
        return true;
    }
    // The road starts with the squad's own hive, so fewer than two ids means there is nowhere to
    // go. For A, B, C the path becomes B, C and the first target is B.
    const CPathFindGrafPath road = b.pathGraf.findPath(s.hive->_id, target._id);
    if (road.ids.size() < 2) return std::nullopt;
    s.path.clear();
    for (std::size_t i = 1; i < road.ids.size(); ++i) s.path.push_back({road.ids[i], nullptr});
    BattleNode* first = b.node(s.path.front().id);
    if (!first) return std::nullopt;
    s.setTar(b.nodePtr(*first));
    // Only an idle squad is set moving and turned here; one in another act keeps it and just has
    // its new path and target.
    if (s.act == "idle") {
        s.setAct("moving");
        s.setDirByTar();
    }
    return true;
}

// Issues commands rather than moving squads directly. The target is held and the node list copied,
// so neither depends on b.nodes staying unchanged during the loop.
void sentAllSelected(screenGame& b, BattleNode& target)
{
    const std::shared_ptr<BattleNode> hold = b.nodePtr(target);
    for (const auto& n : std::vector<std::shared_ptr<BattleNode>>(b.nodes)) {
        const Hive* hive = screenGame::asHive(n.get());
        if (!hive || !hive->selected) continue;
        for (Squad* s : b.getUnitsByHive(n.get())) issueSend(b, *s, target);
    }
}

// ---- Road preview ----

void clearDirections(screenGame& b)
{
    for (const PreviewSegment& seg : b.input.segments)
        if (seg.group) seg.group->removeSelf();
    b.input.segments.clear();
}

namespace {

void placeAt(engine::DisplayObject& dot, const PreviewSegment& seg, double fraction)
{
    dot.x = seg.x + seg.dx * fraction;
    dot.y = seg.y + seg.dy * fraction;
}

// Draws a stretch of road once, even when several selected hives share it or cross it in opposite
// directions: the name is compared both ways round.
void drawSegment(screenGame& b, const BattleNode& from, const BattleNode& to)
{
    const std::string name = from._id + "_" + to._id;
    for (const PreviewSegment& seg : b.input.segments)
        if (seg.name == name || seg.reverse == name) return;
    PreviewSegment seg;
    seg.name = name;
    seg.reverse = to._id + "_" + from._id;
    seg.x = from.x;
    seg.y = from.y;
    seg.dx = to.x - from.x;
    seg.dy = to.y - from.y;
    seg.group = b.previewLayer->add<engine::Group>();
    // Eleven small dots at fractions 0 to 1, both ends included.
    for (int i = 0; i <= 10; ++i) {
        auto dot = makePicture(b.app(), "image/line_1.png");
        placeAt(*dot, seg, i / 10.0);
        seg.group->insert(dot);
    }
    seg.bigDot = makePicture(b.app(), "image/line_2.png");
    // The big dot joins at the current step, so a new segment runs in time with those already
    // drawn.
    placeAt(*seg.bigDot, seg, b.input._bi / 10.0);
    seg.group->insert(seg.bigDot);
    b.input.segments.push_back(std::move(seg));
}

} // namespace

void showDirections(screenGame& b, BattleNode& target)
{
    clearDirections(b);
    for (const auto& n : std::vector<std::shared_ptr<BattleNode>>(b.nodes)) {
        const Hive* hive = screenGame::asHive(n.get());
        if (!hive || !hive->selected || n.get() == &target) continue;
        const CPathFindGrafPath road = b.pathGraf.findPath(n->_id, target._id);
        for (std::size_t i = 0; i + 1 < road.ids.size(); ++i) {
            const BattleNode* from = b.node(road.ids[i]);
            const BattleNode* to = b.node(road.ids[i + 1]);
            if (from && to) drawSegment(b, *from, *to);
        }
    }
}

// Drops finished sending markers, then moves the big dots. The clock restarts from 0 at 45 ms or
// more, and _bi runs 0 to 10 before wrapping, so one run along a segment takes at least 495 ms.
void turnPreview(screenGame& b, double dt)
{
    BattleInput& in = b.input;
    std::erase_if(in.sending, [](const std::shared_ptr<engine::Sprite>& marker) {
        if (marker->isPlaying() && !marker->removed()) return false;
        marker->removeSelf();
        return true;
    });
    in._time += dt;
    if (in._time < kPreviewStepMs) return;
    in._time = 0;
    in._bi = in._bi >= 10 ? 0 : in._bi + 1;
    for (const PreviewSegment& seg : in.segments)
        if (seg.bigDot) placeAt(*seg.bigDot, seg, in._bi / 10.0);
}

// ---- Touch ----

engine::Point worldPoint(const screenGame& b, double sx, double sy)
{
    const double scale = b.gamemc->xScale != 0 ? b.gamemc->xScale : 1;
    return {(sx - b.gamemc->x) / scale, (sy - b.gamemc->y) / scale};
}

namespace {

// hasMarker and tar are set even if no picture comes back, so the gesture still has its target;
// hence the null checks on in.marker elsewhere.
void newMarker(screenGame& b, Hive& hive)
{
    BattleInput& in = b.input;
    in.hasMarker = true;
    in.tar = b.nodePtr(hive);
    in.marker = addGfxByID(b.app(), *b.markersLayer, hive.x, hive.y - 60, "attack_over");
    if (in.marker && hive.gid == b.player_gid) in.marker->pause();
}

// Hands the marker to the effect layer instead of removing it, with a callback telling whether it
// still plays. tar is locked first because its side decides whether "attack_off" is shown.
void dropMarker(screenGame& b)
{
    BattleInput& in = b.input;
    const auto tar = in.tar.lock();
    if (in.marker) {
        if (tar && tar->gid != b.player_gid && in.marker->setSequence("attack_off")) in.marker->play();
        const std::shared_ptr<engine::Sprite> marker = in.marker;
        EffectLife life;
        life.playing = [marker] { return marker->isPlaying(); };
        b.gfxmc->insert(marker, life);
    }
    in.marker.reset();
    in.tar.reset();
    in.hasMarker = false;
}

// Searches 60 units below the finger, matching the marker drawn 60 above its hive: a finger at the
// marker's position finds that hive.
Hive* hiveUnderFinger(screenGame& b, double sx, double sy, bool ownOnly)
{
    const engine::Point p = worldPoint(b, sx, sy);
    // Any side passes the filter (gid == -1) == false.
    return ownOnly ? b.getNearestHiveRect(p.x, p.y + 60, b.player_gid, true)
                   : b.getNearestHiveRect(p.x, p.y + 60, -1, false);
}

void touchBegan(screenGame& b, const engine::TouchEvent& e)
{
    BattleInput& in = b.input;
    Hive* hive = hiveUnderFinger(b, e.x, e.y, true);
    if (!hive) {
        in.mode = BattleInput::Mode::scroll;
        in.lastX = e.x;
        in.lastY = e.y;
        return;
    }
    const double now = b.runtime().systemTimer();
    // The time is kept per hive, so touching two different hives quickly is no double touch. Mode
    // none makes the rest of this gesture neither select nor scroll.
    if (hive->touchTime && now - *hive->touchTime < kDoubleTouchMs) {
        issueCommand(b, "upgrade", hive->_id);
        in.mode = BattleInput::Mode::none;
        return;
    }
    hive->touchTime = now;
    hive->selectOn();
    in.mode = BattleInput::Mode::select;
    if (in.hasMarker) dropMarker(b);
    newMarker(b, *hive);
}

// Scrolls by the distance since the last event, or extends the selection and moves the marker to
// the hive now under the finger.
void touchMoved(screenGame& b, const engine::TouchEvent& e)
{
    BattleInput& in = b.input;
    if (in.mode == BattleInput::Mode::scroll) {
        b.gamemc->x += e.x - in.lastX;
        b.gamemc->y += e.y - in.lastY;
        fitScreen(b);
        in.lastX = e.x;
        in.lastY = e.y;
        return;
    }
    if (in.mode != BattleInput::Mode::select) return;
    Hive* hive = hiveUnderFinger(b, e.x, e.y, false);
    if (hive && hive->gid == b.player_gid) hive->selectOn();
    if (in.hasMarker) {
        // Still over the same hive: leaving here spares rebuilding the marker and preview on every
        // small move.
        if (in.tar.lock().get() == hive) return;
        dropMarker(b);
    }
    if (!hive) return;
    newMarker(b, *hive);
    if (in.marker && hive->gid != b.player_gid) in.marker->play();
    showDirections(b, *hive);
}

// Sending must come before stopWorldTouch, which clears the selection. After a plain tap the
// target is the touched hive itself, and issueSend skips the squads standing there.
void touchEnded(screenGame& b)
{
    BattleInput& in = b.input;
    if (in.mode == BattleInput::Mode::select && in.hasMarker) {
        if (const auto tar = in.tar.lock()) sentAllSelected(b, *tar);
        if (in.marker && in.marker->setSequence("attack_sending")) {
            in.marker->play();
            // Moving the marker out leaves in.marker null, so stopWorldTouch doesn't remove it;
            // turnPreview does once its animation ends.
            in.sending.push_back(std::exchange(in.marker, nullptr));
        }
    }
    stopWorldTouch(b);
}

} // namespace

bool worldTouch(screenGame& b, const engine::TouchEvent& e)
{
    b.input.touchX = e.x;
    b.input.touchY = e.y;
    // An ended battle takes no more touches on the world: nothing is selected, sent or scrolled.
    if (b.dead || !b.loaded() || battleEnded(b)) return false;
    // The editor's gestures come before the game's.
    if (b.editor && !(b.pause && e.phase == engine::TouchPhase::began) && editorTouch(b, e)) return true;
    switch (e.phase) {
    case engine::TouchPhase::began:
        // Online the pause menu leaves the battle running, but the world under it takes nothing.
        if (!b.pause && !b.hud.pause_dark) touchBegan(b, e);
        break;
    // Moves and releases pass even during a pause; only new touches are held back above.
    case engine::TouchPhase::moved:
        touchMoved(b, e);
        break;
    default:
        touchEnded(b);
        break;
    }
    return true;
}

void stopWorldTouch(screenGame& b)
{
    BattleInput& in = b.input;
    if (in.marker) in.marker->removeSelf();
    for (const auto& n : std::vector<std::shared_ptr<BattleNode>>(b.nodes))
        if (Hive* hive = screenGame::asHive(n.get())) hive->selectOff();
    clearDirections(b);
    in.mode = BattleInput::Mode::none;
    in.marker.reset();
    in.tar.reset();
    in.hasMarker = false;
}

// ---- Keys and mouse ----

void turnKeyboardScroll(screenGame& b)
{
    const auto down = [&b](const char* k1, const char* k2) {
        const auto held = [&b](const char* k) {
            auto it = b.keys.find(k);
            return it != b.keys.end() && it->second;
        };
        return held(k1) || held(k2);
    };
    // The offsets move the world layer, opposite to the view: "d" shifts it 12 left to show more
    // on the right. Keys of both axes add up to a diagonal.
    const struct
    {
        const char *k1, *k2;
        double dx, dy;
    } moves[] = {{"d", "right", -kScrollStep, 0},
                 {"a", "left", kScrollStep, 0},
                 {"w", "up", 0, kScrollStep},
                 {"s", "down", 0, -kScrollStep}};
    for (const auto& m : moves) {
        if (!down(m.k1, m.k2)) continue;
        b.gamemc->x += m.dx;
        b.gamemc->y += m.dy;
        fitScreen(b);
    }
}

namespace {

void onKey(screenGame& b, const engine::KeyEvent& e)
{
    if (b.editor && editorTitleKey(b, e)) return;
    // The count check keeps operator[] from adding an entry for a key not seen before.
    const bool wasDown = b.keys.count(e.keyName) && b.keys[e.keyName];
    const bool isDown = e.phase == "down";
    // Only a change of state passes, so repeated "down" events don't toggle again. Shift flips the
    // option on press and back on release, giving the other amount while held.
    if ((isDown && !wasDown) || (wasDown && !isDown)) {
        if (e.keyName == "leftShift") {
            b.app().login_obj.option_sent = !b.app().login_obj.option_sent;
            if (b.hooks.optionSentChanged) b.hooks.optionSentChanged();
        }
    }
    b.keys[e.keyName] = isDown;
    if (b.editor) {
        editorKey(b, e);
        return;
    }
    // Keys "1" to "5" cast spells 0 to 4 at the last world position the mouse listener stored.
    if (isDown && !wasDown && e.keyName.size() == 1 && e.keyName[0] >= '1' && e.keyName[0] <= '5' &&
        b.hooks.castSpell)
        b.hooks.castSpell(e.keyName[0] - '1', b.input.mouseGX, b.input.mouseGY);
}

} // namespace

void installBattleInput(screenGame& b)
{
    // The listeners hold the battle weakly, so they don't keep it alive, and they do nothing once
    // it is gone or dead.
    std::weak_ptr<screenGame> self = std::static_pointer_cast<screenGame>(b.shared_from_this());
    // A runtime listener rather than one on the world layer: touches that HUD objects leave reach
    // the world even where no picture of it lies under the finger.
    b.trackListener(b.runtime().addTouchListener([self](const engine::TouchEvent& e) {
        auto battle = self.lock();
        return battle && !battle->dead && worldTouch(*battle, e);
    }));
    b.trackListener(b.runtime().addMouseListener([self](const engine::MouseEvent& e) {
        auto battle = self.lock();
        if (!battle || battle->dead) return;
        battle->input.mouseX = e.x;
        battle->input.mouseY = e.y;
        battle->input.mouseSeen = true;
        const engine::Point p = worldPoint(*battle, e.x, e.y);
        battle->input.mouseGX = p.x;
        battle->input.mouseGY = p.y;
    }));
}

void installBattleKeyboard(screenGame& b)
{
    std::weak_ptr<screenGame> self = std::static_pointer_cast<screenGame>(b.shared_from_this());
    b.trackListener(b.runtime().addKeyListener([self](const engine::KeyEvent& e) {
        auto battle = self.lock();
        if (battle && !battle->dead) onKey(*battle, e);
        return false;
    }));
}

} // namespace game
