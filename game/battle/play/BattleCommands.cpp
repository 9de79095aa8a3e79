/*
 * Takes commands in, holds them until their frame and applies them in one fixed order.
 * issueCommand stamps local input and either applies it at once or, when a share function is set,
 * offers it there and schedules it; scheduleCommand keeps the pending list sorted.
 * runOneBattleFrame applies what is due, runs the frame and then tells the frame observers.
 * battleFrames counts the frames already run, so battleFrames + 1 names the one about to start.
 */
#include "game/battle/play/BattleCommands.h"

#include "engine/Log.h"
#include "game/battle/play/FrameLoop.h"
#include "game/battle/screenGame.h"

#include <algorithm>
#include <tuple>

namespace game {

namespace {

std::string describe(const BattleCommand& c)
{
    return c.kind + " \"" + c.text + "\" of side " + std::to_string(c.side) + " at frame " +
           std::to_string(c.frame);
}

void applyCommand(screenGame& b, const BattleCommand& c)
{
    // Recorded and shown to the observers before the applier runs, so a command issued by the
    // applier lands after this one in both. An observer must not add another observer here, as
    // that could move the vector being walked.
    b.commands.applied.push_back(c);
    for (const CommandObserver& observe : b.commands.observers) observe(c);
    const auto kind = b.commands.kinds.find(c.kind);
    if (kind != b.commands.kinds.end()) kind->second(b, c);
}

} // namespace

bool appliedBefore(const BattleCommand& a, const BattleCommand& b)
{
    // Side outranks issue order: at frame 10, side 0's order 5 goes before side 1's order 2.
    return std::tie(a.frame, a.side, a.order) < std::tie(b.frame, b.side, b.order);
}

void addCommandKind(screenGame& b, const std::string& kind, CommandApplier applier)
{
    b.commands.kinds[kind] = std::move(applier);
}

bool hasCommandKind(const screenGame& b, const std::string& kind)
{
    return b.commands.kinds.count(kind) > 0;
}

void addCommandObserver(screenGame& b, CommandObserver observer)
{
    b.commands.observers.push_back(std::move(observer));
}

void issueCommand(screenGame& b, const std::string& kind, const std::string& text)
{
    // Tested before nextOrder is read, so a refused command uses up no order number.
    if (!hasCommandKind(b, kind) || text.find('\n') != std::string::npos) {
        engine::log("battle: local command " + kind + " \"" + text +
                    "\" refused (unknown kind or a line break)");
        return;
    }
    BattleCommands& commands = b.commands;
    BattleCommand c{b.battleFrames + 1, b.player_gid, commands.nextOrder++, kind, text};
    if (!commands.share) {
        applyCommand(b, c);
        return;
    }
    // With 100 frames run and a delay of 6, the stamp goes from 101 to 107.
    c.frame += commands.inputDelay;
    if (commands.share(c)) scheduleCommand(b, c);
}

bool scheduleCommand(screenGame& b, BattleCommand c)
{
    if (!hasCommandKind(b, c.kind) || c.frame <= b.battleFrames) {
        engine::log("battle: command " + describe(c) + " refused: " +
                    (hasCommandKind(b, c.kind) ? "frame " + std::to_string(b.battleFrames) + " has run"
                                               : std::string("unknown kind")));
        return false;
    }
    std::vector<BattleCommand>& pending = b.commands.pending;
    // std::move is only a cast here, so upper_bound still compares an intact command. Equal keys
    // go in behind those already waiting.
    pending.insert(std::upper_bound(pending.begin(), pending.end(), c, appliedBefore), std::move(c));
    return true;
}

void applyDueCommands(screenGame& b)
{
    std::vector<BattleCommand>& pending = b.commands.pending;
    const long long frame = b.battleFrames + 1;
    // An applier may schedule more; take the due ones out first.
    const auto due = std::find_if(pending.begin(), pending.end(),
                                  [frame](const BattleCommand& c) { return c.frame > frame; });
    // Moving leaves hollow entries in pending; they are erased before the first applier can insert
    // there.
    const std::vector<BattleCommand> now(std::make_move_iterator(pending.begin()),
                                         std::make_move_iterator(due));
    pending.erase(pending.begin(), due);
    for (const BattleCommand& c : now) applyCommand(b, c);
}

void addFrameObserver(screenGame& b, FrameObserver observer)
{
    b.commands.frameObservers.push_back(std::move(observer));
}

bool runOneBattleFrame(screenGame& b)
{
    const long long before = b.battleFrames;
    // While paused, due commands stay pending and are applied once the pause ends.
    if (!b.pause) applyDueCommands(b);
    battleFrame(b);
    if (b.battleFrames == before) return false;
    for (const FrameObserver& observe : b.commands.frameObservers) observe(b);
    return true;
}

void runBattleFrames(screenGame& b, double dt)
{
    // Without runFrames each call runs at most one frame, whatever dt is.
    if (b.commands.runFrames)
        b.commands.runFrames(b, dt);
    else
        runOneBattleFrame(b);
}

} // namespace game
