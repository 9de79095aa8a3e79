#include "engine/media/PixelImage.h"

#include <SDL.h>
#include <SDL_image.h>
#include <algorithm>
#include <atomic>
#include <cstring>
#include <system_error>

namespace engine {

namespace {

std::uint64_t nextImageId()
{
    static std::atomic<std::uint64_t> counter{0};
    return ++counter;
}

} // namespace

PixelImage::PixelImage(int width, int height)
    : width_(std::max(1, width)), height_(std::max(1, height)), id_(nextImageId()),
      data_(static_cast<std::size_t>(width_) * height_ * 4, 0)
{
}

std::shared_ptr<PixelImage> PixelImage::clone() const
{
    auto copy = std::make_shared<PixelImage>(width_, height_);
    copy->data_ = data_;
    return copy;
}

std::shared_ptr<PixelImage> imageFromSurface(SDL_Surface* surface)
{
    if (!surface) return nullptr;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    if (!rgba) return nullptr;
    auto image = std::make_shared<PixelImage>(rgba->w, rgba->h);
    if (rgba->w > 0 && rgba->h > 0 && SDL_LockSurface(rgba) == 0) {
        const auto* src = static_cast<const std::uint8_t*>(rgba->pixels);
        for (int row = 0; row < rgba->h; ++row)
            std::memcpy(image->pixel(0, row), src + static_cast<std::size_t>(row) * rgba->pitch,
                        static_cast<std::size_t>(rgba->w) * 4);
        SDL_UnlockSurface(rgba);
    }
    SDL_FreeSurface(rgba);
    return image;
}

std::shared_ptr<PixelImage> loadImageFile(const std::filesystem::path& file)
{
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return nullptr;
    SDL_Surface* loaded = IMG_Load(file.string().c_str());
    if (!loaded) return nullptr;
    auto image = imageFromSurface(loaded);
    SDL_FreeSurface(loaded);
    return image;
}

bool savePng(const PixelImage& image, const std::filesystem::path& file)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
    const fs::path temp = fs::path(file).concat(".tmp");
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(image.data().data()), image.width(),
                                           image.height(), 32, image.width() * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) return false;
    const bool written = IMG_SavePNG(surface, temp.string().c_str()) == 0;
    SDL_FreeSurface(surface);
    if (written) fs::rename(temp, file, ec);
    if (!written || ec) {
        fs::remove(temp, ec);
        return false;
    }
    return true;
}

} // namespace engine
