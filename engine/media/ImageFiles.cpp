#include "engine/media/ImageFiles.h"

namespace engine {

std::shared_ptr<const PixelImage> ImageFiles::load(const std::filesystem::path& file)
{
    const auto key = file.lexically_normal();
    if (auto it = entries_.find(key); it != entries_.end()) return it->second;
    std::shared_ptr<const PixelImage> image = loadImageFile(key);
    entries_.emplace(key, image);
    return image;
}

void ImageFiles::forget(const std::filesystem::path& file)
{
    entries_.erase(file.lexically_normal());
}

} // namespace engine
