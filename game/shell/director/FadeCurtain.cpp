#include "game/shell/director/FadeCurtain.h"

#include "engine/display/Rect.h"
#include "engine/display/Text.h"
#include "engine/runtime/Runtime.h"
#include "game/lib/NumberText.h"
#include "game/shell/App.h"
#include "game/shell/startup/Startup.h"

#include <cmath>

namespace game {

namespace {

// State of one curtain, kept between frames; step is the alpha added per frame and grows during
// the fade-in.
struct Curtain
{
    std::shared_ptr<engine::Group> group;
    std::shared_ptr<engine::Text> label;
    double step = 0.02;
    bool fadingIn = true;
    engine::ListenerId listener = 0;
};

bool loadingWindowShown(const App& app)
{
    return app.loading && app.loading->shown();
}

void runSwitch(App& app, Curtain& curtain, const std::function<void()>& action)
{
    std::weak_ptr<engine::DisplayObject> before;
    if (ScreenObj* old = app.director.getCurrHandler()) before = old->shared_from_this();
    action();
    // Loading is done: fading out over the new screen, the word would show through its texts
    // (a loading window the new screen opened shows its own).
    curtain.label->isVisible = false;
    app.runtime->stage().toFront(curtain.group.get());
    // A switch that built nothing (no such module) leaves the old screen as it was.
    if (ScreenObj* screen = app.director.getCurrHandler(); screen && screen != before.lock().get())
        addSceneCaption(app, *screen);
    curtain.fadingIn = false;
    app.changingscene = false;
}

// One frame of the curtain; false once it is gone.
bool stepCurtain(App& app, Curtain& curtain, const std::function<void()>& action,
                 const std::function<WaitState()>& wait)
{
    engine::Group& g = *curtain.group;
    if (!curtain.fadingIn) {
        g.alpha = (g.alpha - 0.01) * 0.95;
        if (g.alpha > 0) return true;
        g.removeSelf();
        return false;
    }
    // The start-up loader's window may still be fading out under a curtain that fades in.
    curtain.label->isVisible = !loadingWindowShown(app);
    g.alpha += curtain.step;
    curtain.step += 0.005;
    if (g.alpha < 1) return true;
    g.alpha = 1;
    if (wait) {
        const WaitState state = wait();
        if (state.busy) {
            if (state.done && state.total)
                curtain.label->setText(get_txt(app.language, "downloading") + " " +
                                       std::to_string(*state.done) + "/" + std::to_string(*state.total));
            return true;
        }
    }
    runSwitch(app, curtain, action);
    return true;
}

int removeFillEffects(engine::DisplayObject& object)
{
    int count = 0;
    if (object.fillEffect) {
        object.fillEffect.reset();
        ++count;
    }
    if (auto* group = dynamic_cast<engine::Group*>(&object))
        for (const auto& child : group->children()) count += removeFillEffects(*child);
    return count;
}

} // namespace

void show_fade_gfx(App& app, std::function<void()> action, std::function<WaitState()> wait)
{
    if (app.changingscene) return;
    engine::Runtime& rt = *app.runtime;
    const double sg = app.scaleGraphics;

    auto curtain = std::make_shared<Curtain>();
    curtain->group = rt.stage().add<engine::Group>();
    curtain->group->alpha = 0;
    hideHintBar(app);
    auto back = curtain->group->add<engine::Rect>(app.W, app.H);
    back->x = app.W / 2;
    back->y = app.H / 2;
    back->setFillColor(0.1f, 0.1f, 0.1f);
    curtain->label =
        curtain->group->add<engine::Text>(get_txt(app.language, "loading"), app.fontMain, 24 * sg);
    curtain->label->x = app.W / 2;
    curtain->label->y = app.H - 40 * sg;
    app.changingscene = true;

    // The listener owns the curtain; every way out of a switch clears changingscene.
    curtain->listener = rt.addFrameListener(
        [&app, curtain, action = std::move(action), wait = std::move(wait)](const engine::FrameEvent&) {
            bool alive = false;
            try {
                alive = stepCurtain(app, *curtain, action, wait);
            } catch (...) {
                // With the flag left up, later calls to show_fade_gfx would return at once and
                // drop their switches.
                app.changingscene = false;
                curtain->group->removeSelf();
                app.runtime->removeListener(curtain->listener);
                throw;
            }
            if (!alive) app.runtime->removeListener(curtain->listener);
        });
}

double sceneCaptionBottom(const App& app)
{
    // The third line is centred at 26 sg; its line box in the 8 sg font and the outline reach 33 sg.
    return 33 * app.scaleGraphics;
}

void addSceneCaption(App& app, ScreenObj& screen)
{
    const double sg = app.scaleGraphics;
    auto caption = screen.add<engine::Group>();

    // A screen named map with the AI on and skill level 3 gives map/AI:true/Skills:3/; parts the
    // screen has no value for are left out.
    std::string namePart = (screen.name.empty() ? "undefined" : screen.name) + "/";
    if (screen.ai) namePart += std::string("AI:") + (*screen.ai ? "true" : "false") + "/";
    if (screen.ai_skills_level) namePart += "Skills:" + formatNumber(*screen.ai_skills_level) + "/";
    const std::string first = screen.id ? namePart + *screen.id + "/" : namePart;

    auto line = [&](const std::string& text, double y) {
        auto t = newOutlinedText(*caption, text, 0, y, app.fontMain, 8 * sg, 1, 0, 1);
        t->setAttr("anchorX", 0);
        return t;
    };
    line(first, 12);
    line("v" + app.options.optionsVersion + app.options.optionsBuild.substr(0, 1), 16 * sg);
    auto scaleLine = line(formatNumber(std::round(sg * 100)) + "%", 26 * sg);

    // Tapping the scale line strips every fill effect on the stage and reports the count.
    std::weak_ptr<OutlinedText> weakLine = scaleLine;
    // The listener is attached to the line itself, so it holds the line weakly to avoid an
    // ownership cycle.
    scaleLine->addTapListener([&app, weakLine, namePart](const engine::TapEvent&) {
        auto l = weakLine.lock();
        if (!l || l->removed()) return false;
        const int count = removeFillEffects(app.runtime->stage());
        l->setText(namePart + "shaders:" + std::to_string(count) + "/");
        return true;
    });
}

} // namespace game
