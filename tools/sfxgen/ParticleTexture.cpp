/*
 * Draws a radial white glow on a transparent square and saves it as a PNG. The image goes to a
 * temporary file that is renamed only after a successful write, so a failed write leaves a file
 * already at the target path untouched.
 */
#include "tools/sfxgen/ParticleTexture.h"

#include <cairo.h>
#include <filesystem>
#include <stdexcept>

namespace sfxgen {

void writeParticleTexture(const std::string& path)
{
    const int size = 64;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
    cairo_t* cr = cairo_create(surface);
    const double c = size / 2.0;
    cairo_pattern_t* glow = cairo_pattern_create_radial(c, c, 0, c, c, c);
    cairo_pattern_add_color_stop_rgba(glow, 0.0, 1, 1, 1, 1.0);
    cairo_pattern_add_color_stop_rgba(glow, 0.35, 1, 1, 1, 0.7);
    cairo_pattern_add_color_stop_rgba(glow, 0.7, 1, 1, 1, 0.2);
    cairo_pattern_add_color_stop_rgba(glow, 1.0, 1, 1, 1, 0.0);
    cairo_set_source(cr, glow);
    cairo_arc(cr, c, c, c, 0, 2 * 3.14159265358979323846);
    cairo_fill(cr);
    cairo_pattern_destroy(glow);
    cairo_destroy(cr);
    const std::string temp = path + ".tmp";
    // A surface that could not be created also reports its error here, so this one check covers
    // it.
    const cairo_status_t status = cairo_surface_write_to_png(surface, temp.c_str());
    cairo_surface_destroy(surface);
    if (status != CAIRO_STATUS_SUCCESS) throw std::runtime_error("cannot write " + temp);
    std::filesystem::rename(temp, path);
}

} // namespace sfxgen
