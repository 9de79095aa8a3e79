#pragma once

// The battle's HUD options and what hangs on them: the row of option buttons (pause menu, zoom,
// lock, sending, help, the cheat build's quake, and restart and exit while paused), the world
// layer's place on the screen, the pause screen, the commander radio, timed events and the quake.
//
//   installHudHooks(battle);                          // construction: seams, resize listener
//   commanderRadioIn(battle, get_txt("quake_incoming"), "l2", 6000);
//   battle.hud.events.push_back({5000, [] { ... }});  // runs once 5000 ms of play have passed
//   pause_switch(battle);
//
// Sizes are screen units times scaleGraphics; the world layer is scaled by the App's gameScale.

#include "engine/display/Group.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace game {

struct App;
class OptionButton;
class screenGame;
struct BattleNode;
struct Squad;

// A timed event: `act` runs once `time` milliseconds of unpaused battle have passed.
struct BattleEvent
{
    double time = 0;
    std::function<void()> act;
};

struct BattleHud
{
    // The pause screen's group while paused.
    std::shared_ptr<engine::Group> pause_dark;
    // The radio message shown, if any.
    std::shared_ptr<engine::Group> radiomc;
    std::vector<BattleEvent> events;

    // The screen size the world layer was last placed for (a resize keeps the world point at its
    // centre).
    double viewW = 0, viewH = 0;

    std::shared_ptr<OptionButton> option_menu_btn, option_zoom_btn, option_help_btn, option_lock_btn,
        option_sent_btn, option_quake_btn, option_restart_btn, option_exit_btn;
};

void installHudHooks(screenGame& battle);

// World layer.
// Keeps the world on the screen: no gap at the left or right edge (a world narrower than the
// screen sits at x = 0), at most centred vertically when lower than the screen, else no gap above;
// below, the world's bottom edge may rise to the top of the bottom band.
void fitScreen(screenGame& battle);
// The height of the band along the bottom edge that the spell bar and the counters take (none in
// the editor, whose counters stand at the top).
double hudBottomBand(const screenGame& battle);
// The zoom option's scale: the whole world visible (on) or the screen filled (off); then the clamps.
void applyZoom(screenGame& battle);
// The ground beyond the world's top and bottom edges, under every other layer of the world: what
// a view raised clear of the band, or a whole world lower than the screen, shows there.
void addGroundBeyondEdges(screenGame& battle);
// The first view of a battle: the zoom option's scale and, when the world does not fit, the
// player's starting hives (else its squads, else the world's middle) centred on the screen within
// the clamps.
void showStartView(screenGame& battle);
// After a resize: the zoom option's scale for the new size, the world point that was at the
// centre of the screen at its centre again, within the clamps.
void refitView(screenGame& battle);

// Option buttons.
void addOptionButtons(screenGame& battle);
// An option button's ring radius on the screen.
double optionRadius(const App& app);
// The height of the first option row (the centres of its buttons).
double optionRowTop(const App& app);
// The squads, population and hives counters in a row along the bottom edge, right of the spells.
void lineUpHudCounters(screenGame& battle);
// Takes 5 energy when the profile has them, then opens a single-player battle on the same map.
void restartBattle(screenGame& battle);

// Pause.
void pause_set(screenGame& battle, bool on);
void pause_switch(screenGame& battle);

// Commander radio. The face defaults to the profile's light commander; without a ttl the message
// stays until tapped, replaced or closed. Returns the message's group.
std::shared_ptr<engine::Group> commanderRadioIn(screenGame& battle, const std::string& text,
                                                std::optional<std::string> face = std::nullopt,
                                                std::optional<double> ttl = std::nullopt);
void radioOut(screenGame& battle);

// Timed events, from the last to the first; each runs once its time falls below 0.
void turnEvents(screenGame& battle, double dt);

// Quake on the squads whose side passes the filter ((side == gid) == same): a warning for the
// player when the player's side passes, then light squads that walk or stand fall after 6000 ms.
inline constexpr double kQuakeMs = 6000;
void quakeStart(screenGame& battle, int gid, bool same);
void quakeDo(screenGame& battle, int gid, bool same);
// The nearest linked node below the squad, more below than aside; null when none.
BattleNode* getPointUnderMe(const screenGame& battle, const Squad& squad);

} // namespace game
