#pragma once

// Every input that changes the battle is a command applied at the start of a battle frame, in one
// fixed order (frame, then side, then issue order), so that every copy of an online battle, and a
// replay, runs the same battle.
//
//   addCommandKind(battle, "send", applySend);         // once per kind, at installation
//   issueCommand(battle, "send", "1xl1x3VS17/full");   // local input
//   addCommandObserver(battle, record);                 // sees every applied command, in order
//   runBattleFrames(battle, dt);                        // the screen's frame hook
//
// Single-player a command is stamped battleFrames + 1 and applied at once, which is the same as
// applying it at the next frame's start. Online the turn exchange (game/online/Lockstep.h) stamps
// it battleFrames + 1 + the input delay and shares it; every copy applies it at that frame.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace game {

class screenGame;

struct BattleCommand
{
    long long frame = 0; // the battle frame (the value battleFrames takes while running it)
                         // at whose start every copy applies it
    int side = 0;        // the issuing side
    int order = 0;       // issue order of that side
    std::string kind;    // "send", "spell", "quake", "leave", ...
    std::string text;    // the kind's payload; a send: "<squad>VS<target>/<full|half>[+lock]"
    bool operator==(const BattleCommand&) const = default;
};

// The fixed order of application.
bool appliedBefore(const BattleCommand& a, const BattleCommand& b);

using CommandApplier = std::function<void(screenGame& battle, const BattleCommand& command)>;
using CommandObserver = std::function<void(const BattleCommand& command)>;
using FrameObserver = std::function<void(screenGame& battle)>;

// What a battle takes and keeps of its commands: the appliers by kind, the commands still to apply
// and those applied, and the seams of the turn exchange.
struct BattleCommands
{
    std::map<std::string, CommandApplier> kinds;
    std::vector<CommandObserver> observers;
    // Called after every battle frame that ran, battleFrames being its number (state hashes,
    // recording, replay).
    std::vector<FrameObserver> frameObservers;
    // Waiting for their frame, in the order of application.
    std::vector<BattleCommand> pending;
    // Every command applied so far, in the order of application.
    std::vector<BattleCommand> applied;
    // The local side's next issue order.
    int nextOrder = 0;

    // Set while the battle is online (game/online/Lockstep.h): a local command goes to the other
    // players with the next turn instead of being applied at once, stamped `inputDelay` frames
    // later. False: no turn can carry it, so no game applies it.
    std::function<bool(const BattleCommand& command)> share;
    int inputDelay = 0;
    // Runs the battle's frames for one platform frame; empty: one frame each.
    std::function<void(screenGame& battle, double dt)> runFrames;
    // The turn exchange's own state (game/online/Lockstep.cpp); null single-player.
    std::shared_ptr<void> lockstep;

    // Online, every 24 frames: the local state's hash, sent with the next turn (empty: none).
    std::function<std::string(screenGame& battle)> hashState;
    // A hash another side sent for a frame the local game has hashed too.
    std::function<void(screenGame& battle, long long frame, int side, const std::string& local,
                       const std::string& remote)>
        compareHash;
};

void addCommandKind(screenGame& battle, const std::string& kind, CommandApplier apply);
bool hasCommandKind(const screenGame& battle, const std::string& kind);
void addCommandObserver(screenGame& battle, CommandObserver observer);
void addFrameObserver(screenGame& battle, FrameObserver observer);

// Local input of the battle's own side (player_gid). A text holding a line break, or a kind with
// no applier, is refused with a log line.
void issueCommand(screenGame& battle, const std::string& kind, const std::string& text);

// A command of another player or of a replay, to apply at its frame. Refused with a log line:
// an unknown kind, or a frame the battle has already run.
bool scheduleCommand(screenGame& battle, BattleCommand command);

// Applies the pending commands of the frame about to run (battleFrames + 1).
void applyDueCommands(screenGame& battle);

// The frame hook: the due commands, then the battle frame (through `runFrames` when set).
void runBattleFrames(screenGame& battle, double dt);
// One battle frame with its due commands; false when the battle did not advance (paused).
bool runOneBattleFrame(screenGame& battle);

} // namespace game
