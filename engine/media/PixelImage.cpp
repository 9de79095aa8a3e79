/*
 * Creates RGBA pictures, fills them on demand and moves them to and from files. Pixels come in
 * through SDL surfaces, converted to one byte order and copied row by row, either at once or
 * inside a fill closure that runs on first access. They go out through SDL2_image by way of a
 * temporary file, or through libpng into a string. Both writers call data(), so writing a deferred
 * image makes its pixels first.
 */
#include "engine/media/PixelImage.h"

#include "engine/Log.h"

#include <SDL.h>
#include <SDL_image.h>
#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <png.h>
#include <system_error>

namespace engine {

namespace {

// Ids start at 1, and the atomic increment keeps them distinct when several threads make images at
// once.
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
    // The output buffer is sized for width x height, so a surface of any other size is refused
    // instead of being copied past its end.
    const bool fits = rgba->w == width && rgba->h == height;
    if (fits && SDL_LockSurface(rgba) == 0) {
        const auto* src = static_cast<const std::uint8_t*>(rgba->pixels);
        // Rows go one at a time because SDL may pad them: pitch can exceed width * 4, while the
        // output has no gaps.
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

// bytes() reads width_ and height_, which are declared before data_ and so are already set when
// the buffer is sized.
PixelImage::PixelImage(int width, int height)
    : width_(std::max(1, width)), height_(std::max(1, height)), id_(nextImageId()), data_(bytes(), 0)
{
}

PixelImage::PixelImage(int width, int height, Fill fill)
    : width_(std::max(1, width)), height_(std::max(1, height)), id_(nextImageId()), fill_(std::move(fill))
{
    // An empty fill counts as prepared and gets its zeroed buffer here; otherwise data_ stays
    // empty until makePixels() runs.
    prepared_.store(!fill_, std::memory_order_release);
    if (!fill_) data_.assign(bytes(), 0);
}

void PixelImage::makePixels() const
{
    // Threads that waited here while another filled the image find the flag set and leave. The
    // lock is held during the fill and is not recursive, so a fill must not ask this same image
    // for its pixels.
    const std::lock_guard<std::mutex> lock(fillLock_);
    if (prepared_.load(std::memory_order_relaxed)) return;
    data_.assign(bytes(), 0);
    // A failed fill may have written some rows already, so everything is zeroed again.
    if (!fill_(data_)) std::fill(data_.begin(), data_.end(), 0);
    fill_ = nullptr; // what it held (a file name, a source image) is no longer needed
    // Release pairs with the acquire in prepared(): a thread that reads true also sees the
    // finished data_. The store has to come last, or half-made pixels would show.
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
    // A surface without area becomes a 1 x 1 transparent image; copySurface would refuse it
    // because the sizes differ.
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
    // Frees libpng's read state only; the width and height fields stay readable below.
    png_image_free(&header);
    if (!png || header.width < 1 || header.height < 1 || header.width > (1u << 15) ||
        header.height > (1u << 15))
        return loadImageFile(file);
    const int w = static_cast<int>(header.width), h = static_cast<int>(header.height);
    // The closure owns its copy of the path and size, since it may run long after this function
    // has returned.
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
    // The surface borrows the image's pixels, so freeing it leaves them alone and the image must
    // outlive it.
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

namespace {

void appendPngBytes(png_structp png, png_bytep data, png_size_t length)
{
    try {
        static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), length);
    } catch (const std::bad_alloc&) {
        png_error(png, "out of memory"); // no exception may cross libpng's C frames
    }
}

void flushPngBytes(png_structp) {} // the bytes go to memory: nothing to flush

[[noreturn]] void failPngWrite(png_structp png, png_const_charp message)
{
    log(std::string("PNG encoding failed: ") + message);
    // libpng requires that an error handler does not return. The jump lands at the setjmp in
    // encodePngFast(), which then returns an empty string.
    png_longjmp(png, 1);
}

// Warnings are about chunks and limits of a file being read; writing our own pixels raises none
// worth a line.
void ignorePngWarning(png_structp, png_const_charp) {}

// Everything the encoder touches after setjmp lives here, outside its frame: a longjmp leaves the
// frame's own objects in no known state.
struct PngWrite
{
    png_structp png = nullptr;
    png_infop info = nullptr;
    std::string bytes;
    ~PngWrite() { png_destroy_write_struct(&png, &info); }
};

} // namespace

std::string encodePngFast(const PixelImage& image)
{
    const std::vector<std::uint8_t>& pixels = image.data(); // made here, before libpng runs
    const auto write = std::make_unique<PngWrite>();
    write->png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, failPngWrite, ignorePngWarning);
    if (!write->png) return {};
    write->info = png_create_info_struct(write->png);
    if (!write->info) return {};
    // An error in any call below comes back here with a non-zero value. The pointer `write` is not
    // changed after this point, so it is still valid and its destructor frees the libpng
    // structures.
    if (setjmp(png_jmpbuf(write->png))) return {};
    png_set_write_fn(write->png, &write->bytes, appendPngBytes, flushPngBytes);
    png_set_IHDR(write->png, write->info, static_cast<png_uint_32>(image.width()),
                 static_cast<png_uint_32>(image.height()), 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // zlib's fastest level, rows unfiltered: the copy is written once for the next run's start.
    png_set_compression_level(write->png, 1);
    png_set_filter(write->png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_write_info(write->png, write->info);
    const std::size_t stride = static_cast<std::size_t>(image.width()) * 4;
    for (int y = 0; y < image.height(); ++y)
        png_write_row(write->png, pixels.data() + static_cast<std::size_t>(y) * stride);
    png_write_end(write->png, nullptr);
    return std::move(write->bytes);
}

} // namespace engine
