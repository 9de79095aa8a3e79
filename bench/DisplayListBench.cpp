// Cost of one frame of the display list: the runtime's step (a transition and a frame
// listener move every object) and the software render of the stage at 1280 x 720.

#include "engine/display/Circle.h"
#include "engine/display/Line.h"
#include "engine/display/Rect.h"
#include "engine/display/Text.h"
#include "engine/platform/sdl/SurfaceRender.h"
#include "engine/runtime/Runtime.h"

#include <SDL2/SDL_ttf.h>
#include <benchmark/benchmark.h>
#include <cmath>

using namespace engine;

namespace {

// Declaration order matters here: the clock comes first because the runtime is initialised from
// it.
struct Scene
{
    std::shared_ptr<VirtualClock> clock = std::make_shared<VirtualClock>();
    Runtime rt{clock};
    std::shared_ptr<sdl::TextRasterizer> text = std::make_shared<sdl::TextRasterizer>();
    sdl::SurfaceTarget target{1280, 720};
    std::vector<std::shared_ptr<DisplayObject>> objects;

    // `count` objects in groups of 20 (like squads of a battle): rects, rounded rects,
    // circles, lines and a few texts, each group turning slowly and every object drifting.
    explicit Scene(int count)
    {
        // Installed before the first Text is made, so the texts have this rasterizer to measure
        // with. The destructor takes it out again, because the default outlives the scene.
        setDefaultTextMeasurer(text);
        for (int i = 0; i < count; ++i) {
            // A new group starts at each multiple of 20, ten to a row. Object 220 opens group 11,
            // in column 1 of row 1, at x = 160 and y = 110. With 2000 objects the last row is at y
            // = 670, still on the 720-high stage.
            if (i % 20 == 0) {
                auto g = rt.stage().add<Group>();
                g->x = 40 + (i / 20 % 10) * 120;
                g->y = 40 + (i / 200) * 70;
                rt.transitions().to(g, {{"rotation", 360}},
                                    TransitionOptions{10000, 0, easing::inOutQuad, {}, {}});
            }
            // The newest group is the stage's last child. The cast holds because only groups are
            // added to the stage directly, and i = 0 has made one before this is first read.
            auto& g = static_cast<Group&>(*rt.stage().child(rt.stage().numChildren() - 1));
            std::shared_ptr<DisplayObject> o;
            switch (i % 20) {
            case 0:
                o = g.add<Text>("Hive " + std::to_string(i), "", 14);
                break;
            case 1:
            case 2:
                o = g.add<Line>(Point{0, 0}, Point{30, 10});
                break;
            case 3:
            case 4:
            case 5:
                o = g.add<RoundedRect>(24, 14, 4);
                break;
            case 6:
            case 7:
            case 8:
            case 9:
            case 10:
                o = g.add<Circle>(8);
                break;
            default:
                o = g.add<Rect>(12, 12);
                break;
            }
            // The multipliers scatter the objects without a random source, so each run draws the
            // same scene. x stays within -40 to 39 and y within -30 to 29; object 3 lands at (-9,
            // 9).
            o->x = (i * 37 % 80) - 40;
            o->y = (i * 53 % 60) - 30;
            o->setFillColor(float(i % 7) / 7, float(i % 5) / 5, 0.6f, 0.9f);
            o->strokeWidth = i % 3 == 0 ? 2 : 0;
            objects.push_back(o);
        }
        rt.addFrameListener([this](const FrameEvent& e) {
            // Adding the index to the phase keeps neighbours out of step. Alpha swings between 0.2
            // and 1, so no object drops out of the drawing by becoming invisible.
            const double phase = e.time / 1000;
            for (std::size_t i = 0; i < objects.size(); ++i)
                objects[i]->alpha = 0.6 + 0.4 * std::sin(phase + i);
        });
    }
    ~Scene() { setDefaultTextMeasurer(nullptr); }
};

void BM_DisplayListFrame(benchmark::State& state)
{
    TTF_Init();
    {
        // The inner block destroys the scene before TTF_Quit, since fonts must be closed while
        // SDL_ttf is still initialised.
        Scene scene(static_cast<int>(state.range(0)));
        for (auto _ : state) {
            scene.rt.step();
            scene.target.render(scene.rt.stage(), *scene.text);
        }
        benchmark::DoNotOptimize(scene.target.pixel(640, 360));
    }
    TTF_Quit();
}

void BM_DisplayListUpdate(benchmark::State& state)
{
    Scene scene(static_cast<int>(state.range(0)));
    for (auto _ : state) scene.rt.step();
    benchmark::DoNotOptimize(scene.objects.front()->alpha);
}

} // namespace

BENCHMARK(BM_DisplayListFrame)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DisplayListUpdate)->Arg(2000)->Unit(benchmark::kMicrosecond);
