#pragma once

// ImageFiles: the decoded image files of a run, one decode per file. Misses are remembered
// too, so a missing file is not probed again on every request; whoever creates a file the
// cache may have missed (a finished download, a new tinted copy) calls forget() for it, or put()
// when it has the pixels already.
//
// With deferDecoding on, PNG files are read only as far as their size until their pixels are
// first used (see loadImageFileDeferred).

#include "engine/media/PixelImage.h"

#include <filesystem>
#include <map>
#include <memory>

namespace engine {

class ImageFiles
{
public:
    bool deferDecoding = false;

    // The decoded file, or null when it is missing or does not decode.
    std::shared_ptr<const PixelImage> load(const std::filesystem::path& file);
    // Whether load() would give an image without looking at the file again.
    bool holds(const std::filesystem::path& file) const;
    // The pixels of a file being written, or just written: load() gives them from now on.
    void put(const std::filesystem::path& file, std::shared_ptr<const PixelImage> image);
    // Drops what is known about the file (hit or miss); the next load reads it again.
    void forget(const std::filesystem::path& file);
    void clear() { entries_.clear(); }
    std::size_t size() const { return entries_.size(); }

private:
    std::map<std::filesystem::path, std::shared_ptr<const PixelImage>> entries_;
};

} // namespace engine
