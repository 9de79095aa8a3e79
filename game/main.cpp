/*
 * Turns the command line into an App, runs the SDL loop over it and turns the outcome into the
 * exit status. The launch options go into the App first, a replay is prepared on top of them, and
 * the loop's options are filled last, so headless and the frame bound follow the replay. The loop
 * gets one callback that starts the game and one that stops it. A bad command line or a replay
 * that can't be prepared exits with 2, a finished replay that doesn't match with 1.
 */
#include "engine/Log.h"
#include "engine/platform/sdl/RunLoop.h"
#include "game/battle/replay/Replayer.h"
#include "game/online/ClientService.h"
#include "game/screens/Screens.h"
#include "game/shell/App.h"
#include "game/shell/startup/CommandLine.h"
#include "game/shell/startup/Startup.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace {

// A folder of the replay's own under the system's temporary folder; empty when none can be made.
std::filesystem::path makeReplayFolder()
{
    std::error_code error;
    std::string name = (std::filesystem::temp_directory_path(error) / "ombrel-replay-XXXXXX").string();
    // mkdtemp rewrites the X's inside name, so the path built from it afterwards is the folder
    // really made. If the lookup of the temporary folder failed, the short circuit keeps mkdtemp
    // from running.
    return !error && ::mkdtemp(name.data()) ? std::filesystem::path(name) : std::filesystem::path();
}

struct FolderRemoval
{
    std::filesystem::path folder;
    ~FolderRemoval()
    {
        std::error_code error;
        // The overload with an error code reports a failed removal there instead of throwing out
        // of the destructor.
        if (!folder.empty()) std::filesystem::remove_all(folder, error);
    }
};

} // namespace

int main(int argc, char** argv)
{
    std::string error;
    const auto launch = game::parseCommandLine({argv + 1, argv + argc}, error);
    if (!launch) {
        std::fprintf(stderr, "ombrel-domains: %s\n%s", error.c_str(), game::usageText());
        return 2;
    }
    if (launch->help) {
        std::fputs(game::usageText(), stdout);
        return 0;
    }
    if (!launch->log.empty()) engine::setLogFile(launch->log);

    game::App app;
    app.resourcesDir = launch->resources;
    app.documentsDir = launch->documents;
    app.random.reseed(launch->seed);
    app.simulator = launch->simulator;
    app.headless = launch->headless;
    app.options.optionsBuild = launch->build;
    app.startMap = launch->map;
    app.autoplay = launch->autoplay;
    app.recording.recordTo = launch->record;
    app.settingFlags = {launch->assetUrl, launch->tintCacheMb, launch->communityUrl,
                        launch->relayHost.has_value()};
    if (launch->relayHost) {
        app.relay.host = *launch->relayHost;
        app.relay.port = launch->relayPort;
    }
    // Pictures decode when first drawn; tinted copies are written and pictures decoded ahead in
    // the background.
    app.imageFiles.deferDecoding = true;
    app.worker.start(3);

    // A replay runs headless in a documents folder of its own, so the player's files are neither
    // read nor written, and it ends at the recorded end.
    FolderRemoval replayFolder;
    if (!launch->replay.empty()) {
        // The guard holds the folder from here on, so the early return below removes it too.
        replayFolder.folder = makeReplayFolder();
        if (replayFolder.folder.empty()) engine::log("replay: no temporary folder can be made");
        if (replayFolder.folder.empty() || !game::prepareReplay(app, launch->replay, replayFolder.folder))
            return 2;
        app.headless = true;
    }

    engine::sdl::RunOptions run;
    run.headless = app.headless;
    run.frames = app.recording.replay ? game::replayFrameBound(app) : launch->frames;
    run.screenshot = launch->screenshot;
    // The job captures the shared pointer by value, which keeps the picture alive until the worker
    // is done with it.
    run.prepareInBackground = [&app](const std::shared_ptr<const engine::PixelImage>& image) {
        app.worker.post([image] { image->prepare(); });
    };
    run.whileMinimised = [&app] { game::serviceClient(app); };
    engine::sdl::RunLoop loop(run);
    // This refers to loop, which is destroyed before app, so it must not be called once main is
    // returning.
    app.recording.quit = [&loop] { loop.requestQuit(); };
    const int status = loop.run(
        [&](engine::Runtime& runtime) {
            // Set before the game starts, since code such as startClientService does nothing while
            // app.runtime is null.
            app.runtime = &runtime;
            app.textureBytes = [&loop] { return static_cast<long long>(loop.imageTextureBytes()); };
            game::registerScreens(app);
            game::startGame(app);
        },
        [&](engine::Runtime&) { game::stopGame(app); });

    if (const std::string line = game::battleLine(app); !line.empty()) {
        std::printf("%s\n", line.c_str());
        std::fflush(stdout);
    }
    if (app.recording.replay) {
        for (const std::string& line : game::replayReport(app)) engine::log(line);
        // A mismatch only replaces a status of 0; a failure of the loop itself keeps its own
        // status.
        if (status == 0 && !game::replayMatched(app)) return 1;
    }
    return status;
}
