#pragma once

// Lets captures (engine/media/Capture.h) draw texts with the platform's fonts: installs a
// text pixel source backed by the rasterizer. Uninstall before the rasterizer goes.
//
//   engine::sdl::TextRasterizer text;
//   engine::sdl::useRasterizerForCaptures(text);
//   ...
//   engine::sdl::stopUsingRasterizerForCaptures();

#include "engine/platform/sdl/TextRasterizer.h"

namespace engine::sdl {

void useRasterizerForCaptures(TextRasterizer& rasterizer);
void stopUsingRasterizerForCaptures();

} // namespace engine::sdl
