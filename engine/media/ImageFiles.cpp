/*
 * Keeps a map from normalised path to decoded picture in which a null value records a failed load,
 * so a path is either an image, a known miss or not asked for yet.
 */
#include "engine/media/ImageFiles.h"

namespace engine {

std::shared_ptr<const PixelImage> ImageFiles::load(const std::filesystem::path& file)
{
    // Spellings such as a/./b.png and a/b.png share one entry.
    const auto key = file.lexically_normal();
    if (auto it = entries_.find(key); it != entries_.end()) return it->second;
    std::shared_ptr<const PixelImage> image = deferDecoding ? loadImageFileDeferred(key) : loadImageFile(key);
    entries_.emplace(key, image);
    return image;
}

bool ImageFiles::holds(const std::filesystem::path& file) const
{
    const auto it = entries_.find(file.lexically_normal());
    return it != entries_.end() && it->second;
}

void ImageFiles::put(const std::filesystem::path& file, std::shared_ptr<const PixelImage> image)
{
    // Assignment, unlike emplace, also replaces a remembered miss.
    entries_[file.lexically_normal()] = std::move(image);
}

void ImageFiles::forget(const std::filesystem::path& file)
{
    entries_.erase(file.lexically_normal());
}

} // namespace engine
