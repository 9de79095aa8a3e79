/*
 * Draws one large PNG for looking over the generated art: plain images as a grid of thumbnails,
 * then hives put together from their parts, then the sequences of each sprite sheet frame by
 * frame. The pictures and sheet descriptors are read back from disk under the output root, so
 * writeContactSheet has to run after they are written. It works out the canvas height before
 * drawing, so the row sizes in that sum must change together with those in the drawing loops.
 */
#include "Families.h"
#include "Palette.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace artgen {

namespace {

constexpr int kWidth = 3600;
constexpr int kCell = 104, kThumb = 96, kFrame = 64;

// Owns a loaded image and releases it at the end of the scope. Cairo reports an unreadable file
// through the surface's status, not a null pointer, so test ok() before drawing from it.
struct Surface
{
    cairo_surface_t* s;
    explicit Surface(const std::filesystem::path& p) : s(cairo_image_surface_create_from_png(p.c_str())) {}
    ~Surface() { cairo_surface_destroy(s); }
    bool ok() const { return cairo_surface_status(s) == CAIRO_STATUS_SUCCESS; }
    int w() const { return cairo_image_surface_get_width(s); }
    int h() const { return cairo_image_surface_get_height(s); }
};

// A checker so transparent art and white art both show.
void checker(cairo_t* cr, double x, double y, double w, double h)
{
    for (int j = 0; j * 8 < h; ++j)
        for (int i = 0; i * 8 < w; ++i) {
            // The minimum trims the last column and row when the area is not a multiple of 8: a
            // width of 20 gives cells of 8, 8 and 4.
            cairo_rectangle(cr, x + i * 8, y + j * 8, std::min(8.0, w - i * 8), std::min(8.0, h - j * 8));
            setColor(cr, ((i + j) % 2) ? grey(0.42) : grey(0.5));
            cairo_fill(cr);
        }
}

void label(cairo_t* cr, double x, double y, const std::string& s, double size = 9)
{
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, size);
    cairo_move_to(cr, x, y);
    setColor(cr, kWhite);
    cairo_show_text(cr, s.c_str());
    // Showing text leaves a current point behind; without clearing it, a following arc would be
    // joined to the label by a line.
    cairo_new_path(cr);
}

// Draws the region (sx, sy, sw, sh) of src. A positive box scales the whole frame to fit and
// centres it; box 0 keeps the natural size with (x, y) as the frame's top left corner.
void thumb(cairo_t* cr, cairo_surface_t* src, double sx, double sy, double sw, double sh, double x, double y,
           double box, double ox = 0, double oy = 0, double fw = 0, double fh = 0)
{
    // (ox, oy, fw, fh): placement of the source region inside a larger untrimmed frame.
    if (fw <= 0) {
        fw = sw;
        fh = sh;
    }
    // The tighter side decides the scale. A 192 x 48 frame in a box of 96 gets min(0.5, 2) = 0.5,
    // so it is drawn 96 x 24 and moved down by 36. Small images are enlarged the same way.
    const double k = box > 0 ? std::min(box / fw, box / fh) : 1;
    cairo_save(cr);
    cairo_translate(cr, x + (box > 0 ? (box - fw * k) / 2 : 0), y + (box > 0 ? (box - fh * k) / 2 : 0));
    cairo_scale(cr, k, k);
    // The clip keeps neighbouring frames of the same sheet out of the picture.
    cairo_rectangle(cr, ox, oy, sw, sh);
    cairo_clip(cr);
    // Shifts the whole sheet so that its pixel (sx, sy) lands on (ox, oy): with sx = 100 and ox =
    // 10 the sheet starts at -90.
    cairo_set_source_surface(cr, src, ox - sx, oy - sy);
    cairo_paint(cr);
    cairo_restore(cr);
}

// Pastes an image centred at (x, y).
void paste(cairo_t* cr, const Output& out, const std::string& rel, double x, double y, double alpha = 1,
           double scale = 1)
{
    Surface img(out.root() / rel);
    if (!img.ok()) return;
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, scale, scale);
    // The origin is already at (x, y), so offsetting by half the size makes the scale work around
    // the image's centre.
    cairo_set_source_surface(cr, img.s, -img.w() / 2.0, -img.h() / 2.0);
    cairo_paint_with_alpha(cr, alpha);
    cairo_restore(cr);
}

// Pastes frame `index` (1-based) of a sheet centred at (x, y).
void pasteFrame(cairo_t* cr, const Output& out, const std::string& sheet, int index, double x, double y)
{
    std::ifstream in(out.root() / ("image/sprites1/" + sheet + ".json"));
    if (!in) return;
    const auto doc = nlohmann::json::parse(in);
    const auto& fr = doc["sheet"]["frames"][index - 1];
    Surface img(out.root() / ("image/sprites1/" + sheet + ".png"));
    if (!img.ok()) return;
    // Centres by the untrimmed size. Using the trimmed size would make frames shift against each
    // other, depending on how much empty border each one lost.
    const double fx = x - fr["sourceWidth"].get<double>() / 2, fy = y - fr["sourceHeight"].get<double>() / 2;
    thumb(cr, img.s, fr["x"], fr["y"], fr["width"], fr["height"], fx, fy, 0, fr["sourceX"], fr["sourceY"],
          fr["sourceWidth"], fr["sourceHeight"]);
}

// The five hive types put together at the offsets the battle uses, at level 1 and 4.
double assembledHives(cairo_t* cr, const Output& out, double y0)
{
    label(cr, 8, y0 + 14, "hives as the battle assembles them (normal 1/4, air, heavy, control, tesla 1/4)",
          13);
    // The ground line; the parts below are placed upwards from it, and x moves on by 150 for each
    // hive.
    const double gy = y0 + 230;
    double x = 90;
    auto flag = [&](double hx) { paste(cr, out, "image/flags/l1.png", hx, gy - 90, 1, 0.2); };
    for (int lvl : {1, 4}) {
        pasteFrame(cr, out, "stuff4", lvl == 1 ? 3 : 9, x, gy - 50);
        paste(cr, out, "image/hive_top_1x.png", x + 1, gy - 102);
        paste(cr, out, "image/hive_top_1y" + std::to_string(lvl) + ".png", x + 1, gy - 102, 0.4);
        flag(x);
        x += 150;
    }
    paste(cr, out, "image/hive_bot_2.png", x, gy);
    paste(cr, out, "image/hive_top_2x.png", x, gy - 95);
    flag(x);
    x += 150;
    paste(cr, out, "image/hive_bot_3.png", x, gy - 70);
    paste(cr, out, "image/ico/superarmor.png", x, gy - 34, 0.06);
    flag(x);
    x += 150;
    paste(cr, out, "image/hive_bot_4.png", x, gy - 40);
    flag(x);
    x += 150;
    for (int lvl : {1, 4}) {
        paste(cr, out, "image/hive_bot_5.png", x, gy - 122);
        pasteFrame(cr, out, "stuff4", 10 + (lvl == 1 ? 0 : 2), x, gy - 121);
        paste(cr, out, "image/hive_top_5y" + std::to_string(lvl) + ".png", x, gy - 122);
        flag(x);
        x += 150;
    }
    return y0 + 260;
}

} // namespace

void writeContactSheet(const Output& out, const std::filesystem::path& file)
{
    // 3600 / 104 gives 34 columns.
    const int cols = kWidth / kCell;
    std::vector<std::string> plain;
    for (const auto& rel : out.images()) {
        const bool isSheet = std::any_of(out.sheets().begin(), out.sheets().end(),
                                         [&](const SheetRecord& s) { return s.path == rel; });
        // Sheets are left out of the grid because their frames are shown one by one further down.
        if (!isSheet) plain.push_back(rel);
    }
    int seqRows = 0;
    // Two sequences share a row, and one more row is reserved for the title: 5 sequences count as
    // 3 + 1 rows.
    for (const auto& s : out.sheets()) seqRows += static_cast<int>(s.sequences.size() + 1) / 2 + 1;
    // Rounds up, so 35 images in 34 columns take 2 rows.
    const int imageRows = static_cast<int>(plain.size() + cols - 1) / cols;
    const int height = 300 + 40 + imageRows * (kCell + 14) + 30 + seqRows * (kFrame + 16) + 20;

    Canvas sheet(kWidth, height);
    cairo_t* cr = sheet.cr();
    setColor(cr, grey(0.16));
    cairo_paint(cr);
    label(cr, 12, 26,
          "Ombrel Domains art: " + std::to_string(out.images().size()) + " images, " +
              std::to_string(out.sheets().size()) + " sprite sheets",
          18);

    for (size_t i = 0; i < plain.size(); ++i) {
        const double x = 6 + (i % cols) * kCell, y = 40 + (i / cols) * (kCell + 14);
        checker(cr, x, y, kThumb, kThumb);
        Surface img(out.root() / plain[i]);
        if (img.ok()) thumb(cr, img.s, 0, 0, img.w(), img.h(), x, y, kThumb);
        std::string name = plain[i];
        // Keeps the end of the path, where the file name is; with the dots the label is 17
        // characters again.
        if (name.size() > 17) name = ".." + name.substr(name.size() - 15);
        label(cr, x, y + kThumb + 11, name, 8.5);
    }

    double y = assembledHives(cr, out, 40 + imageRows * (kCell + 14) + 10) + 20;
    for (const auto& s : out.sheets()) {
        std::ifstream in(out.root() / s.descriptor);
        const auto doc = nlohmann::json::parse(in);
        const auto& frames = doc["sheet"]["frames"];
        Surface img(out.root() / s.path);
        label(cr, 8, y + 12,
              s.path + "  (" + std::to_string(img.w()) + " x " + std::to_string(img.h()) + ", " +
                  std::to_string(frames.size()) + " frames)",
              13);
        y += 18;
        for (size_t q = 0; q < s.sequences.size(); ++q) {
            const auto& seq = s.sequences[q];
            const double x0 = (q % 2) ? kWidth / 2.0 : 6;
            label(cr, x0, y + 12, seq.name + " " + std::to_string(seq.count));
            // 24 frames of 66 px after the 110 px name column end at 1694, inside the 1800 px half
            // of the sheet.
            for (int f = 0; f < seq.count && f < 24; ++f) {
                // Sequence starts count from 1, the JSON array from 0.
                const auto& fr = frames[seq.start - 1 + f];
                const double x = x0 + 110 + f * (kFrame + 2);
                checker(cr, x, y, kFrame, kFrame);
                if (img.ok())
                    thumb(cr, img.s, fr["x"], fr["y"], fr["width"], fr["height"], x, y, kFrame, fr["sourceX"],
                          fr["sourceY"], fr["sourceWidth"], fr["sourceHeight"]);
            }
            // Moves down after the right-hand sequence, or after the last one, so an odd count
            // still closes its row.
            if (q % 2 || q + 1 == s.sequences.size()) y += kFrame + 16;
        }
    }
    cairo_surface_flush(sheet.surface());
    if (cairo_surface_write_to_png(sheet.surface(), file.c_str()) != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error("cannot write " + file.string());
}

} // namespace artgen
