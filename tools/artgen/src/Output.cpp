#include "Output.h"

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
    images_.push_back(rel);
}

std::vector<std::string> Output::shadowedBy(const std::filesystem::path& handWritten) const
{
    std::vector<std::string> clash;
    if (handWritten.empty()) return clash;
    for (const auto& rel : images_)
        if (std::filesystem::exists(handWritten / rel)) clash.push_back(rel);
    for (const auto& s : sheets_)
        if (std::filesystem::exists(handWritten / s.descriptor)) clash.push_back(s.descriptor);
    return clash;
}

} // namespace artgen
