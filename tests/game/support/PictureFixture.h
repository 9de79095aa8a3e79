#pragma once

// Pictures drawn by the software renderer: SDL_ttf for the suite, the real text rasterizer as the
// default measurer while a test runs (the default one is put back after), and a pixel comparison.
//
//   class MyPictureTest : public test::Pictures<test::AppFixture> {};
//   engine::sdl::SurfaceTarget shot(w, h);
//   shot.render(runtime.stage(), *text);

#include "engine/platform/sdl/SurfaceRender.h"
#include "engine/platform/sdl/TextRasterizer.h"

#include <SDL2/SDL_ttf.h>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace game::test {

template <class Base> class Pictures : public Base
{
protected:
    static void SetUpTestSuite() { ASSERT_EQ(TTF_Init(), 0) << TTF_GetError(); }
    static void TearDownTestSuite() { TTF_Quit(); }

    Pictures() { engine::setDefaultTextMeasurer(text); }
    ~Pictures() override { engine::setDefaultTextMeasurer(measurer_); }

    // Pixels of the box that differ between the two pictures.
    static int changedPixels(const engine::sdl::SurfaceTarget& a, const engine::sdl::SurfaceTarget& b, int x0,
                             int y0, int x1, int y1)
    {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const engine::sdl::Rgba p = a.pixel(x, y), q = b.pixel(x, y);
                n += p.r != q.r || p.g != q.g || p.b != q.b;
            }
        return n;
    }

    // With OD_SHOT_DIR set, the stage as NAME.png in that folder: what the test saw, to look at.
    void keepShot(const std::string& name)
    {
        const char* dir = std::getenv("OD_SHOT_DIR");
        if (!dir) return;
        engine::sdl::SurfaceTarget target(static_cast<int>(this->app.W), static_cast<int>(this->app.H));
        target.render(this->runtime.stage(), *text);
        target.savePng(std::string(dir) + "/" + name + ".png");
    }

    const std::shared_ptr<engine::TextMeasurer> measurer_ = engine::defaultTextMeasurer();
    const std::shared_ptr<engine::sdl::TextRasterizer> text = std::make_shared<engine::sdl::TextRasterizer>();
};

} // namespace game::test
