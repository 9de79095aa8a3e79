#pragma once

// ImageFiles: the decoded image files of a run, one decode per file. Misses are remembered
// too, so a missing file is not probed again on every request; whoever creates a file the
// cache may have missed (a finished download, a new tinted copy) calls forget() for it.

#include "engine/media/PixelImage.h"

#include <filesystem>
#include <map>
#include <memory>

namespace engine {

class ImageFiles
{
public:
    // The decoded file, or null when it is missing or does not decode.
    std::shared_ptr<const PixelImage> load(const std::filesystem::path& file);
    // Drops what is known about the file (hit or miss); the next load reads it again.
    void forget(const std::filesystem::path& file);
    void clear() { entries_.clear(); }
    std::size_t size() const { return entries_.size(); }

private:
    std::map<std::filesystem::path, std::shared_ptr<const PixelImage>> entries_;
};

} // namespace engine
