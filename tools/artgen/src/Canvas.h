#pragma once

#include <cairo.h>
#include <initializer_list>
#include <utility>

namespace artgen {

struct Rgb
{
    double r = 0, g = 0, b = 0, a = 1;
};

Rgb hsv(double hueDeg, double s, double v, double a = 1);
Rgb rgb255(int r, int g, int b, double a = 1);
Rgb mix(Rgb a, Rgb b, double t);
// k < 1 darkens toward black, k > 1 lightens toward white (k = 2 is white).
Rgb shade(Rgb c, double k);
Rgb withAlpha(Rgb c, double a);

// The ink of every outline: a neutral near-black, so hue rotation leaves it alone.
inline constexpr Rgb kInk{0.11, 0.11, 0.12, 1};
inline constexpr Rgb kWhite{1, 1, 1, 1};

// An ARGB surface with its drawing context.
class Canvas
{
public:
    Canvas(int width, int height);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;
    Canvas(Canvas&& other) noexcept;

    cairo_t* cr() const { return cr_; }
    cairo_surface_t* surface() const { return surface_; }
    int width() const { return width_; }
    int height() const { return height_; }

private:
    cairo_surface_t* surface_ = nullptr;
    cairo_t* cr_ = nullptr;
    int width_ = 0, height_ = 0;
};

using Pt = std::pair<double, double>;

void setColor(cairo_t* cr, Rgb c);
void pathCircle(cairo_t* cr, double x, double y, double r);
void pathEllipse(cairo_t* cr, double x, double y, double rx, double ry);
void pathRoundRect(cairo_t* cr, double x, double y, double w, double h, double r);
void pathPolyline(cairo_t* cr, std::initializer_list<Pt> pts);
void pathPolygon(cairo_t* cr, std::initializer_list<Pt> pts);
// Fills the current path, then outlines it in ink (width 0 = no outline); clears the path.
void fillInk(cairo_t* cr, Rgb fill, double inkWidth = 2.5, Rgb ink = kInk);
void fillOnly(cairo_t* cr, Rgb fill);
void strokeOnly(cairo_t* cr, Rgb c, double width);

void circle(cairo_t* cr, double x, double y, double r, Rgb fill, double ink = 2.5);
void ellipse(cairo_t* cr, double x, double y, double rx, double ry, Rgb fill, double ink = 2.5);
void roundRect(cairo_t* cr, double x, double y, double w, double h, double r, Rgb fill, double ink = 2.5);
void polygon(cairo_t* cr, std::initializer_list<Pt> pts, Rgb fill, double ink = 2.5);
void line(cairo_t* cr, double x0, double y0, double x1, double y1, Rgb c, double width);
// A radial glow from c at the centre to transparent at radius r.
void glow(cairo_t* cr, double x, double y, double r, Rgb c);
void star(cairo_t* cr, double x, double y, double rOut, double rIn, int points, double rotDeg);

} // namespace artgen
