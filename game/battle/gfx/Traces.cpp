// Short-lived effects of hives and squads in the top effect layer: the lightning and laser traces
// and the floating texts.

#include "engine/display/Line.h"
#include "engine/display/Sprite.h"
#include "engine/runtime/Runtime.h"
#include "game/battle/gfx/BattleLooks.h"
#include "game/battle/screenGame.h"
#include "game/lib/ombrelArt.h"
#include "game/shell/App.h"

namespace game {

void addLightningTrace(engine::Random& random, gfxGroup& layer, engine::Point from, engine::Point to)
{
    // The thinnest strand stays at full strength longest, so the bolt seems to narrow as it dies.
    static constexpr struct
    {
        double width;
        int ttl;
    } strands[] = {{1, 8}, {2, 4}, {3, 1}};
    for (const auto& strand : strands) {
        auto line = std::make_shared<engine::Line>();
        line->append(from.x, from.y);
        for (double k : {0.25, 0.5, 0.75}) {
            // A draw of 0.75 shifts by 5 units, one of 0.25 by -5. Drawing into named values fixes
            // the order, x before y; as call arguments the order would be open. One bolt takes 18
            // draws from the generator.
            const double jx = (random.next() - 0.5) * 20;
            const double jy = (random.next() - 0.5) * 20;
            line->append(from.x + (to.x - from.x) * k + jx, from.y + (to.y - from.y) * k + jy);
        }
        // Both ends are free of jitter, so the three strands meet exactly at the two points.
        line->append(to.x, to.y);
        line->strokeWidth = strand.width;
        line->setStrokeColor(1, 1, 1);
        EffectLife life;
        life.isPlaying = true;
        life.tta = true;
        life.ttl = strand.ttl;
        layer.insert(line, life);
    }
}

void screenGame::add_super_lighting_trace(engine::Point from, engine::Point to)
{
    addLightningTrace(app_.random, *gfxmc, from, to);
}

// Two lines flash over each other and a blast follows at the target. Transitions drive both lines,
// not the layer's turn.
void screenGame::add_laser_trace(engine::Point from, engine::Point to)
{
    engine::Transitions& transitions = runtime_.transitions();
    // Raises the line to its peak, holds it, fades it to 0 and removes it, then calls `after`.
    // Mind the argument order: each duration comes before its wait.
    const auto fade = [&transitions](const std::shared_ptr<engine::Line>& line, double peak, double in,
                                     double delay, double out, double hold, std::function<void()> after) {
        engine::TransitionOptions show;
        show.time = in;
        show.delay = delay;
        show.easing = engine::easing::outQuad;
        // This runs after the function has returned, so the values are copied. The line is held
        // weakly, and one that was removed meanwhile ends the chain without calling `after`.
        show.onComplete = [&transitions, weak = std::weak_ptr<engine::Line>(line), out, hold, after] {
            auto shown = weak.lock();
            if (!shown || shown->removed()) return;
            engine::TransitionOptions hide;
            hide.time = out;
            hide.delay = hold;
            hide.easing = engine::easing::outQuad;
            hide.onComplete = [weak, after] {
                auto gone = weak.lock();
                if (!gone || gone->removed()) return;
                gone->removeSelf();
                if (after) after();
            };
            transitions.to(shown, {{"alpha", 0}}, hide);
        };
        transitions.to(line, {{"alpha", peak}}, show);
    };
    auto white = std::make_shared<engine::Line>(from, to);
    white->strokeWidth = 5;
    white->setStrokeColor(1, 1, 1);
    white->alpha = 0;
    // The plain group insert gives the line an empty life, so the layer never ends it while its
    // transitions run.
    gfxmc->engine::Group::insert(white);
    auto red = std::make_shared<engine::Line>(from, to);
    red->strokeWidth = 3;
    red->setStrokeColor(1, 0, 0);
    red->alpha = 0;
    gfxmc->engine::Group::insert(red);

    std::weak_ptr<gfxGroup> layer = gfxmc;
    // White waits 200 ms, rises for 50, holds for 30 and fades for 10, so the blast comes at about
    // 290 ms.
    fade(white, 0.2, 50, 200, 10, 30, [this, layer, to] {
        auto top = layer.lock();
        if (!top || top->removed()) return;
        const long long n = app_.random.range(1, 3);
        addOneShotGfx(app_, *top, to.x, to.y, "blast_red_" + std::to_string(n));
    });
    // Red starts at 150 ms, peaks at 210 and is gone at about 300. It passes no callback, so there
    // is one blast.
    fade(red, 0.8, 60, 150, 50, 40, nullptr);
}

void screenGame::addMiniTxt(double x, double y, const std::string& text)
{
    auto label = makeOutlinedText(text, 16, 1);
    label->x = x;
    label->y = y;
    // isPlaying stays unset, which counts as alive until the fade sets it to false. From alpha 1
    // that takes 24 steps, 135 of fading and one to finish: 160 steps, rising 96 units.
    EffectLife life;
    life.tta = true;
    life.ttl = 24;
    life.tty = -0.6;
    gfxmc->insert(label, life);
}

} // namespace game
