/*
 * Plays a recorded battle again and tells whether it went the same way. prepareReplay runs first:
 * it reads the record, writes the map document and profile where the game will load them, and sets
 * up the App. replayBattle then seeds the battle and adds a frame observer that hands over
 * commands, compares hashes and ends the run. Progress and findings are kept in `app.recording`,
 * from which replayReport and replayMatched draw their verdict afterwards.
 */
#include "game/battle/replay/Replayer.h"

#include "engine/Log.h"
#include "engine/files/AtomicFile.h"
#include "game/battle/play/FrameLoop.h"
#include "game/battle/screenGame.h"
#include "game/online/RoomSetup.h"
#include "game/shell/App.h"
#include "game/shell/profile/Saves.h"
#include "game/shell/startup/Startup.h"

#include <algorithm>
#include <cstdio>

namespace game {

namespace {

// 64 * 2^20 = 67,108,864 bytes, given to readWholeFile as its limit for the record file.
constexpr std::size_t kMostRecordBytes = 64u << 20;

std::string listed(const std::vector<std::string>& names)
{
    std::string text;
    for (const std::string& name : names) text += (text.empty() ? "" : ", ") + name;
    return text;
}

// Without a recorded end the last hash marks it, as the hashes are in ascending order. With
// neither the result is 0, and the replay is done at the first frame it observes.
long long recordedEndFrame(const BattleRecord& r)
{
    if (r.end) return r.end->frames;
    return r.hashes.empty() ? 0 : r.hashes.back().frame;
}

// Both outcomes go through this one format because they are compared as text. Fourteen significant
// digits leave out a difference in the last bits of the seconds.
std::string lineOf(const std::string& result, long long frames, double seconds)
{
    char figures[64];
    std::snprintf(figures, sizeof figures, " frames=%lld seconds=%.14g", frames, seconds);
    return "result=" + result + figures;
}

void checkHash(BattleRecording& rec, const screenGame& b)
{
    const std::vector<StateHash>& hashes = rec.replay->hashes;
    const auto it = std::lower_bound(hashes.begin(), hashes.end(), b.battleFrames,
                                     [](const StateHash& h, long long frame) { return h.frame < frame; });
    if (it == hashes.end() || it->frame != b.battleFrames) return;
    // Counted before the early return, so the count goes on after a difference while the state is
    // no longer hashed. The first difference is the one kept, since later ones may just follow
    // from it.
    ++rec.hashesChecked;
    if (rec.firstDifference) return;
    const std::vector<std::string> parts = differingParts(hashBattleState(b), *it);
    if (parts.empty()) return;
    rec.firstDifference = b.battleFrames;
    rec.differingParts = parts;
    engine::log("replay: first differs from the record at frame " + std::to_string(b.battleFrames) + " in " +
                listed(parts));
}

// An online battle is built from the room: the recorded room stands in for it.
void restoreRoom(App& app, const nlohmann::json& room)
{
    RoomFields& fields = app.online.room;
    // Cleared first, so that a seed or side already in the room does not mix with the recorded
    // ones.
    fields.seed.reset();
    fields.sides.clear();
    if (room.contains("seed")) fields.seed = room["seed"].get<std::int64_t>();
    const nlohmann::json sides = room.value("sides", nlohmann::json::object());
    for (const auto& [side, text] : sides.items()) {
        std::string why;
        // A set-up that does not parse is logged and its side left out; the replay goes on without
        // it. The key is a single digit, checked on reading, so '3' - '0' gives side 3.
        if (auto setup = parseSideSetup(text.get<std::string>(), app.rules, &why))
            fields.sides[side[0] - '0'] = *setup;
        else
            engine::log("replay: the recorded set-up of side " + side + " is no set-up (" + why + ")");
    }
}

// The recorded commands of the next frame go to the battle just before it: some kinds have their
// applier only once the map is loaded (a scripted map's own).
void scheduleNextFrame(BattleRecording& rec, screenGame& b)
{
    // `commandsScheduled` is a cursor kept between calls, so a command is handed over once. After
    // frame 41 the commands up to frame 42 go out, and one for frame 43 stops the loop until the
    // next call.
    const std::vector<BattleCommand>& commands = rec.replay->commands;
    for (; rec.commandsScheduled < commands.size(); ++rec.commandsScheduled) {
        const BattleCommand& c = commands[rec.commandsScheduled];
        if (c.frame > b.battleFrames + 1) break;
        scheduleCommand(b, c);
    }
}

void replayFrame(BattleRecording& rec, screenGame& b)
{
    if (rec.replayDone) return;
    scheduleNextFrame(rec, b);
    // The hash is checked before the end test, so a hash on the last frame still counts.
    if (b.battleFrames % kStateHashEveryFrames == 0) checkHash(rec, b);
    // Whichever comes first ends the replay, the battle's own end or the recorded frame. A battle
    // that ends early is also marked done; the missing hashes or the differing outcome then show
    // it in the report.
    if (!battleEnded(b) && b.battleFrames < recordedEndFrame(*rec.replay)) return;
    rec.replayDone = true;
    if (rec.quit) rec.quit();
}

} // namespace

// The App is changed after both files are written, so a failure returns false with the App as it
// was. The profile goes in under the save file's name and takes the place of a save already in
// `documents`.
bool prepareReplay(App& app, const std::filesystem::path& file, const std::filesystem::path& documents)
{
    std::string why;
    const std::optional<std::string> text = engine::readWholeFile(file, &why, kMostRecordBytes);
    std::optional<BattleRecord> record = text ? readBattleRecord(*text, why) : std::nullopt;
    if (!record) {
        engine::log("replay: " + file.string() + " cannot be replayed: " + why);
        return false;
    }
    const std::string map = record->map + ".json";
    if (!engine::writeFileAtomic(documents / map, record->mapDocument.dump(), &why) ||
        !engine::writeFileAtomic(documents / kSaveFile, record->profile.dump(), &why)) {
        engine::log("replay: cannot set the battle up in " + documents.string() + ": " + why);
        return false;
    }
    // A different build is logged but does not stop the replay; the hashes show whether it
    // matters.
    if (record->build != recordBuild(app.options.optionsVersion))
        engine::log("replay: recorded by " + record->build + ", replayed by " +
                    recordBuild(app.options.optionsVersion) + "; battles hold only on the same build");
    app.documentsDir = documents;
    app.startMap = record->map;
    app.autoplay = record->autoplay;
    // Seeds the App's source; the battle's own is seeded in replayBattle.
    app.random.reseed(record->seed);
    app.recording.replay = std::move(record);
    return true;
}

// For a record ending at frame 1000 this gives 1000 + 2880 = 3880; without a replay it is 0.
long long replayFrameBound(const App& app)
{
    // The loader and the battle's loading queue take a few hundred frames at most.
    return app.recording.replay ? recordedEndFrame(*app.recording.replay) + 24 * 120 : 0;
}

void replayBattle(screenGame& battle)
{
    BattleRecording& rec = battle.app().recording;
    // The run's first battle takes the replay; a later one returns here and gets neither seed nor
    // commands.
    if (rec.replayStarted) return;
    rec.replayStarted = true;
    // Nothing of the battle has drawn yet: its draws follow the recorded seed from the first.
    battle.seed = rec.replay->seed;
    battle.random.reseed(battle.seed);
    if (rec.replay->online) restoreRoom(battle.app(), rec.replay->room);
    // The observer runs after a frame, too late for the commands of frame 1, so they are handed
    // over here.
    scheduleNextFrame(rec, battle);
    // `rec` is held by reference and belongs to the App, which has to outlive the battle's
    // observers.
    addFrameObserver(battle, [&rec](screenGame& b) { replayFrame(rec, b); });
}

namespace {

// What keeps the replay from being the recorded battle, one line each.
std::vector<std::string> differences(const BattleRecording& rec, const std::optional<BattleOutcome>& out)
{
    const BattleRecord& r = *rec.replay;
    std::vector<std::string> lines;
    if (!rec.replayDone)
        lines.push_back("replay: the battle did not run to the recorded end at frame " +
                        std::to_string(recordedEndFrame(r)));
    // The hash count is reported when no difference was found, as it would add nothing to a known
    // one.
    if (rec.firstDifference)
        lines.push_back("replay: first differs from the record at frame " +
                        std::to_string(*rec.firstDifference) + " in " + listed(rec.differingParts));
    else if (rec.hashesChecked != static_cast<int>(r.hashes.size()))
        lines.push_back("replay: " + std::to_string(rec.hashesChecked) + " of the " +
                        std::to_string(r.hashes.size()) + " recorded hashes were reached");
    // "none" stands for a missing outcome on either side, so a record without an end matches a
    // replay without one.
    const std::string recorded = r.end ? lineOf(r.end->result, r.end->frames, r.end->seconds) : "none";
    const std::string replayed = out ? lineOf(out->result, out->frames, out->seconds) : "none";
    if (recorded != replayed)
        lines.push_back("replay: the record ended " + recorded + ", the replay " + replayed);
    return lines;
}

} // namespace

std::vector<std::string> replayReport(const App& app)
{
    const BattleRecording& rec = app.recording;
    if (!rec.replay) return {};
    std::vector<std::string> lines = differences(rec, app.battleOutcome);
    if (lines.empty())
        lines.push_back("replay: the same battle as recorded, all " + std::to_string(rec.hashesChecked) +
                        " hashes equal");
    return lines;
}

// Uses the same list as replayReport, so the verdict and the printed lines cannot disagree.
// Without a replay it is false.
bool replayMatched(const App& app)
{
    return app.recording.replay && differences(app.recording, app.battleOutcome).empty();
}

} // namespace game
