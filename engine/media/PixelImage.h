#pragma once

// PixelImage: a CPU-side picture, straight (not premultiplied) RGBA, 8 bits per channel,
// rows top to bottom. Every image made in a run gets its own id(), so caches of derived
// pixels (effects, textures) can key on it without holding the image.
//
// A deferred image knows its size at once and makes its pixels on first access (pixel(),
// data(), or prepare()), from whichever thread asks first; the others wait for it. Decoding a
// file that is never drawn, or tinting a copy that is never shown, so costs nothing.
//
//   auto img = engine::loadImageFile(dir / "image/flags/l2.png");       // null when unusable
//   auto later = engine::loadImageFileDeferred(dir / "maps/map37.png");  // size now, pixels later
//   if (img) engine::savePng(*img, documents / "copy.png");
//
// Loading and saving go through SDL2_image; these are the only functions here that touch SDL.

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

struct SDL_Surface;

namespace engine {

class PixelImage
{
public:
    // Writes the pixels of a deferred image into `pixels` (width x height x 4 bytes, zeroed); false
    // when it could not (the image stays transparent; the fill logs why).
    using Fill = std::function<bool(std::vector<std::uint8_t>& pixels)>;

    // A transparent image; sizes below 1 become 1.
    PixelImage(int width, int height);
    // A deferred image of that size.
    PixelImage(int width, int height, Fill fill);
    PixelImage(const PixelImage&) = delete;
    PixelImage& operator=(const PixelImage&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    std::uint64_t id() const { return id_; }
    std::size_t bytes() const { return static_cast<std::size_t>(width_) * height_ * 4; }
    // Whether the pixels are in memory (always, unless deferred and not yet asked for).
    bool prepared() const { return prepared_.load(std::memory_order_acquire); }
    // Makes the pixels now (a no-op once they are made).
    void prepare() const
    {
        if (!prepared()) makePixels();
    }

    std::uint8_t* pixel(int x, int y) { return &data()[(static_cast<std::size_t>(y) * width_ + x) * 4]; }
    const std::uint8_t* pixel(int x, int y) const
    {
        return &data()[(static_cast<std::size_t>(y) * width_ + x) * 4];
    }
    std::vector<std::uint8_t>& data()
    {
        prepare();
        return data_;
    }
    const std::vector<std::uint8_t>& data() const
    {
        prepare();
        return data_;
    }

    // A copy with an id of its own (made with the pixels, not deferred).
    std::shared_ptr<PixelImage> clone() const;

private:
    void makePixels() const;

    int width_, height_;
    std::uint64_t id_;
    mutable std::vector<std::uint8_t> data_;
    mutable Fill fill_;
    mutable std::mutex fillLock_;
    mutable std::atomic<bool> prepared_{true};
};

// Decodes an image file (PNG and whatever SDL2_image reads); null when the file is missing or
// does not decode.
std::shared_ptr<PixelImage> loadImageFile(const std::filesystem::path& file);
// A PNG's size from its header and its pixels decoded on first access; other files, and PNGs
// whose header does not read, are decoded at once as by loadImageFile.
std::shared_ptr<PixelImage> loadImageFileDeferred(const std::filesystem::path& file);

// A copy of an SDL surface of any pixel format; null when it cannot be converted.
std::shared_ptr<PixelImage> imageFromSurface(SDL_Surface* surface);

// Writes a PNG through a temporary file beside the target and a rename, so a failed write
// never leaves a broken file under the target's name. Creates missing parent folders.
bool savePng(const PixelImage& image, const std::filesystem::path& file);

// The image as PNG bytes, compressed for speed rather than size; empty when it cannot be encoded.
std::string encodePngFast(const PixelImage& image);

} // namespace engine
