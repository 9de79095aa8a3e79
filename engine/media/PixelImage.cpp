#include "engine/media/PixelImage.h"

#include "engine/Log.h"

#include <SDL.h>
#include <SDL_image.h>
#include <algorithm>
#include <cstring>
#include <png.h>
#include <system_error>

namespace engine {

namespace {

std::uint64_t nextImageId()
{
    static std::atomic<std::uint64_t> counter{0};
    return ++counter;
}

// Copies an SDL surface of any format into straight RGBA rows of exactly width x height.
bool copySurface(SDL_Surface* surface, int width, int height, std::vector<std::uint8_t>& out)
{
    SDL_Surface* rgba = surface ? SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
    if (!rgba) return false;
    const bool fits = rgba->w == width && rgba->h == height;
    if (fits && SDL_LockSurface(rgba) == 0) {
        const auto* src = static_cast<const std::uint8_t*>(rgba->pixels);
        for (int row = 0; row < height; ++row)
            std::memcpy(out.data() + static_cast<std::size_t>(row) * width * 4,
                        src + static_cast<std::size_t>(row) * rgba->pitch,
                        static_cast<std::size_t>(width) * 4);
        SDL_UnlockSurface(rgba);
    }
    SDL_FreeSurface(rgba);
    return fits;
}

} // namespace

PixelImage::PixelImage(int width, int height)
    : width_(std::max(1, width)), height_(std::max(1, height)), id_(nextImageId()), data_(bytes(), 0)
{
}

PixelImage::PixelImage(int width, int height, Fill fill)
    : width_(std::max(1, width)), height_(std::max(1, height)), id_(nextImageId()), fill_(std::move(fill))
{
    prepared_.store(!fill_, std::memory_order_release);
    if (!fill_) data_.assign(bytes(), 0);
}

void PixelImage::makePixels() const
{
    const std::lock_guard<std::mutex> lock(fillLock_);
    if (prepared_.load(std::memory_order_relaxed)) return;
    data_.assign(bytes(), 0);
    if (!fill_(data_)) std::fill(data_.begin(), data_.end(), 0);
    fill_ = nullptr; // what it held (a file name, a source image) is no longer needed
    prepared_.store(true, std::memory_order_release);
}

std::shared_ptr<PixelImage> PixelImage::clone() const
{
    auto copy = std::make_shared<PixelImage>(width_, height_);
    copy->data_ = data();
    return copy;
}

std::shared_ptr<PixelImage> imageFromSurface(SDL_Surface* surface)
{
    if (!surface) return nullptr;
    auto image = std::make_shared<PixelImage>(surface->w, surface->h);
    if (surface->w > 0 && surface->h > 0 &&
        !copySurface(surface, image->width(), image->height(), image->data()))
        return nullptr;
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

std::shared_ptr<PixelImage> loadImageFileDeferred(const std::filesystem::path& file)
{
    png_image header{};
    header.version = PNG_IMAGE_VERSION;
    const bool png = png_image_begin_read_from_file(&header, file.string().c_str()) != 0;
    png_image_free(&header);
    if (!png || header.width < 1 || header.height < 1 || header.width > (1u << 15) ||
        header.height > (1u << 15))
        return loadImageFile(file);
    const int w = static_cast<int>(header.width), h = static_cast<int>(header.height);
    return std::make_shared<PixelImage>(w, h, [file, w, h](std::vector<std::uint8_t>& pixels) {
        SDL_Surface* loaded = IMG_Load(file.string().c_str());
        const bool ok = copySurface(loaded, w, h, pixels);
        if (loaded) SDL_FreeSurface(loaded);
        if (!ok) log("image: " + file.string() + " changed or broke since its header was read; drawn empty");
        return ok;
    });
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

std::string encodePngFast(const PixelImage& image)
{
    png_image out{};
    out.version = PNG_IMAGE_VERSION;
    out.width = static_cast<png_uint_32>(image.width());
    out.height = static_cast<png_uint_32>(image.height());
    out.format = PNG_FORMAT_RGBA;
    out.flags = PNG_IMAGE_FLAG_FAST;
    png_alloc_size_t size = PNG_IMAGE_PNG_SIZE_MAX(out);
    std::string bytes(size, '\0');
    const bool ok = png_image_write_to_memory(&out, bytes.data(), &size, 0, image.data().data(),
                                              static_cast<png_int_32>(image.width() * 4), nullptr) != 0;
    png_image_free(&out);
    if (!ok) return {};
    bytes.resize(size);
    return bytes;
}

} // namespace engine
