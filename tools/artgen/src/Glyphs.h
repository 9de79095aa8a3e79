#pragma once

#include "Canvas.h"

#include <string>

namespace artgen {

// Small symbols shared by the icons, the skill icons and the spell upgrades. Each is drawn
// centred at the origin to fit a circle of radius r; `ink` is the outline width.
bool drawGlyph(cairo_t* cr, const std::string& name, double r, Rgb colour, double ink = 2.5);

// A spell's badge: a coloured disc with the spell's symbol, radius r.
void drawSpellBadge(cairo_t* cr, const std::string& spell, double r);
Rgb spellColour(const std::string& spell);

} // namespace artgen
