/*
 * Runs the startup work as a queue of steps, one for each frame, so that the loading window can
 * show progress in between. start fills the queue and installs the frame listener, runFrame takes
 * a step and updates the text, and finish closes the window and hands over to the resize listener.
 * The last step chooses the first screen. After that, onScreenResized rebuilds the menu screens
 * when the size changes.
 */
#include "game/shell/loader/Loader.h"

#include "engine/Log.h"
#include "engine/runtime/Runtime.h"
#include "game/lib/NumberText.h"
#include "game/shell/App.h"
#include "game/shell/TintCache.h"
#include "game/shell/director/Navigation.h"
#include "game/shell/profile/Saves.h"
#include "game/shell/startup/Startup.h"

#include <cmath>

namespace game {

namespace {

// Must equal the number of steps in buildSteps, because the percentage is worked out from it.
constexpr int kStepCount = 10;

void loaderShow(App& app)
{
    if (app.loading) app.loading->loaderShow();
}

void loaderClose(App& app)
{
    if (app.loading) app.loading->loaderClose({});
}

void bringLoaderToFront(App& app)
{
    if (auto* window = app.loading ? app.loading->shown() : nullptr) window->parent()->toFront(window);
}

void setLoaderText(App& app, const std::string& text)
{
    if (app.loading) app.loading->setText(text);
}

void loadSounds(App& app)
{
    if (app.sfx) addStartupSounds(*app.sfx);
}

void loadMusic(App& app)
{
    if (app.sfx) addStartupMusic(*app.sfx);
}

void addSheet(App& app, const char* id, const char* folder, int loopCount)
{
    add_decor(app, id, folder, loopCount);
}

} // namespace

Loader::Loader(App& app) : app_(app) {}

void Loader::start()
{
    steps_ = buildSteps();
    startTime_ = app_.runtime->systemTimer();
    loaderShow(app_);
    // The listener does not keep the loader alive: the loader must be owned by a shared pointer
    // until it has finished, or the remaining steps are not run.
    std::weak_ptr<Loader> weak = weak_from_this();
    runner_ = app_.runtime->addFrameListener([weak](const engine::FrameEvent&) {
        if (auto self = weak.lock()) self->runFrame();
    });
}

// A step returns true when it is done; false would put it back at the front to run again on the
// next frame. The order matters at the end: the maps are scanned before the last step can open a
// screen.
std::vector<Loader::Step> Loader::buildSteps()
{
    App& app = app_;
    return {
        [&app] {
            if (app.options.options_sfx) loadSounds(app);
            return true;
        },
        [&app] {
            if (app.options.options_sfx) loadMusic(app);
            return true;
        },
        [&app] {
            for (const char* id : {"l1", "l2", "l3", "l4", "l5", "l6", "h1", "h2", "h3", "h4", "h5", "h6"})
                addSheet(app, id, "sprites2", 1);
            return true;
        },
        [&app] {
            for (const char* id : {"f1", "f2", "f5", "cyclope100"}) addSheet(app, id, "sprites2", 1);
            return true;
        },
        [&app] {
            addSheet(app, "boss1", "sprites2", 1);
            return true;
        },
        [&app] {
            addSheet(app, "stuff1", "sprites1", 0);
            for (const char* id : {"stuff2", "stuff3", "stuff4"}) addSheet(app, id, "sprites1", 1);
            return true;
        },
        [&app] {
            scanMapsIntoDomains(app);
            return true;
        },
        [&app] {
            registerOmbrelMulti();
            return true;
        },
        [] { return true; },
        [&app] {
            // The editor goes straight to its scene without loading the profile. Otherwise the
            // profile is loaded and marked so before a battle or the menu opens, and a replay
            // takes precedence over a plain start map.
            if (app.options.options_editor) {
                app.director.changeScene(app, "src.screenGame");
            } else {
                loadData(app);
                app.profileLoaded = true;
                if (const auto& replay = app.recording.replay)
                    show_game(app, app.startMap, replay->side, replay->online);
                else if (app.startMap)
                    show_game(app, app.startMap);
                // No battle on the way (no start map, or one that was refused): the menu.
                if (!app.changingscene) show_menu(app);
            }
            return true;
        },
    };
}

void Loader::runFrame()
{
    if (finished_) return;
    // Repeated on each frame, since a step may have opened a screen in front of the loading
    // window.
    bringLoaderToFront(app_);
    if (steps_.empty()) {
        finish();
        return;
    }
    // A step may open a screen; take it out before running it so it never runs twice.
    Step step = std::move(steps_.front());
    steps_.erase(steps_.begin());
    if (!step()) steps_.insert(steps_.begin(), std::move(step));
    // After the first step nine are left: 11 - 9 = 2, and 2 * 100 / 11 rounds down to 18%. After
    // the last one it is 11 of 11, so 100% stands until the next frame finds the queue empty and
    // finishes.
    const int done = kStepCount + 1 - static_cast<int>(steps_.size());
    progressText_ = get_txt(app_.language, "loading") + ": " +
                    formatNumber(std::floor(done * 100.0 / (kStepCount + 1))) + "%";
    setLoaderText(app_, progressText_);
}

void Loader::finish()
{
    finished_ = true;
    loaderClose(app_);
    engine::log("mainHandler:game loaded in " + formatNumber(app_.runtime->systemTimer() - startTime_) +
                "ms");
    app_.runtime->removeListener(runner_);
    App& app = app_;
    // Installed only now, so a resize during loading does not rebuild a screen from here. It
    // captures the app and not the loader, which may be gone by then.
    app_.runtime->addResizeListener([&app](const engine::ResizeEvent&) { onScreenResized(app); });
}

void scanMapsIntoDomains(App& app)
{
    for (int n = 1; n <= 100; ++n) {
        const auto doc = loadMapObj(app, "map" + std::to_string(n), true);
        // Gaps in the numbering are skipped and do not end the scan. A map without a text domain,
        // or with one the rules do not list, is left out as well.
        if (!doc) continue;
        const auto domain = doc->find("domain");
        if (domain == doc->end() || !domain->is_string()) continue;
        const auto row = app.rules.domains.find(domain->get<std::string>());
        if (row != app.rules.domains.end()) appendDomainMap(row->second, n);
    }
}

void onScreenResized(App& app)
{
    // The app still holds the old size here, so equal values mean that nothing changed and the
    // screen is left alone.
    if (app.runtime->width() == app.W && app.runtime->height() == app.H) {
        engine::log("already same sizes!");
        if (app.simulator) show_msg(app, "resize failed");
        return;
    }
    // Comes before the rebuild, so that the new screen is laid out after the resize has been
    // handled. A screen with a name not listed below, such as a battle, is not rebuilt.
    resizeHandler(app);
    const ScreenObj* current = app.director.getCurrHandler();
    if (!current) return;
    const std::string& name = current->name;
    if (name == "menu")
        show_menu(app);
    else if (name == "armory")
        show_armory(app);
    else if (name == "barrack")
        show_barrack(app);
    else if (name == "domain")
        show_domain(app);
    else if (name == "map")
        show_map(app);
}

} // namespace game
