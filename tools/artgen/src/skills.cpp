/*
 * Draws the square icons for skills and for the upgrades of spells, and writes them as PNG files
 * whose names are built from ids. Skill icons come from a table that pairs a main symbol with an
 * optional corner badge. Upgrade icons combine a spell's badge with a symbol looked up from the
 * attribute's name. Both kinds shift the main symbol up and left, reset the transform and then
 * place the badge at the lower right.
 */
#include "Families.h"
#include "Glyphs.h"
#include "Palette.h"
#include "Place.h"

#include <string>

namespace artgen {

namespace {

// The id becomes the file name, so it must match the name the inventory test lists. Both glyph
// fields are names handed to drawGlyph.
struct SkillLook
{
    const char* id;
    const char* glyph;
    Rgb colour;
    const char* badge; // small second symbol in the corner, or nullptr
};

const Rgb kGold{1.0, 0.8, 0.25, 1}, kRed{0.95, 0.35, 0.3, 1}, kBlue{0.4, 0.7, 1.0, 1},
    kGreen{0.45, 0.9, 0.4, 1}, kViolet{0.75, 0.55, 1.0, 1}, kSteel{0.78, 0.8, 0.84, 1},
    kCyan{0.4, 0.9, 0.95, 1};

const SkillLook kSkills[] = {
    {"exp", "book", kViolet, "star"},
    {"squad_size", "group", kGreen, "arrow_up"},
    {"loot", "chest", {0.75, 0.5, 0.25, 1}, nullptr},
    {"nanoadd", "drop", kGreen, "arrow_up"},
    {"dmg_crit_c", "crosshair", kRed, "star"},
    {"dmg_crit_v", "burst", kRed, "arrow_up"},
    {"starting_nano", "flagpole", kGreen, "drop"},
    {"air_speed", "wing", kCyan, "arrow_up"},
    {"dmg", "sword", kSteel, nullptr},
    {"squads_max", "group", kBlue, "tower"},
    {"penetration", "missile", kRed, "shield"},
    {"barrier_start", "barrier", kBlue, "flagpole"},
    {"armor", "shield", kSteel, nullptr},
    {"barrier_max", "barrier", kBlue, "arrow_up"},
    {"defense", "tower", kSteel, "shield"},
    {"tesla_reload", "coil", kCyan, "clock"},
    {"barrier_home", "house", kBlue, "barrier"},
    {"tesla_dmg", "coil", kCyan, "bolt"},
    {"barrier_dmg", "barrier", kRed, "burst"},
};

// The badge symbol of each upgrade attribute.
const char* attributeGlyph(const std::string& attr)
{
    if (attr == "chargesmax") return "battery";
    if (attr == "power") return "arrow_up";
    if (attr == "cooldown") return "clock";
    if (attr == "targets") return "target_multi";
    if (attr == "double") return "x2";
    if (attr == "barrier") return "barrier";
    if (attr == "slow") return "snail";
    // Reached by "range", and also by an attribute name that has no line above, so a misspelt one
    // gets this symbol without an error.
    return "rings";
}

// Expects the origin in the middle of the icon. On a 64 pixel icon the badge's centre is then at
// (50, 50), and its radius of 12 plus the outline just fits inside the edge.
void cornerBadge(cairo_t* cr, const char* glyph, Rgb c)
{
    cairo_save(cr);
    cairo_translate(cr, 18, 18);
    circle(cr, 0, 0, 12, grey(0.18), 2.5);
    drawGlyph(cr, glyph, 8, c, 1.6);
    cairo_restore(cr);
}

} // namespace

void drawSkills(Output& out)
{
    const int size = 64;
    {
        Canvas c(size, size);
        roundRect(c.cr(), 3, 3, size - 6, size - 6, 12, grey(0.85), 3);
        roundRect(c.cr(), 8, 8, size - 16, size - 16, 8, grey(0.7), 0);
        out.png("image/skills/_bg.png", c);
    }
    {
        Canvas c(28, 28);
        circle(c.cr(), 14, 14, 11.5, grey(0.9), 2.5);
        out.png("image/skills/_num.png", c);
    }
    for (const auto& s : kSkills) {
        Canvas c(size, size);
        centre(c);
        // Makes room for the badge; a symbol without one stays centred.
        cairo_translate(c.cr(), s.badge ? -3 : 0, s.badge ? -3 : 0);
        drawGlyph(c.cr(), s.glyph, 22, s.colour);
        // Clears the shift and the centring together, which is why centre has to be called again
        // before the badge.
        cairo_identity_matrix(c.cr());
        centre(c);
        if (s.badge) cornerBadge(c.cr(), s.badge, kWhite);
        out.png(std::string("image/skills/") + s.id + ".png", c);
    }
    const char* spells[] = {"strike", "plate", "superarmor", "descent", "freeze"};
    // Row i belongs to spells[i], so both arrays and the loop bound of 5 must change together. The
    // pairs must also agree with the tag list in the inventory test.
    const char* attrs[][4] = {{"chargesmax", "power", "cooldown", "targets"},
                              {"chargesmax", "power", "double", "targets"},
                              {"chargesmax", "power", "barrier", "targets"},
                              {"chargesmax", "power", "cooldown", "targets"},
                              {"chargesmax", "slow", "range", "targets"}};
    for (int i = 0; i < 5; ++i)
        for (const char* attr : attrs[i]) {
            Canvas c(size, size);
            centre(c);
            cairo_translate(c.cr(), -4, -4);
            drawSpellBadge(c.cr(), spells[i], 22);
            cairo_identity_matrix(c.cr());
            centre(c);
            cornerBadge(c.cr(), attributeGlyph(attr), {1.0, 0.9, 0.45, 1});
            out.png(std::string("image/skills/") + spells[i] + "_" + attr + ".png", c);
        }
}

} // namespace artgen
