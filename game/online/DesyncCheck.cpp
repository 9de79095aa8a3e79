/*
 * Compares this game's state hashes with those of the other sides and writes a file at the first
 * difference. takeLocal keeps each own hash with its dump; takeRemote compares at once if that
 * frame is still kept, or parks the hash in waiting_ until takeLocal reaches the frame. Both end
 * in compare, where report_ lets only one difference through. installDesyncCheck ties one shared
 * check to the battle's frame observer and to the hash hooks of its commands.
 */
#include "game/online/DesyncCheck.h"

#include "engine/Log.h"
#include "engine/files/AtomicFile.h"
#include "game/battle/play/FrameLoop.h"
#include "game/battle/replay/BattleRecord.h"
#include "game/battle/screenGame.h"
#include "game/shell/App.h"

#include <system_error>

namespace game {

namespace {

// Own hashes kept for hashes of other games that come late: about ten seconds of battle.
constexpr std::size_t kKeptHashes = 10;
// Hashes of frames not run yet, held at most this far ahead (a turn covers a few frames only).
constexpr long long kMostFramesAhead = 24 * 60;

nlohmann::json partsJson(const StateHash& hash)
{
    // Starts as an object so that a hash without parts is written as {} and not as null.
    nlohmann::json parts = nlohmann::json::object();
    for (const StatePart& part : hash.parts) parts[part.name] = hashText(part.hash);
    return parts;
}

std::string listed(const std::vector<std::string>& names)
{
    std::string text;
    for (const std::string& name : names) text += (text.empty() ? "" : ", ") + name;
    return text;
}

// With x.json and x-2.json taken this gives x-3.json. If exists fails it returns false, so the
// loop ends and the name is used as it is.
std::filesystem::path freeName(const std::filesystem::path& folder, const std::string& stem)
{
    std::error_code error;
    std::filesystem::path file = folder / (stem + ".json");
    for (int n = 2; std::filesystem::exists(file, error); ++n)
        file = folder / (stem + "-" + std::to_string(n) + ".json");
    return file;
}

} // namespace

// The returned reference points into kept_. Adding and removing at the ends of a deque leaves
// other elements in place, so it holds until the tenth later call drops the entry.
const StateHash& DesyncCheck::takeLocal(screenGame& battle)
{
    Kept kept;
    kept.dump = dumpBattleState(battle);
    // Hashed from the kept dump rather than from the battle again, so the state in a report is
    // exactly the one that was compared.
    kept.hash = hashOfDump(battle.battleFrames, kept.dump);
    kept_.push_back(std::move(kept));
    if (kept_.size() > kKeptHashes) kept_.pop_front();
    const Kept& mine = kept_.back();
    // Hashes of frames this game skipped past (none in lockstep) can no longer be compared.
    while (!waiting_.empty() && waiting_.begin()->first < mine.hash.frame) waiting_.erase(waiting_.begin());
    if (auto it = waiting_.find(mine.hash.frame); it != waiting_.end()) {
        for (const auto& [side, theirs] : it->second) compare(battle, side, mine, theirs);
        waiting_.erase(it);
    }
    return mine.hash;
}

void DesyncCheck::takeRemote(screenGame& battle, int side, const StateHash& remote)
{
    for (const Kept& mine : kept_)
        if (mine.hash.frame == remote.frame) return compare(battle, side, mine, remote);
    const long long newest = kept_.empty() ? 0 : kept_.back().hash.frame;
    // A frame at or before the newest own hash that was not found above has been dropped or was
    // never hashed, so waiting would be useless. The upper bound limits how far waiting_ reaches:
    // at battle frame 100, a hash for frame 1540 is held and one for 1541 is ignored.
    if (remote.frame <= newest || remote.frame > battle.battleFrames + kMostFramesAhead) {
        engine::log("desync check: hash of side " + std::to_string(side) + " for frame " +
                    std::to_string(remote.frame) + " has nothing to compare with here; ignored");
        return;
    }
    waiting_[remote.frame].emplace_back(side, remote);
}

const StateHash* DesyncCheck::local(long long frame) const
{
    for (const Kept& mine : kept_)
        if (mine.hash.frame == frame) return &mine.hash;
    return nullptr;
}

void DesyncCheck::compare(screenGame& battle, int side, const Kept& mine, const StateHash& theirs)
{
    const std::vector<std::string> differing = differingParts(mine.hash, theirs);
    if (differing.empty() || report_) return;
    // Set before the message and the file, so a failed write is not tried again at the next
    // difference.
    report_ = mine.hash.frame;
    engine::log("desync at frame " + std::to_string(mine.hash.frame) + ": side " + std::to_string(side) +
                " differs in " + listed(differing));
    if (battle.hooks.show_msg && battle.hooks.get_txt)
        battle.hooks.show_msg(battle.hooks.get_txt("online_desync"));
    const nlohmann::json commands = commandsSoFar ? commandsSoFar() : nlohmann::json::array();
    reportFile_ = writeDesyncFile(battle, mine.hash, mine.dump, side, theirs, differing, commands);
}

void installDesyncCheck(screenGame& battle)
{
    // The callbacks below share ownership of the check, so it lives as long as one of them does.
    // commandsSoFar holds a plain reference, so the battle must outlive its use.
    auto check = std::make_shared<DesyncCheck>();
    check->commandsSoFar = [&battle] { return commandsToJson(battle.commands.applied); };
    BattleCommands& commands = battle.commands;
    addFrameObserver(battle, [check](screenGame& b) {
        if (b.battleFrames % kStateHashEveryFrames == 0) check->takeLocal(b);
    });
    commands.hashState = [check](screenGame& b) {
        // Past its end each game's result is its own player's (one won, another lost): from there
        // the games hold no common state to compare.
        if (battleEnded(b)) return std::string();
        // The observer has usually hashed this frame already. Taking it again would add a second
        // entry for the same frame and push an older one out of kept_ sooner.
        const StateHash* kept = check->local(b.battleFrames);
        return encodeStateHash(kept ? *kept : check->takeLocal(b));
    };
    // The own hash text passed in is left unused: takeRemote finds the own hash by frame, together
    // with the dump that the file needs.
    commands.compareHash = [check](screenGame& b, long long frame, int side, const std::string&,
                                   const std::string& remote) {
        if (const std::optional<StateHash> theirs = decodeStateHash(frame, remote))
            check->takeRemote(b, side, *theirs);
        else
            engine::log("desync check: the hash of side " + std::to_string(side) + " for frame " +
                        std::to_string(frame) + " is not a list of parts; ignored");
    };
}

std::filesystem::path writeDesyncFile(screenGame& battle, const StateHash& local, const StateDump& dump,
                                      int remoteSide, const StateHash& remote,
                                      const std::vector<std::string>& differing,
                                      const nlohmann::json& commands)
{
    nlohmann::json doc;
    doc["map"] = battle.map_name;
    doc["frame"] = local.frame;
    doc["side"] = battle.player_gid;
    doc["otherSide"] = remoteSide;
    doc["differs"] = differing;
    // The JSON library turns a braced list of pairs that each begin with a string into an object,
    // here with the keys "here" and "other".
    doc["hashes"] = {{"here", partsJson(local)}, {"other", partsJson(remote)}};
    nlohmann::json state = nlohmann::json::object();
    for (const auto& [part, lines] : dump) state[part] = lines;
    doc["state"] = std::move(state);
    doc["commands"] = commands.is_array() ? commands : nlohmann::json::array();

    const std::filesystem::path folder = battle.app().documentsDir;
    const std::filesystem::path file =
        freeName(folder, "desync-" + battle.map_name + "-frame" + std::to_string(local.frame));
    std::string error;
    // The folder is tested first, so without a documents folder nothing is written to a relative
    // path. The replace handler puts a substitute character where a text is not valid UTF-8; the
    // default one would throw and the report would be lost.
    if (folder.empty() ||
        !engine::writeFileAtomic(file, doc.dump(1, '\t', false, nlohmann::json::error_handler_t::replace),
                                 &error)) {
        engine::log("desync: cannot write " + file.string() + ": " +
                    (folder.empty() ? "no documents folder" : error));
        return {};
    }
    engine::log("desync: local state and commands written to " + file.string());
    return file;
}

} // namespace game
