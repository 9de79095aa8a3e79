#pragma once

// The check that every game of an online battle holds the same battle: each game hashes its state
// every kStateHashEveryFrames frames and sends the hash with its turn; a hash received for a frame
// is compared with the own one of that frame (held until the frame has run here). The first
// difference is reported once: "desync at frame N" with the parts that differ in the log, a line
// to the player, and a file in the documents folder with the local state of that frame and the
// commands so far. Later hashes are still taken but no longer reported.
//
//   check.takeLocal(battle);                 // after a hashed frame has run
//   check.takeRemote(battle, side, hash);    // a hash that came with another player's turn

#include "game/battle/play/StateHash.h"

#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>

namespace game {

class screenGame;

class DesyncCheck
{
public:
    // The commands applied so far, as the file lists them; empty: none listed.
    std::function<nlohmann::json()> commandsSoFar;

    // Hashes the battle as it stands (its frame just run) and compares what waited for it.
    const StateHash& takeLocal(screenGame& battle);
    void takeRemote(screenGame& battle, int side, const StateHash& remote);

    bool desynced() const { return report_.has_value(); }
    // The file written at the first difference (empty when writing failed or none was found).
    const std::filesystem::path& reportFile() const { return reportFile_; }
    // The own hash of a frame still kept (the last few).
    const StateHash* local(long long frame) const;

private:
    struct Kept
    {
        StateHash hash;
        StateDump dump;
    };
    void compare(screenGame& battle, int side, const Kept& mine, const StateHash& theirs);

    std::deque<Kept> kept_;
    // Hashes of frames not run here yet, by frame, with the sending side.
    std::map<long long, std::vector<std::pair<int, StateHash>>> waiting_;
    std::optional<long long> report_;
    std::filesystem::path reportFile_;
};

// Online: the battle's hash seams of the turn exchange (its own hash every kStateHashEveryFrames
// frames, the comparison of another side's), with the applied commands listed in the file.
void installDesyncCheck(screenGame& battle);

// Writes the desync file ("desync-<map>-<frame>.json", numbered when taken) into the documents
// folder: the map, the frame, both sides' hashes by part, the parts that differ, the local state
// of the frame and the commands. The path, or empty when it could not be written (logged).
std::filesystem::path writeDesyncFile(screenGame& battle, const StateHash& local, const StateDump& dump,
                                      int remoteSide, const StateHash& remote,
                                      const std::vector<std::string>& differing,
                                      const nlohmann::json& commands);

} // namespace game
