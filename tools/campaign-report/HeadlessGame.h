#pragma once

// The whole game with no window on a manual clock, stepped frame by frame in this process: what
// `ombrel-domains --headless` runs, with the battle screen at hand to read.
//
//   HeadlessGame game(resources, documents);
//   game.app.startMap = "map11";
//   game.start();
//   game.stepUntil([&] { return game.battle() != nullptr; }, 400);

#include "engine/runtime/Clock.h"
#include "engine/runtime/Runtime.h"
#include "game/shell/App.h"

#include <filesystem>
#include <functional>
#include <memory>

namespace game {
class screenGame;
}

namespace report {

class HeadlessGame
{
public:
    HeadlessGame(const std::filesystem::path& resources, const std::filesystem::path& documents);
    ~HeadlessGame();
    HeadlessGame(const HeadlessGame&) = delete;
    HeadlessGame& operator=(const HeadlessGame&) = delete;

    // Registers the screens and starts the game (the loader reads the documents' profile).
    void start();
    void frames(int n);
    // Steps until `done` holds, at most `limit` frames; true when it held.
    bool stepUntil(const std::function<bool()>& done, long long limit);
    // The battle screen shown now, once its loading queue has run; null otherwise.
    std::shared_ptr<game::screenGame> battle() const;

private:
    std::shared_ptr<engine::ManualClock> clock_ = std::make_shared<engine::ManualClock>();
    engine::Runtime runtime_{clock_};

public:
    game::App app;
};

// A fresh folder under the system's temporary folder, removed with everything in it at the end.
class ScratchFolder
{
public:
    explicit ScratchFolder(const std::string& prefix);
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

} // namespace report
