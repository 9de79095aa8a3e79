/*
 * Writes pictures under one root folder and keeps a list of what was produced. The manifest is
 * built from that list as it stands, so it belongs after the last image and sheet are recorded.
 */
#include "Output.h"

#include <fstream>
#include <stdexcept>

namespace artgen {

Output::Output(std::filesystem::path root) : root_(std::move(root)) {}

void Output::png(const std::string& rel, const Canvas& canvas)
{
    const auto path = root_ / rel;
    std::filesystem::create_directories(path.parent_path());
    cairo_surface_flush(canvas.surface());
    if (cairo_surface_write_to_png(canvas.surface(), path.c_str()) != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error("cannot write " + path.string());
    // Recorded only after the write succeeded, so a failed image never reaches the list.
    images_.push_back(rel);
}

std::vector<std::string> Output::files() const
{
    // Images come first, then the descriptors in the order their sheets were recorded.
    std::vector<std::string> all = images_;
    for (const auto& s : sheets_) all.push_back(s.descriptor);
    return all;
}

void Output::writeManifest() const
{
    std::ofstream out(root_ / kManifest, std::ios::binary);
    for (const auto& f : files()) out << f << '\n';
    if (!out) throw std::runtime_error("cannot write the manifest");
}

std::vector<std::string> readManifest(const std::filesystem::path& manifest)
{
    std::vector<std::string> files;
    std::ifstream in(manifest);
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) files.push_back(line);
    return files;
}

std::vector<std::string> shadowedBy(const std::vector<std::string>& files,
                                    const std::filesystem::path& handWritten)
{
    std::vector<std::string> clash;
    // With an empty folder the joined path would be just rel, looked up in the working directory.
    if (handWritten.empty()) return clash;
    for (const auto& rel : files)
        if (std::filesystem::exists(handWritten / rel)) clash.push_back(rel);
    return clash;
}

} // namespace artgen
