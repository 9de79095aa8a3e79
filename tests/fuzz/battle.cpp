// A battle on any map document: loaded (as a shipped map) and played for 24 frames with the
// computer on every side, it never crashes and never reads or writes out of bounds.

#include "engine/Log.h"
#include "engine/files/AtomicFile.h"
#include "engine/runtime/Runtime.h"
#include "game/battle/screenGame.h"
#include "game/shell/App.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Empty resources and documents folders of this process: the map is the only file; sheets and
// images are missing, so bodies are the stand-ins.
const fs::path& folder()
{
    static const fs::path root = [] {
        fs::path dir = fs::temp_directory_path() / ("od-fuzz-battle-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir / "resources" / "maps");
        fs::create_directories(dir / "documents");
        return dir;
    }();
    return root;
}

void removeFolder()
{
    std::error_code ec;
    fs::remove_all(folder(), ec);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    static const engine::QuietLog quiet;
    // libFuzzer ends a pass through exit(); registered once the folder exists, the removal runs
    // before its path is destroyed.
    folder();
    std::atexit(removeFolder);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (!engine::writeFileAtomic(folder() / "resources/maps/map1.json",
                                 std::string_view(reinterpret_cast<const char*>(data), size)))
        std::abort();
    auto clock = std::make_shared<engine::ManualClock>();
    engine::Runtime runtime{clock};
    game::App app;
    app.resourcesDir = folder() / "resources";
    app.documentsDir = folder() / "documents";
    app.runtime = &runtime;
    app.headless = true;
    app.autoplay = true;
    game::GameParams params;
    params.map_name = "map1";
    params.player_gid = 1;
    auto battle = game::screenGame::create(app, runtime, &params);
    const auto frame = [&] {
        clock->advance(engine::kFrameMs);
        runtime.step();
    };
    for (int i = 0; i < 50 && !battle->loaded(); ++i) frame();
    for (int i = 0; i < 24; ++i) frame();
    battle->removeAll();
    battle->removeSelf();
    return 0;
}
