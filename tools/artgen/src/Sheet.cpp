/*
 * Gathers drawn frames and turns them into one packed PNG with a JSON descriptor. add() hands out
 * a canvas per frame; once these are drawn, write() trims them to their visible pixels, packs the
 * trimmed sizes, copies the pixels over and notes where each piece came from. Packing sorts only
 * indexes, so entry i of the frames, trims, sizes and places belongs to the same frame throughout.
 * write() frees the canvases, so references from add() end there.
 */
#include "Sheet.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>
#include <numeric>
#include <stdexcept>

namespace artgen {

namespace {

struct Rect
{
    int x = 0, y = 0, w = 1, h = 1;
};

// The smallest rectangle holding every pixel that is not fully transparent; none = empty.
bool trimmedBounds(cairo_surface_t* s, Rect& r)
{
    cairo_surface_flush(s);
    const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    const int stride = cairo_image_surface_get_stride(s);
    const unsigned char* data = cairo_image_surface_get_data(s);
    int x0 = w, y0 = h, x1 = -1, y1 = -1;
    for (int y = 0; y < h; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + y * stride);
        for (int x = 0; x < w; ++x) {
            // In a 32-bit ARGB pixel the top byte is alpha, so even an alpha of 1 counts as
            // visible.
            if ((row[x] >> 24) == 0) continue;
            x0 = std::min(x0, x);
            x1 = std::max(x1, x);
            y0 = std::min(y0, y);
            y1 = std::max(y1, y);
        }
    }
    if (x1 < 0) return false;
    r = {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
    return true;
}

// Shelf packing, tallest first, into the given width; returns the height used.
int pack(const std::vector<Rect>& sizes, std::vector<Rect>& places, int width, int pad)
{
    std::vector<size_t> order(sizes.size());
    std::iota(order.begin(), order.end(), 0);
    // The stable sort keeps frames of equal height in the order added, so the same input gives the
    // same layout.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return sizes[a].h > sizes[b].h; });
    places.assign(sizes.size(), {});
    int x = 0, y = 0, shelf = 0;
    for (size_t i : order) {
        const Rect& s = sizes[i];
        if (s.w > width) throw std::runtime_error("frame wider than its sheet");
        // With width 100 and pad 2, sizes 60x50, 40x30 and 30x20 go to (0,0), (0,52) and (42,52):
        // 62 + 40 passes 100 and opens a shelf at 50 + 2. The height used is 82, with no padding
        // after the last shelf.
        if (x + s.w > width) {
            x = 0;
            y += shelf + pad;
            shelf = 0;
        }
        places[i] = {x, y, s.w, s.h};
        x += s.w + pad;
        shelf = std::max(shelf, s.h);
    }
    return y + shelf;
}

} // namespace

Sheet::Sheet(std::string id, std::string folder, int frameWidth, int frameHeight)
    : id_(std::move(id)), folder_(std::move(folder)), frameWidth_(frameWidth), frameHeight_(frameHeight)
{
}

// The number restarts at 0001 whenever the group differs from the previous call, so the frames of
// a group must be added in one run or names repeat. The canvas lives on the heap, so the reference
// stays good while more frames are added.
Canvas& Sheet::add(const std::string& group, int width, int height)
{
    if (width <= 0) width = frameWidth_;
    if (height <= 0) height = frameHeight_;
    if (group != lastGroup_) {
        lastGroup_ = group;
        groupCount_ = 0;
    }
    char num[16];
    std::snprintf(num, sizeof num, "%04d", ++groupCount_);
    frames_.push_back({group + "/" + num, std::make_unique<Canvas>(width, height)});
    return *frames_.back().canvas;
}

void Sheet::write(Output& out, int side)
{
    const int pad = 2;
    std::vector<Rect> trims(frames_.size()), sizes(frames_.size());
    std::vector<bool> empty(frames_.size());
    long long area = 0;
    for (size_t i = 0; i < frames_.size(); ++i) {
        empty[i] = !trimmedBounds(frames_[i].canvas->surface(), trims[i]);
        // A blank frame still gets a 1x1 place, which keeps its number and its spot in the
        // sequence.
        if (empty[i]) trims[i] = {0, 0, 1, 1};
        sizes[i] = {0, 0, trims[i].w, trims[i].h};
        area += static_cast<long long>(trims[i].w + pad) * (trims[i].h + pad);
    }
    std::vector<Rect> places;
    int width = side, height = side;
    if (side > 0) {
        if (pack(sizes, places, side, pad) > side)
            throw std::runtime_error("sheet " + id_ + " does not fit " + std::to_string(side));
    } else {
        int maxW = 1;
        for (const auto& s : sizes) maxW = std::max(maxW, s.w);
        // The extra 5 percent allows for space lost at shelf ends: an area of 10000 gives a width
        // of 105. The widest frame sets the minimum, so pack() cannot throw here.
        width = std::max(maxW, static_cast<int>(std::ceil(std::sqrt(static_cast<double>(area)) * 1.05)));
        height = pack(sizes, places, width, pad);
    }

    Canvas sheet(width, height);
    nlohmann::ordered_json frames = nlohmann::ordered_json::array();
    nlohmann::ordered_json index = nlohmann::ordered_json::object();
    SheetRecord record{"image/" + folder_ + "/" + id_ + ".png", "image/" + folder_ + "/" + id_ + ".json", {}};
    for (size_t i = 0; i < frames_.size(); ++i) {
        const Rect& t = trims[i];
        const Rect& p = places[i];
        if (!empty[i]) {
            cairo_save(sheet.cr());
            cairo_rectangle(sheet.cr(), p.x, p.y, t.w, t.h);
            cairo_clip(sheet.cr());
            // Shifts the frame so that its trimmed corner lands on its place: with t.x 12 and p.x
            // 40 the canvas starts at 28.
            cairo_set_source_surface(sheet.cr(), frames_[i].canvas->surface(), p.x - t.x, p.y - t.y);
            cairo_paint(sheet.cr());
            cairo_restore(sheet.cr());
        }
        frames.push_back({{"x", p.x},
                          {"y", p.y},
                          {"width", t.w},
                          {"height", t.h},
                          {"sourceX", empty[i] ? 0 : t.x},
                          {"sourceY", empty[i] ? 0 : t.y},
                          {"sourceWidth", frames_[i].canvas->width()},
                          {"sourceHeight", frames_[i].canvas->height()}});
        // Frame numbers in the descriptor start at 1, as do the sequence starts below.
        index[frames_[i].name] = i + 1;
        const std::string group = frames_[i].name.substr(0, frames_[i].name.find('/'));
        if (record.sequences.empty() || record.sequences.back().name != group)
            record.sequences.push_back({group, static_cast<int>(i + 1), 0});
        ++record.sequences.back().count;
        frames_[i].canvas.reset();
    }
    out.png(record.path, sheet);

    nlohmann::ordered_json doc;
    doc["sheet"] = {{"frames", frames}, {"sheetContentWidth", width}, {"sheetContentHeight", height}};
    doc["frameIndex"] = index;
    std::ofstream file(out.root() / record.descriptor, std::ios::binary);
    file << doc.dump(1) << '\n';
    // A failed open is caught here too, since a failed stream ignores writes and stays failed.
    if (!file) throw std::runtime_error("cannot write " + record.descriptor);
    out.recordSheet(std::move(record));
    frames_.clear();
}

} // namespace artgen
