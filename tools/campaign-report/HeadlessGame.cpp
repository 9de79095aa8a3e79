/*
 * Drives the whole game in this process by moving a manual clock one frame at a time, and supplies
 * the temporary folders such runs keep their documents in. The app's fields are filled in first,
 * start comes next, and only then do frames move the game on.
 */
#include "HeadlessGame.h"

#include "game/battle/screenGame.h"
#include "game/screens/Screens.h"
#include "game/shell/startup/Startup.h"

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <system_error>

namespace report {

HeadlessGame::HeadlessGame(const std::filesystem::path& resources, const std::filesystem::path& documents)
{
    app.resourcesDir = resources;
    app.documentsDir = documents;
    app.runtime = &runtime_;
    app.headless = true;
}

HeadlessGame::~HeadlessGame()
{
    if (app.app_started) game::stopGame(app);
}

void HeadlessGame::start()
{
    game::registerScreens(app);
    game::startGame(app);
}

void HeadlessGame::frames(int n)
{
    for (int i = 0; i < n; ++i) {
        clock_->advance(engine::kFrameMs);
        runtime_.step();
    }
}

bool HeadlessGame::stepUntil(const std::function<bool()>& done, long long limit)
{
    for (long long i = 0; i < limit; ++i) {
        // Tested before each frame, so a condition that already holds costs no step.
        if (done()) return true;
        frames(1);
    }
    // The last frame may have fulfilled the condition; with a limit of 0 this is the only test.
    return done();
}

std::shared_ptr<game::screenGame> HeadlessGame::battle() const
{
    const game::ScreenObj* screen = app.director.getCurrHandler();
    if (!screen || screen->children().empty()) return nullptr;
    auto battle = std::dynamic_pointer_cast<game::screenGame>(screen->children().front());
    return battle && battle->loaded() ? battle : nullptr;
}

ScratchFolder::ScratchFolder(const std::string& prefix)
{
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    // mkdtemp rewrites the X's in place, so the pattern holds the real name afterwards.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a folder like " + pattern);
    path_ = pattern;
}

ScratchFolder::~ScratchFolder()
{
    std::error_code ignored;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(path_, ignored);
}

} // namespace report
