#pragma once

#include "Canvas.h"

namespace artgen {

// Makes the canvas draw in the coordinates of the object that shows it: the image is placed
// centred at (ox, oy) of that object, so drawing at (x, y) lands where the game shows (x, y).
inline void placeAt(Canvas& c, double ox, double oy)
{
    cairo_translate(c.cr(), c.width() / 2.0 - ox, c.height() / 2.0 - oy);
}

// Centre of the canvas as the origin.
inline void centre(Canvas& c)
{
    cairo_translate(c.cr(), c.width() / 2.0, c.height() / 2.0);
}

} // namespace artgen
