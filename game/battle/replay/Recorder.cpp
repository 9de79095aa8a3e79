#include "engine/Log.h"
#include "engine/files/AtomicFile.h"
#include "game/battle/play/FrameLoop.h"
#include "game/battle/replay/BattleRecording.h"
#include "game/battle/replay/Replayer.h"
#include "game/battle/screenGame.h"
#include "game/online/RoomSetup.h"
#include "game/shell/App.h"
#include "game/shell/TintCache.h"
#include "game/shell/profile/ProfileJson.h"

#include <memory>

namespace game {

namespace {

// The battle's record, kept up to date frame by frame and written once: at the battle's end, or
// when the battle screen goes (its frame observers, which hold the recorder, go with it).
class Recorder
{
public:
    Recorder(BattleRecord record, std::filesystem::path file)
        : record_(std::move(record)), file_(std::move(file))
    {
    }
    ~Recorder() { write(); }
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;

    void applied(const BattleCommand& c) { record_.commands.push_back(c); }
    void ran(screenGame& b)
    {
        if (written_) return;
        // Taken once the battle is built: an online battle takes its seed from the room late.
        record_.seed = b.seed;
        if (b.battleFrames % kStateHashEveryFrames == 0) record_.hashes.push_back(hashBattleState(b));
        const bool ended = battleEnded(b);
        record_.end = BattleRecordEnd{ended ? (b.stats.win.value_or(false) ? "win" : "loss") : "undecided",
                                      b.battleFrames, b.battleMs / 1000};
        if (ended) write();
    }

private:
    void write()
    {
        if (written_) return;
        written_ = true;
        if (!record_.end) {
            engine::log("record: the battle on " + record_.map + " ran no frame; nothing written");
            return;
        }
        std::string error;
        if (engine::writeFileAtomic(file_, writeBattleRecord(record_), &error))
            engine::log("record: the battle on " + record_.map + " written to " + file_.string());
        else
            engine::log("record: cannot write " + file_.string() + ": " + error);
    }

    BattleRecord record_;
    std::filesystem::path file_;
    bool written_ = false;
};

nlohmann::json roomRecord(const RoomFields& room)
{
    nlohmann::json doc = nlohmann::json::object();
    if (room.seed) doc["seed"] = *room.seed;
    nlohmann::json& sides = doc["sides"] = nlohmann::json::object();
    for (const auto& [side, setup] : room.sides) sides[std::to_string(side)] = sideSetupText(setup);
    return doc;
}

// The run's first battle goes to the file given, the next ones beside it: "x.json", "x-2.json" ...
std::filesystem::path recordFile(const std::filesystem::path& given, int battle)
{
    if (battle <= 1) return given;
    std::filesystem::path file = given;
    file.replace_filename(given.stem().string() + "-" + std::to_string(battle) + given.extension().string());
    return file;
}

// The profile as its save file holds it, battle records included (wins decide the set-up).
nlohmann::json profileRecord(const LoginObj& profile)
{
    nlohmann::json doc = profileFieldsToJson(profile);
    nlohmann::json& stats = doc["maps_stats"] = nlohmann::json::object();
    for (const auto& [map, record] : profile.maps_stats) stats[map] = record.json();
    return doc;
}

void recordBattle(screenGame& battle)
{
    App& app = battle.app();
    BattleRecording& rec = app.recording;
    BattleRecord record;
    record.build = recordBuild(app.options.optionsVersion);
    record.map = battle.map_name;
    record.mapDocument = loadMapObj(app, battle.map_name).value_or(nlohmann::json::object());
    record.side = battle.player_gid;
    record.online = battle.multiplayer;
    record.autoplay = app.autoplay;
    record.profile = profileRecord(app.login_obj);
    if (battle.multiplayer) record.room = roomRecord(app.online.room);
    auto recorder = std::make_shared<Recorder>(std::move(record), recordFile(rec.recordTo, ++rec.recorded));
    addCommandObserver(battle, [recorder](const BattleCommand& c) { recorder->applied(c); });
    addFrameObserver(battle, [recorder](screenGame& b) { recorder->ran(b); });
}

} // namespace

void installRecording(screenGame& battle)
{
    if (battle.editor) return;
    const BattleRecording& rec = battle.app().recording;
    if (rec.replay) replayBattle(battle);
    if (!rec.recordTo.empty()) recordBattle(battle);
}

} // namespace game
