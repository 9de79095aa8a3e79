#pragma once

#include "Canvas.h"

#include <filesystem>
#include <string>
#include <vector>

namespace artgen {

// One sequence of a written sheet, for the review sheet.
struct SequenceInfo
{
    std::string name;
    int start = 1, count = 0;
};

struct SheetRecord
{
    std::string path; // relative path of the sheet image
    std::string descriptor;
    std::vector<SequenceInfo> sequences;
};

inline constexpr const char* kManifest = ".artgen.manifest";

// The files of a manifest; empty when it cannot be read.
std::vector<std::string> readManifest(const std::filesystem::path& manifest);

// The files that a hand-written resources folder also holds: the build copies that folder
// over the generated one, so each would silently replace generated art.
std::vector<std::string> shadowedBy(const std::vector<std::string>& files,
                                    const std::filesystem::path& handWritten);

// Where the art goes: writes PNG files under the resources folder and remembers what it wrote.
class Output
{
public:
    explicit Output(std::filesystem::path root);

    // Writes the canvas as root/rel (folders made as needed).
    void png(const std::string& rel, const Canvas& canvas);
    void recordSheet(SheetRecord sheet) { sheets_.push_back(std::move(sheet)); }

    // Every written file (images and descriptors), relative to the root, in writing order.
    std::vector<std::string> files() const;
    // Lists files() in root/kManifest, one a line.
    void writeManifest() const;

    const std::filesystem::path& root() const { return root_; }
    const std::vector<std::string>& images() const { return images_; }
    const std::vector<SheetRecord>& sheets() const { return sheets_; }

private:
    std::filesystem::path root_;
    std::vector<std::string> images_;
    std::vector<SheetRecord> sheets_;
};

} // namespace artgen
