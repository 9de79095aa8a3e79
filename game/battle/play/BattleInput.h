#pragma once

// The player's hands on the battle: the world's touch handler (select, drag over own hives, release
// to send; scroll when the touch starts elsewhere; double touch to upgrade), the mouse and key
// listeners, sending squads and the dotted road preview.
//
//   installBattleInput(battle);            // end of loading: touch on the world layer, mouse
//   installBattleKeyboard(battle);         // construction: keys
//   sentUnit(battle, squad, target);       // true sent, false refused, nullopt no road
//   turnPreview(battle, dt);               // frame loop steps
//   turnKeyboardScroll(battle);

#include "engine/display/Geometry.h"
#include "engine/display/Group.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Sprite;
struct TouchEvent;
} // namespace engine

namespace game {

struct App;
class screenGame;
struct BattleNode;
struct Hive;
struct Squad;

inline constexpr double CONST_SENT_LOCK_AMOUNT = 10;
inline constexpr double CONST_SENT_MIN_AMOUNT = 5;

// One drawn road segment of the preview: its two names, start, offset, small dots and big dot.
struct PreviewSegment
{
    std::string name, reverse;
    double x = 0, y = 0, dx = 0, dy = 0;
    std::shared_ptr<engine::Group> group;
    std::shared_ptr<engine::DisplayObject> bigDot;
};

// The touch state, the mouse fields and the preview clock of a battle screen.
struct BattleInput
{
    enum class Mode
    {
        none,
        select,
        scroll,
    };
    Mode mode = Mode::none;
    // The marker over the hive under the finger; `tar` stays set while there is a marker, with or
    // without a picture.
    std::shared_ptr<engine::Sprite> marker;
    std::weak_ptr<BattleNode> tar;
    bool hasMarker = false;
    // "attack_sending" markers, removed once their animation ends.
    std::vector<std::shared_ptr<engine::Sprite>> sending;
    double lastX = 0, lastY = 0; // the last screen position of a scroll

    double touchX = 0, touchY = 0;
    double mouseX = 0, mouseY = 0, mouseGX = 0, mouseGY = 0;
    // A mouse event has been seen: mouseX and mouseY hold a pointer position.
    bool mouseSeen = false;

    double _time = 0;
    int _bi = 0;
    std::vector<PreviewSegment> segments;
};

// What decides a send's amount: the whole squad or half of it, and whether the lock keeps a few
// back. A send replayed online takes its sender's, so every game splits the squad alike.
struct SendAmount
{
    bool full = false, lock = false;
};
// The profile's send options.
SendAmount localSendAmount(const App& app);

// Sending; without an amount, by the profile's send options.
std::optional<bool> sentUnit(screenGame& battle, Squad& squad, BattleNode& target,
                             std::optional<SendAmount> amount = std::nullopt);
void sentAllSelected(screenGame& battle, BattleNode& target);

// The road preview toward a hive from every selected node, and its removal.
void showDirections(screenGame& battle, BattleNode& target);
void clearDirections(screenGame& battle);
void turnPreview(screenGame& battle, double dt);

// World position of a screen point.
engine::Point worldPoint(const screenGame& battle, double sx, double sy);

// Touch handling of the world in game mode (the listener calls it; tests may too). Once the
// battle has ended it takes nothing.
bool worldTouch(screenGame& battle, const engine::TouchEvent& event);
// The end of the battle: a gesture in progress is dropped without sending.
void stopWorldTouch(screenGame& battle);

// Keyboard scrolling: 12 screen units per frame per held direction.
void turnKeyboardScroll(screenGame& battle);

void installBattleInput(screenGame& battle);
void installBattleKeyboard(screenGame& battle);

} // namespace game
