#pragma once

// PixelImage: a CPU-side picture, straight (not premultiplied) RGBA, 8 bits per channel,
// rows top to bottom. Every image made in a run gets its own id(), so caches of derived
// pixels (effects, textures) can key on it without holding the image.
//
//   auto img = engine::loadImageFile(dir / "image/flags/l2.png");   // null when unusable
//   if (img) engine::savePng(*img, documents / "copy.png");
//
// Loading and saving go through SDL2_image; these are the only functions here that touch SDL.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

struct SDL_Surface;

namespace engine {

class PixelImage
{
public:
    // A transparent image; sizes below 1 become 1.
    PixelImage(int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }
    std::uint64_t id() const { return id_; }
    std::size_t bytes() const { return data_.size(); }

    std::uint8_t* pixel(int x, int y) { return &data_[(static_cast<std::size_t>(y) * width_ + x) * 4]; }
    const std::uint8_t* pixel(int x, int y) const
    {
        return &data_[(static_cast<std::size_t>(y) * width_ + x) * 4];
    }
    std::vector<std::uint8_t>& data() { return data_; }
    const std::vector<std::uint8_t>& data() const { return data_; }

    // A copy with an id of its own.
    std::shared_ptr<PixelImage> clone() const;

private:
    int width_, height_;
    std::uint64_t id_;
    std::vector<std::uint8_t> data_;
};

// Decodes an image file (PNG and whatever SDL2_image reads); null when the file is missing or
// does not decode.
std::shared_ptr<PixelImage> loadImageFile(const std::filesystem::path& file);

// A copy of an SDL surface of any pixel format; null when it cannot be converted.
std::shared_ptr<PixelImage> imageFromSurface(SDL_Surface* surface);

// Writes a PNG through a temporary file beside the target and a rename, so a failed write
// never leaves a broken file under the target's name. Creates missing parent folders.
bool savePng(const PixelImage& image, const std::filesystem::path& file);

} // namespace engine
