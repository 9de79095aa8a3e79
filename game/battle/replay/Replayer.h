#pragma once

// Playing a recorded battle again, headless: main reads the record and gives the run a documents
// folder of its own holding the recorded map and profile, so the battle builds as it was built
// and nothing of the player's own files is read or written; the battle then takes the recorded
// commands at their frames and checks its hash against the record every kStateHashEveryFrames
// frames, to the recorded end.
//
//   if (!prepareReplay(app, file, folder)) return 2;   // logged: unreadable, foreign or broken
//   ... the run ...
//   for (const std::string& line : replayReport(app)) puts(line);
//   return replayMatched(app) ? 0 : 1;

#include <filesystem>
#include <string>
#include <vector>

namespace game {

struct App;
class screenGame;

// Reads the record and writes its map and profile into `documents`, then sets the run up to open
// its battle (map, side, seed, autoplay). False, with a log line, when it cannot be replayed.
bool prepareReplay(App& app, const std::filesystem::path& file, const std::filesystem::path& documents);

// Frames the replay may take at most, the loader's included: beyond it the run ends regardless.
long long replayFrameBound(const App& app);

// The first battle of the run: the recorded commands scheduled, the hash check, the end.
void replayBattle(screenGame& battle);

// What the replay found, for the end of the run; matched when it ran to the recorded end with
// every hash and the battle line as recorded.
std::vector<std::string> replayReport(const App& app);
bool replayMatched(const App& app);

} // namespace game
