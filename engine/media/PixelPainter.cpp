/*
 * Draws triangles, images and text into a PixelImage on the CPU. Everything ends in blendPixel(),
 * except that an unscaled image on whole pixels may have its bytes copied. Shapes arrive in
 * content coordinates, and subtracting origin_ gives target pixels; coverage and sampling are
 * decided at pixel centres, hence the 0.5 in the loops. beginLayer() points target_ at an empty
 * picture of equal size and endLayer() blends that back through a mask, so the calls nest in
 * pairs. Text is drawn only once setTextPixelSource() has installed a source.
 */
#include "engine/media/PixelPainter.h"

#include "engine/display/Image.h"
#include "engine/display/Tessellation.h"
#include "engine/display/Text.h"
#include "engine/media/Effects.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {

namespace {

// One source serves all painters. Being a function-local static, it is built on first use, so it
// can be installed at any point of start-up.
TextPixelSource& textSource()
{
    static TextPixelSource source;
    return source;
}

} // namespace

void setTextPixelSource(TextPixelSource source)
{
    textSource() = std::move(source);
}

void PixelPainter::drawText(const Text& text, const Affine& toContent, double alpha, BlendMode blend)
{
    if (!textSource()) return;
    const std::shared_ptr<const PixelImage> pixels = textSource()(text);
    if (!pixels) return;
    const ImageQuad quad = textQuad(text, pixels->width(), pixels->height(), toContent);
    // The text's pixels are multiplied by the fill colour after its effect, so white ones take
    // exactly that colour, and `alpha` fades the whole.
    drawImage(pixels, {0, 0, pixels->width(), pixels->height()}, quad,
              withAlpha(effectColour(text.fillColor, text.fillEffect.get()), alpha), blend);
}

PixelPainter::PixelPainter(PixelImage& target, Point origin) : target_(&target), origin_(origin) {}

bool PixelPainter::beginLayer()
{
    // layers_ owns the pictures by pointer, so when it grows the images stay where they are and
    // the raw pointers in target_ and below_ remain valid.
    layers_.push_back(std::make_unique<PixelImage>(target_->width(), target_->height()));
    below_.push_back(target_);
    target_ = layers_.back().get();
    return true;
}

void PixelPainter::endLayer(const LayerMask& mask)
{
    if (layers_.empty()) return;
    std::unique_ptr<PixelImage> layer = std::move(layers_.back());
    layers_.pop_back();
    target_ = below_.back();
    below_.pop_back();
    // The previous target is already restored here, so a missing mask, or one squashed to no area,
    // discards the layer's pixels but keeps the stack balanced.
    if (!mask.image || std::fabs(mask.maskToContent.determinant()) < 1e-12) return;
    const Affine toMask = mask.maskToContent.inverse();
    for (int y = 0; y < layer->height(); ++y)
        for (int x = 0; x < layer->width(); ++x) {
            const std::uint8_t* p = layer->pixel(x, y);
            if (p[3] == 0) continue;
            // Adding origin_ takes the pixel centre back to content space before the mask's
            // inverse applies: column 3 with an origin of 10 is looked up at 13.5.
            const Point m = toMask.apply(Point{x + 0.5 + origin_.x, y + 0.5 + origin_.y});
            const double factor = maskValue(*mask.image, mask.useAlpha, m.x, m.y);
            const float c[4] = {p[0] / 255.f, p[1] / 255.f, p[2] / 255.f,
                                static_cast<float>(p[3] / 255.0 * factor)};
            blendPixel(x, y, c, BlendMode::normal);
        }
}

// Blends a straight-alpha colour over the target's straight-alpha pixel.
void PixelPainter::blendPixel(int x, int y, const float* s, BlendMode blend)
{
    // Callers may pass coordinates outside the target; they are dropped here, as are sources with
    // no alpha.
    if (x < 0 || y < 0 || x >= target_->width() || y >= target_->height() || s[3] <= 0) return;
    std::uint8_t* p = target_->pixel(x, y);
    float d[4] = {p[0] / 255.f, p[1] / 255.f, p[2] / 255.f, p[3] / 255.f};
    const float sa = std::clamp(s[3], 0.f, 1.f);
    float out[4];
    switch (blend) {
    // These four modes change colour and keep the target's alpha. For d = 0.5, s = 0.8 and sa =
    // 0.5, add gives 0.9, multiply 0.45, screen 0.7 and overlay 0.65.
    case BlendMode::add:
        for (int k = 0; k < 3; ++k) out[k] = d[k] + s[k] * sa;
        out[3] = d[3];
        break;
    case BlendMode::multiply:
        for (int k = 0; k < 3; ++k) out[k] = d[k] * (s[k] * sa + (1 - sa));
        out[3] = d[3];
        break;
    case BlendMode::screen:
        for (int k = 0; k < 3; ++k) out[k] = 1 - (1 - d[k]) * (1 - s[k] * sa);
        out[3] = d[3];
        break;
    case BlendMode::overlay:
        for (int k = 0; k < 3; ++k) {
            const float mixed = d[k] < 0.5f ? 2 * s[k] * d[k] : 1 - 2 * (1 - s[k]) * (1 - d[k]);
            out[k] = d[k] + (mixed - d[k]) * sa;
        }
        out[3] = d[3];
        break;
    default: {
        // Source-over for straight alpha: each colour is weighted by what it covers, then divided
        // by the combined alpha. With sa and d[3] both 0.5, a is 0.75, so the source counts for
        // two thirds and the target for one third.
        const float a = sa + d[3] * (1 - sa);
        for (int k = 0; k < 3; ++k) out[k] = a > 0 ? (s[k] * sa + d[k] * d[3] * (1 - sa)) / a : 0;
        out[3] = a;
    }
    }
    // Additive modes over a transparent pixel still show what they add.
    if (blend != BlendMode::normal && d[3] <= 0) {
        // This holds for multiply and overlay too: a pixel with zero alpha has no meaningful
        // colour to mix with, so the source is stored as it is.
        for (int k = 0; k < 3; ++k) out[k] = s[k];
        out[3] = sa;
    }
    // Add can pass 1, so the clamp must come before the narrowing to a byte, which would otherwise
    // wrap.
    for (int k = 0; k < 4; ++k)
        p[k] = static_cast<std::uint8_t>(std::lround(std::clamp(out[k], 0.f, 1.f) * 255));
}

namespace {

// Twice the signed area of (a, b, p): which side of the directed edge a -> b the point lies on.
double edge(double ax, double ay, double bx, double by, double px, double py)
{
    // For a = (0,0), b = (4,0), p = (0,3) this gives 12, twice the triangle's area of 6; p =
    // (0,-3) gives -12.
    return (bx - ax) * (py - ay) - (by - ay) * (px - ax);
}

// Whether a pixel centre lying exactly on the directed edge belongs to its triangle. Two triangles
// of one orientation run a shared edge in opposite directions, so exactly one of them takes it and
// blends that pixel once.
bool ownsEdge(double ax, double ay, double bx, double by)
{
    // The edge (0,0) to (0,5) is owned and its reverse is not; a level edge is owned when it runs
    // towards smaller x.
    return by > ay || (by == ay && bx < ax);
}

} // namespace

void PixelPainter::drawMesh(const Mesh& mesh, BlendMode blend)
{
    // One or two leftover indices at the end are ignored, and a triangle with an index out of
    // range is skipped as a whole.
    for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        const Vertex* v[3];
        bool valid = true;
        for (int k = 0; k < 3; ++k) {
            const int i = mesh.indices[t + k];
            valid = valid && i >= 0 && static_cast<std::size_t>(i) < mesh.vertices.size();
            if (valid) v[k] = &mesh.vertices[static_cast<std::size_t>(i)];
        }
        if (!valid) continue;
        double area = edge(v[0]->x, v[0]->y, v[1]->x, v[1]->y, v[2]->x, v[2]->y);
        if (std::fabs(area) < 1e-12) continue;
        if (area < 0) { // one orientation for all, so the edge rule holds between neighbours
            // Only the local pointers swap, so each corner keeps its colour and the mesh is
            // unchanged.
            std::swap(v[1], v[2]);
            area = -area;
        }
        double x[3], y[3];
        for (int k = 0; k < 3; ++k) x[k] = v[k]->x - origin_.x, y[k] = v[k]->y - origin_.y;
        // owns[k] describes the edge opposite corner k, the same order as e[k] below; the two must
        // stay in step.
        const bool owns[3] = {ownsEdge(x[1], y[1], x[2], y[2]), ownsEdge(x[2], y[2], x[0], y[0]),
                              ownsEdge(x[0], y[0], x[1], y[1])};
        // The bounding box is cut to the target, so a triangle reaching far outside costs no more
        // than the visible part.
        const int minX = std::max(0, static_cast<int>(std::floor(std::min({x[0], x[1], x[2]}))));
        const int maxX =
            std::min(target_->width() - 1, static_cast<int>(std::ceil(std::max({x[0], x[1], x[2]}))));
        const int minY = std::max(0, static_cast<int>(std::floor(std::min({y[0], y[1], y[2]}))));
        const int maxY =
            std::min(target_->height() - 1, static_cast<int>(std::ceil(std::max({y[0], y[1], y[2]}))));
        for (int py = minY; py <= maxY; ++py)
            for (int px = minX; px <= maxX; ++px) {
                const double cx = px + 0.5, cy = py + 0.5;
                const double e[3] = {edge(x[1], y[1], x[2], y[2], cx, cy),
                                     edge(x[2], y[2], x[0], y[0], cx, cy),
                                     edge(x[0], y[0], x[1], y[1], cx, cy)};
                bool inside = true;
                for (int k = 0; k < 3; ++k) inside = inside && (e[k] > 0 || (e[k] == 0 && owns[k]));
                if (!inside) continue;
                // Each e[k] is twice the area of the part opposite corner k and the three add up
                // to `area`, so the weights sum to 1. With an area of 16, values 8, 4 and 4 weigh
                // the corner colours 0.5, 0.25 and 0.25.
                const double w0 = e[0] / area, w1 = e[1] / area, w2 = e[2] / area;
                const float c[4] = {
                    static_cast<float>(w0 * v[0]->color.r + w1 * v[1]->color.r + w2 * v[2]->color.r),
                    static_cast<float>(w0 * v[0]->color.g + w1 * v[1]->color.g + w2 * v[2]->color.g),
                    static_cast<float>(w0 * v[0]->color.b + w1 * v[1]->color.b + w2 * v[2]->color.b),
                    static_cast<float>(w0 * v[0]->color.a + w1 * v[1]->color.a + w2 * v[2]->color.a)};
                blendPixel(px, py, c, blend);
            }
    }
}

// Pixel for pixel: an image placed at whole pixels, unscaled and unturned (a capture's
// usual case). Opaque-over-nothing pixels are copied, the rest blended.
bool PixelPainter::copyUnscaled(const PixelImage& image, const ImageRegion& region, const Affine& toTarget,
                                Color tint, BlendMode blend)
{
    const bool plain = toTarget.a == 1 && toTarget.d == 1 && toTarget.b == 0 && toTarget.c == 0 &&
                       toTarget.tx == std::floor(toTarget.tx) && toTarget.ty == std::floor(toTarget.ty);
    // False means nothing has been drawn, and drawImage() goes on to sample the image instead.
    if (!plain || blend != BlendMode::normal || tint != Color{1, 1, 1, 1}) return false;
    const int dx = static_cast<int>(toTarget.tx), dy = static_cast<int>(toTarget.ty);
    for (int v = 0; v < region.height; ++v)
        for (int u = 0; u < region.width; ++u) {
            const int sx = region.x + u, sy = region.y + v, tx = dx + u, ty = dy + v;
            if (sx < 0 || sy < 0 || sx >= image.width() || sy >= image.height()) continue;
            if (tx < 0 || ty < 0 || tx >= target_->width() || ty >= target_->height()) continue;
            const std::uint8_t* s = image.pixel(sx, sy);
            std::uint8_t* d = target_->pixel(tx, ty);
            if (s[3] == 0) continue;
            // Source-over would give the source's own bytes in both cases: an opaque source hides
            // the target, and an empty target adds nothing.
            if (s[3] == 255 || d[3] == 0) {
                std::memcpy(d, s, 4);
                continue;
            }
            const float c[4] = {s[0] / 255.f, s[1] / 255.f, s[2] / 255.f, s[3] / 255.f};
            blendPixel(tx, ty, c, blend);
        }
    return true;
}

void PixelPainter::drawImage(const std::shared_ptr<const PixelImage>& image, const ImageRegion& region,
                             const ImageQuad& quad, Color tint, BlendMode blend)
{
    if (!image || region.width <= 0 || region.height <= 0) return;
    // The affine map from region pixels (u, v) to target pixels, from three corners.
    const Point o{quad.corners[0].x - origin_.x, quad.corners[0].y - origin_.y};
    // Corner 0 is the origin, corner 1 ends the u axis and corner 3 the v axis. A region 10 pixels
    // wide laid over 20 target pixels has a = 2.
    const Affine toTarget{(quad.corners[1].x - quad.corners[0].x) / region.width,
                          (quad.corners[1].y - quad.corners[0].y) / region.width,
                          (quad.corners[3].x - quad.corners[0].x) / region.height,
                          (quad.corners[3].y - quad.corners[0].y) / region.height,
                          o.x,
                          o.y};
    // A quad flattened to a line covers no area and its map has no inverse.
    if (std::fabs(toTarget.determinant()) < 1e-12) return;
    if (copyUnscaled(*image, region, toTarget, tint, blend)) return;
    // Walking the target and looking back into the source gives every covered pixel a value, so an
    // enlarged image has no holes.
    const Affine toSource = toTarget.inverse();
    Bounds box;
    for (const Point& c : quad.corners) box.add(Point{c.x - origin_.x, c.y - origin_.y});
    const int minX = std::max(0, static_cast<int>(std::floor(box.xMin)));
    const int maxX = std::min(target_->width() - 1, static_cast<int>(std::ceil(box.xMax)));
    const int minY = std::max(0, static_cast<int>(std::floor(box.yMin)));
    const int maxY = std::min(target_->height() - 1, static_cast<int>(std::ceil(box.yMax)));
    for (int py = minY; py <= maxY; ++py)
        for (int px = minX; px <= maxX; ++px) {
            const Point uv = toSource.apply(Point{px + 0.5, py + 0.5});
            // The upper limits are excluded, so truncating uv below stays inside the region, and
            // the box's corners outside a turned quad are skipped.
            if (uv.x < 0 || uv.y < 0 || uv.x >= region.width || uv.y >= region.height) continue;
            // Nearest pixel, no smoothing: uv.x = 2.7 with region.x = 10 reads column 12. A region
            // reaching past the right or bottom edge repeats the last column or row.
            const int sx = std::min(image->width() - 1, region.x + static_cast<int>(uv.x));
            const int sy = std::min(image->height() - 1, region.y + static_cast<int>(uv.y));
            const std::uint8_t* s = image->pixel(sx, sy);
            const float c[4] = {s[0] / 255.f * tint.r, s[1] / 255.f * tint.g, s[2] / 255.f * tint.b,
                                s[3] / 255.f * tint.a};
            blendPixel(px, py, c, blend);
        }
}

} // namespace engine
