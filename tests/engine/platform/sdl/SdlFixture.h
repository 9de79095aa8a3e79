/*
 * Gives each test an empty stage, a text rasterizer and an off-screen target. Tests fill the
 * stage, call render() and then read pixels with at() or litPixels(), which see the last render
 * and not later scene changes. The font library is started once per suite and outlives each test's
 * rasterizer.
 */
#pragma once

#include "engine/platform/sdl/SurfaceRender.h"
#include "engine/platform/sdl/TextRasterizer.h"
#include "engine/runtime/Runtime.h"

#include <SDL2/SDL_ttf.h>
#include <gtest/gtest.h>
#include <memory>

// Software rendering of a stage on a 320 x 240 surface with real fonts.
class SdlFixture : public testing::Test
{
protected:
    static void SetUpTestSuite() { ASSERT_EQ(TTF_Init(), 0) << TTF_GetError(); }
    static void TearDownTestSuite() { TTF_Quit(); }

    void SetUp() override
    {
        text = std::make_unique<engine::sdl::TextRasterizer>();
        target = std::make_unique<engine::sdl::SurfaceTarget>(320, 240);
        ASSERT_TRUE(target->valid());
    }
    void TearDown() override
    {
        // Both must go before TearDownTestSuite shuts the font library down.
        target.reset();
        text.reset();
    }

    engine::sdl::Rgba draw(int px, int py)
    {
        target->render(stage, *text, {0, 0, 0, 1});
        return target->pixel(px, py);
    }
    void render() { target->render(stage, *text, {0, 0, 0, 1}); }
    engine::sdl::Rgba at(int px, int py) const { return target->pixel(px, py); }
    // Pixels in the box that differ from the black background.
    int litPixels(int x0, int y0, int x1, int y1) const
    {
        // The upper limits are exclusive, so (0, 0, 320, 240) covers the whole surface, and an
        // empty or inverted box gives 0.
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const auto p = at(x, y);
                n += (p.r + p.g + p.b) > 0;
            }
        return n;
    }

    engine::Stage stage;
    std::unique_ptr<engine::sdl::TextRasterizer> text;
    std::unique_ptr<engine::sdl::SurfaceTarget> target;
};
