/*
 * Builds pictures of one colour and reads single pixels back as four ints, so tests can compare
 * colours with plain equality.
 */
#pragma once

// Tiny pictures for tests.

#include "engine/media/PixelImage.h"

#include <array>
#include <memory>

namespace testsupport {

using RGBA = std::array<int, 4>;

inline std::shared_ptr<engine::PixelImage> solid(int w, int h, RGBA c)
{
    auto image = std::make_shared<engine::PixelImage>(w, h);
    // Each channel is narrowed to a byte, so 256 would become 0.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int k = 0; k < 4; ++k) image->pixel(x, y)[k] = static_cast<std::uint8_t>(c[k]);
    return image;
}

inline RGBA at(const engine::PixelImage& image, int x, int y)
{
    const std::uint8_t* p = image.pixel(x, y);
    return {p[0], p[1], p[2], p[3]};
}

} // namespace testsupport
