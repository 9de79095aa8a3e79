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

} // namespace artgen
