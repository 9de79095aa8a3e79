#include "game/shell/startup/Startup.h"

#include "engine/Log.h"
#include "engine/runtime/Runtime.h"
#include "game/lib/FlagPickerDisplay.h"
#include "game/shell/App.h"
#include "game/shell/loader/Loader.h"
#include "game/shell/profile/Profile.h"
#include "game/shell/profile/Saves.h"

#include <cstdio>

namespace game {

namespace {

// The band at the top of a screen that the top bar's counters and the screens' titles take.
constexpr double kTopBandHeight = 56;

OverlaySettings overlaySettings(App& app)
{
    // The text lookup is passed as a function, so a key is resolved in the language current at the
    // time of the call. It holds a reference to app, which must outlive whatever keeps these
    // settings.
    return {app.scaleGraphics, app.options_txt_offset, app.fontMain, app.options.options_console,
            [&app](std::string_view key) { return get_txt(app.language, key); }};
}

void startLanguages(App& app)
{
    app.xml.resourcesDir = app.resourcesDir;
    app.language.init(app.xml, {app.resourcesDir, app.documentsDir, app.options.options_debug, &app.fontMain,
                                &app.fontNumbers});
    app.language.setDefLangFiles(app.fontMain, std::nullopt);
    for (const char* id : {"en", "ko", "jp", "ru"}) app.language.add_lang_xml(id);
    // The hint bar is made after the languages and released by stopGame, so the callback checks
    // for it on each call.
    app.language.resetHintBar = [&app] {
        if (app.hints) app.hints->reset();
    };
    app.language.newPickerDisplay = [&app](FlagPicker& picker) { return newFlagPickerDisplay(app, picker); };
    // Runs last, once the four languages and both callbacks are in place.
    app.language.loadSettings(deviceLanguageCode());
}

} // namespace

void startGame(App& app)
{
    if (app.app_started) return;
    app.app_started = true;

    engine::Runtime& rt = *app.runtime;
    app.W = rt.width();
    app.H = rt.height();
    app.fontMain = ""; // the engine's system font
    app.scaleGraphics = 2;
    app.gameScale = 1;
    app.leadersScale = 2;

    deriveBuildFlags(app.options, app.simulator);
    app.saves.startWorker();
    app.mainGroup = rt.stage().add<engine::Group>();
    attachMedia(app, rt);

    newSFX(app, app.headless, app.options.optionsBuild);
    app.audio->followFrames(rt);
    app.loading = std::make_unique<LoadingWindow>(rt, app.mainGroup, overlaySettings(app));
    app.particles = std::make_unique<engine::EmitterLoader>(app.resourcesDir, app.imageFiles, app.random);
    app.particles->attach(rt);
    startLanguages(app);
    app.physics = std::make_unique<engine::PhysicsWorld>();
    app.profiling = newProfiling(app.options.options_debug, rt, rt.stage(),
                                 {app.textureBytes, [&app] { return countAppState(app); }});
    app.hints = std::make_unique<HintBar>(rt, app.mainGroup, overlaySettings(app));
    app.messages = std::make_unique<MessageStack>(rt, overlaySettings(app));
    resizeHandler(app);

    login_obj_reset(app);
    app.rules = Rules{};
    loadSettingsFile(app);

    app.loader = std::make_shared<Loader>(app);
    app.loader->start();

    if (app.simulator)
        show_msg(app, "options: " + app.options.optionsBuild + ", " + app.options.optionsPublisher + ", " +
                          app.options.optionsVersion);
}

void stopGame(App& app)
{
    // A profile that was never loaded is not written over the stored one.
    if (app.profileLoaded) saveData(app);
    app.saves.stopWorker(); // the last writes end before the game does
    // The callback is moved out and cleared before it runs, so it cannot be run twice through the
    // screen, and it stays alive even if the screen goes away meanwhile.
    if (ScreenObj* screen = app.director.getCurrHandler(); screen && screen->removeAll) {
        auto removeAll = std::move(screen->removeAll);
        screen->removeAll = nullptr;
        removeAll();
    }
    // These parts go while app.runtime is still set; the pointer is cleared only at the end.
    app.profiling.reset();
    app.messages.reset();
    app.hints.reset();
    app.loading.reset();
    app.particles.reset();
    app.physics.reset();
    app.sfx.reset();
    app.audio.reset();
    app.loader.reset();
    app.worker.finish(); // the copies in flight reach their files, their log lines are written
    app.runtime = nullptr;
}

void resizeHandler(App& app)
{
    app.W = app.runtime->width();
    app.H = app.runtime->height();
    // The present scale is passed in as the fallback: 1920 by 1080 gives 3, while a shorter side
    // under 450 keeps what was set before.
    if (app.options.options_mobile) app.scaleGraphics = scaleFromLadder(app.W, app.H, app.scaleGraphics);
}

void show_msg(App& app, const std::string& text)
{
    engine::log("msg: " + text);
    if (!app.messages || !app.runtime) return;
    // The stack lies above everything else on the stage, below the safe margin and the band at the
    // top that the top bar's counters and the screens' titles take (the end of battle's title
    // reaches about 50 units down): the first toast's top edge (half its 31 units, or half its
    // text's line) lies under it.
    const std::shared_ptr<engine::Group>& stack = app.messages->group();
    app.runtime->stage().insert(stack);
    app.messages->show_msg(text);
    const double sg = app.scaleGraphics;
    stack->x = 0;
    stack->y = (app.options.options_save_border_h + kTopBandHeight) * sg + std::max(16.0, 8 * sg);
}

void hideHintBar(App& app)
{
    if (app.hints) app.hints->removeHint();
}

// Gives an empty string when no battle outcome is recorded. Only the two numbers go through the
// fixed buffer; the map and result are joined as strings, so their length does not matter.
std::string battleLine(const App& app)
{
    if (!app.battleOutcome) return {};
    const App::BattleOutcome& b = *app.battleOutcome;
    char figures[96];
    std::snprintf(figures, sizeof figures, " frames=%lld seconds=%.14g", b.frames, b.seconds);
    return "battle: map=" + b.map + " result=" + b.result + figures;
}

} // namespace game
