#pragma once

// What the command line asks of this run's battles: each battle recorded to a file (--record),
// or one recorded battle played again headless (--replay), checked against its hashes as it goes.
//
//   installRecording(battle);   // every battle, at construction: records or replays as asked
//
// A run records its first battle to the file given and later ones beside it ("x.json", then
// "x-2.json" ...). The file is written when the battle ends, else when the battle screen goes.

#include "game/battle/replay/BattleRecord.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace game {

class screenGame;

struct BattleRecording
{
    std::filesystem::path recordTo; // empty: nothing recorded
    int recorded = 0;               // battles of this run recorded so far

    // The battle being replayed, read at start; the run plays only it.
    std::optional<BattleRecord> replay;
    // Ends the run once the replay has run to the recorded end (the program's loop).
    std::function<void()> quit;
    // What the replay found: the first frame whose hash differs and its parts (none: every hash
    // checked matched), and whether it ran to the recorded end.
    std::optional<long long> firstDifference;
    std::vector<std::string> differingParts;
    int hashesChecked = 0;
    bool replayStarted = false, replayDone = false;
    std::size_t commandsScheduled = 0; // recorded commands handed to the battle so far
};

void installRecording(screenGame& battle);

} // namespace game
