/*
 * Draws simple shapes through Cairo onto an image surface that Canvas owns together with its
 * context. The path functions and star only extend the current path; fillInk, fillOnly and
 * strokeOnly set a colour and use that path up; circle, ellipse, roundRect and polygon do one
 * after the other. Anything left in the path is painted with the next shape, so each path needs
 * its fill or stroke before another begins. Colour channels and alpha are doubles with 1 as full.
 */
#include "Canvas.h"

#include <algorithm>
#include <cmath>

namespace artgen {

Rgb hsv(double h, double s, double v, double a)
{
    // Wraps any hue into 0 to 360 and splits it into six sectors. A hue of -30 becomes 330, then
    // 5.5: sector 5 with f at 0.5, which at full s and v gives {1, 0, 0.5}.
    h = std::fmod(std::fmod(h, 360.0) + 360.0, 360.0) / 60.0;
    const int i = static_cast<int>(h);
    const double f = h - i, p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
    switch (i) {
    case 0:
        return {v, t, p, a};
    case 1:
        return {q, v, p, a};
    case 2:
        return {p, v, t, a};
    case 3:
        return {p, q, v, a};
    case 4:
        return {t, p, v, a};
    default:
        return {v, p, q, a};
    }
}

Rgb rgb255(int r, int g, int b, double a)
{
    return {r / 255.0, g / 255.0, b / 255.0, a};
}

Rgb mix(Rgb a, Rgb b, double t)
{
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// Up to 1, k darkens by scaling; above 1 it blends towards white, fully white from 2 on. With k at
// 1.25 a channel of 0.4 becomes 0.4 + 0.6 * 0.25 = 0.55. Alpha stays as it was.
Rgb shade(Rgb c, double k)
{
    if (k <= 1) return {c.r * k, c.g * k, c.b * k, c.a};
    return mix(c, {1, 1, 1, c.a}, std::min(1.0, k - 1));
}

Rgb withAlpha(Rgb c, double a)
{
    return {c.r, c.g, c.b, a};
}

Canvas::Canvas(int width, int height) : width_(width), height_(height)
{
    surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cr_ = cairo_create(surface_);
    cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
}

Canvas::~Canvas()
{
    if (cr_) cairo_destroy(cr_);
    if (surface_) cairo_surface_destroy(surface_);
}

Canvas::Canvas(Canvas&& o) noexcept : surface_(o.surface_), cr_(o.cr_), width_(o.width_), height_(o.height_)
{
    // Emptied so that the destructor of the moved-from canvas releases nothing.
    o.surface_ = nullptr;
    o.cr_ = nullptr;
}

void setColor(cairo_t* cr, Rgb c)
{
    cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
}

void pathCircle(cairo_t* cr, double x, double y, double r)
{
    // Without a new sub-path the arc would be joined by a line to the current point.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x, y, std::max(r, 0.01), 0, 2 * M_PI);
}

void pathEllipse(cairo_t* cr, double x, double y, double rx, double ry)
{
    cairo_save(cr);
    cairo_translate(cr, x, y);
    // The lower bound keeps the scale from being zero, which would put the Cairo context into an
    // error state.
    cairo_scale(cr, std::max(rx, 0.01), std::max(ry, 0.01));
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    // The path survives the restore, and a stroke made afterwards has an even width instead of
    // being stretched with the ellipse.
    cairo_restore(cr);
}

void pathRoundRect(cairo_t* cr, double x, double y, double w, double h, double r)
{
    // Keeps opposite corners from overlapping: a 10 by 4 box asked for radius 5 gets 2.
    r = std::min({r, w / 2, h / 2});
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 1.5 * M_PI);
    cairo_close_path(cr);
}

void pathPolyline(cairo_t* cr, std::initializer_list<Pt> pts)
{
    bool first = true;
    for (const auto& [x, y] : pts) {
        if (first)
            cairo_move_to(cr, x, y);
        else
            cairo_line_to(cr, x, y);
        first = false;
    }
}

void pathPolygon(cairo_t* cr, std::initializer_list<Pt> pts)
{
    pathPolyline(cr, pts);
    cairo_close_path(cr);
}

void fillInk(cairo_t* cr, Rgb fill, double inkWidth, Rgb ink)
{
    setColor(cr, fill);
    if (inkWidth <= 0) {
        cairo_fill(cr);
        return;
    }
    // Keeps the path so the stroke can follow the same outline. Half of the ink width falls
    // outside the shape, and the ink fades along with the fill's alpha.
    cairo_fill_preserve(cr);
    setColor(cr, withAlpha(ink, ink.a * fill.a));
    cairo_set_line_width(cr, inkWidth);
    cairo_stroke(cr);
}

void fillOnly(cairo_t* cr, Rgb fill)
{
    fillInk(cr, fill, 0);
}

void strokeOnly(cairo_t* cr, Rgb c, double width)
{
    setColor(cr, c);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
}

void circle(cairo_t* cr, double x, double y, double r, Rgb fill, double ink)
{
    pathCircle(cr, x, y, r);
    fillInk(cr, fill, ink);
}

void ellipse(cairo_t* cr, double x, double y, double rx, double ry, Rgb fill, double ink)
{
    pathEllipse(cr, x, y, rx, ry);
    fillInk(cr, fill, ink);
}

void roundRect(cairo_t* cr, double x, double y, double w, double h, double r, Rgb fill, double ink)
{
    pathRoundRect(cr, x, y, w, h, r);
    fillInk(cr, fill, ink);
}

void polygon(cairo_t* cr, std::initializer_list<Pt> pts, Rgb fill, double ink)
{
    pathPolygon(cr, pts);
    fillInk(cr, fill, ink);
}

void line(cairo_t* cr, double x0, double y0, double x1, double y1, Rgb c, double width)
{
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x1, y1);
    strokeOnly(cr, c, width);
}

void glow(cairo_t* cr, double x, double y, double r, Rgb c)
{
    cairo_pattern_t* p = cairo_pattern_create_radial(x, y, 0, x, y, std::max(r, 0.01));
    cairo_pattern_add_color_stop_rgba(p, 0, c.r, c.g, c.b, c.a);
    cairo_pattern_add_color_stop_rgba(p, 0.45, c.r, c.g, c.b, c.a * 0.45);
    cairo_pattern_add_color_stop_rgba(p, 1, c.r, c.g, c.b, 0);
    cairo_set_source(cr, p);
    pathCircle(cr, x, y, r);
    cairo_fill(cr);
    // The context holds its own reference to the pattern, so this gives up only the one made here.
    cairo_pattern_destroy(p);
}

void star(cairo_t* cr, double x, double y, double rOut, double rIn, int points, double rotDeg)
{
    cairo_new_sub_path(cr);
    for (int i = 0; i < points * 2; ++i) {
        // Outer and inner corners alternate, 36 degrees apart for five points. The -90 puts the
        // first tip at the top, since y grows downwards.
        const double a = (rotDeg - 90 + i * 180.0 / points) * M_PI / 180;
        const double r = (i % 2) ? rIn : rOut;
        if (i == 0)
            cairo_move_to(cr, x + r * std::cos(a), y + r * std::sin(a));
        else
            cairo_line_to(cr, x + r * std::cos(a), y + r * std::sin(a));
    }
    cairo_close_path(cr);
}

} // namespace artgen
