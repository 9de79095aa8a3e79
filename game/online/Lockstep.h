#pragma once

// An online battle runs in lockstep: every game runs the same frames with the same commands.
// Each game sends a turn every two frames, also an empty one: the frames it covers and the local
// commands stamped for them (the local frame + 1 + the input delay). A game runs frame F only
// when every present player's turns cover F, and waits otherwise, drawing and servicing the client
// but not advancing the battle; after a wait it catches up a few frames per platform frame.
//
//   battle.hooks.connectOnline = connectOnline;     // installBattleHooks
//
// A turn is one event EVENT_GAME_TURN, content [from, to, hash, lines...]: it covers the frames
// from..to of its sender (from is one past the sender's last turn; to = from - 1 when it only
// carries more commands), `hash` is "" or "<frame> <state hash>", and each further value holds
// commands, one per line "<frame> <order> <kind> <text>", with frames from `from` on. The relay
// stamps the sender, which is the commands' side.
//
// A player who leaves the room (or is dropped) sent its last turn before the relay says so, and
// every game has the same turns of it: its "leave" command is at the frame after its last turn's,
// which no game has run. From then no game waits for it. A game that leaves its battle but stays
// in the room sends that "leave" itself, in a last turn. A room may play one battle after another;
// a player's turns after its leave, or from frame 1 again, are of the next battle and kept for it.
// A game whose connection to the relay is lost says so and leaves an undecided battle for the
// lobby.

#include "engine/net/realtime/Wire.h"
#include "game/battle/play/BattleCommands.h"

#include <optional>
#include <string>
#include <vector>

namespace game {

class screenGame;
struct App;

inline constexpr int kDefaultInputDelay = 3;
inline constexpr int kTurnFrames = 2;
// A game that waits longer than this for a turn says whom it waits for.
inline constexpr double kWaitLineMs = 10000;

struct Turn
{
    long long from = 1, to = 0;
    std::string hash;
    std::vector<BattleCommand> commands; // their side is left 0: the relay's stamp gives it
};

// The events of a turn: one, or more when its commands do not fit one (all but the last then
// carry commands only).
std::vector<engine::wire::Content> encodeTurn(const Turn& turn);
// Nothing, with the reason, for content that is not a turn.
std::optional<Turn> decodeTurn(const engine::wire::Content& content, std::string& why);

// The input delay of the settings (frames), within 2..24.
int inputDelayOf(const App& app);

void connectOnline(screenGame& battle);
void disconnectOnline(screenGame& battle);

// What the lockstep of a battle has seen, for tests and the benchmark.
struct LockstepCounts
{
    long long platformFramesWaited = 0; // platform frames in which the next frame could not run
    long long turnsSent = 0, turnsReceived = 0;
    bool showsWaitLine = false;
    std::string waitLine;
};
// Nothing for a battle without a lockstep.
std::optional<LockstepCounts> lockstepCounts(const screenGame& battle);

// The applier of "leave" (text: the player's name): a line to the others.
void applyLeave(screenGame& battle, const BattleCommand& command);

} // namespace game
