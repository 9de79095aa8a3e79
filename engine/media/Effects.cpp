/*
 * Applies named effects to pictures on the CPU and caches the results. applyEffect() looks for a
 * registered composite first and then for a built-in effect; a composite is worked out from its
 * output node back to the source picture, "paint1", with one built-in per node. effectColour()
 * sends a plain colour through the same code as a one-pixel picture. The cache is keyed by picture
 * id, effect name and parameters, and drops the entries unused for longest once over its budget.
 * The composite registry has no lock, so registering and applying belong on one thread.
 */
#include "engine/media/Effects.h"

#include "engine/Log.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <numbers>
#include <set>

namespace engine {

namespace {

using Params = std::map<std::string, double, std::less<>>;

double param(const Params& params, std::string_view name, double fallback)
{
    auto it = params.find(name);
    // A missing, infinite or NaN value gives the fallback, so the effects calculate with finite
    // numbers only.
    return it == params.end() || !std::isfinite(it->second) ? fallback : it->second;
}

std::string_view baseName(std::string_view name)
{
    constexpr std::string_view prefix = "filter.";
    // "filter.hue" becomes "hue", but a name with ".custom." stays whole, because composites are
    // registered under their full name.
    if (name.starts_with(prefix) && name.find(".custom.") == std::string_view::npos)
        name.remove_prefix(prefix.size());
    return name;
}

// lround(clamp(v, 0, 1) * 255) without the library call: adding one half and truncating rounds
// the same for every value from 0.5 up to 255 (below 0.5 the sum could round up to 1).
std::uint8_t toByte(double v)
{
    const double x = std::clamp(v, 0.0, 1.0) * 255.0;
    return x >= 0.5 ? static_cast<std::uint8_t>(x + 0.5) : 0;
}

// b / 255.0 for every byte b, exactly as the division gives it.
const std::array<double, 256>& byteFractions()
{
    static const std::array<double, 256> table = [] {
        std::array<double, 256> t{};
        for (int b = 0; b < 256; ++b) t[static_cast<std::size_t>(b)] = b / 255.0;
        return t;
    }();
    return table;
}

// Runs fn(r, g, b) on every pixel's colour (fractions), alpha untouched. fn depends on the colour
// alone, so the results of recent colours are kept and reused (pictures repeat their colours).
template <class Fn> std::shared_ptr<PixelImage> mapColours(const PixelImage& src, Fn fn)
{
    auto out = src.clone();
    auto& d = out->data();
    const auto& fraction = byteFractions();
    struct Seen
    {
        std::uint32_t colour = ~0u; // no colour has all 32 bits set
        std::uint8_t result[3] = {};
    };
    std::vector<Seen> seen(4096);
    for (std::size_t i = 0; i < d.size(); i += 4) {
        if (d[i + 3] == 0) continue; // nothing shows; sheets are mostly such pixels
        const std::uint32_t colour = d[i] | (d[i + 1] << 8) | (d[i + 2] << 16);
        // The product wraps at 32 bits and its top 12 bits pick one of the 4096 slots, so the
        // shift and the table size must change together. Two colours that share a slot simply
        // overwrite each other.
        Seen& slot = seen[(colour * 2654435761u) >> 20];
        if (slot.colour != colour) {
            double c[3] = {fraction[d[i]], fraction[d[i + 1]], fraction[d[i + 2]]};
            // fn may leave the range 0..1; toByte() clamps the result.
            fn(c);
            slot.colour = colour;
            for (int k = 0; k < 3; ++k) slot.result[k] = toByte(c[k]);
        }
        for (int k = 0; k < 3; ++k) d[i + k] = slot.result[k];
    }
    return out;
}

double luminance(const double* c)
{
    // The weights add up to 1, so a grey keeps its value.
    return 0.2126 * c[0] + 0.7152 * c[1] + 0.0722 * c[2];
}

// x modulo m for 0 <= x < 3m, as fmod gives it: the subtractions are exact there.
double wrap(double x, double m)
{
    if (x >= 0 && x < m) return x;
    if (x >= m && x < 2 * m) return x - m;
    if (x >= 2 * m && x < 3 * m) return x - 2 * m;
    return std::fmod(x, m);
}

// Turns the colour into hue, spread (delta) and minimum, shifts the hue and converts back, so the
// largest and smallest channel values stay the same. Pure red turned by 120 degrees gets h = 120
// and x = 0, lands in sector 2 and comes out as pure green.
void rotateHue(double* c, double degrees)
{
    const double maxC = std::max({c[0], c[1], c[2]}), minC = std::min({c[0], c[1], c[2]});
    const double delta = maxC - minC;
    // A grey has no hue to turn, and delta is a divisor below.
    if (delta <= 0) return;
    double h;
    if (maxC == c[0])
        h = (c[1] - c[2]) / delta; // within -1..1, where fmod by 6 leaves it as it is
    else if (maxC == c[1])
        h = (c[2] - c[0]) / delta + 2;
    else
        h = (c[0] - c[1]) / delta + 4;
    h = wrap(h * 60 + degrees, 360.0);
    // wrap() keeps the sign of a negative value: -30 becomes 330 here.
    if (h < 0) h += 360;
    // The middle channel, which rises and falls between 0 and delta from sector to sector. At h =
    // 90, h / 60 is 1.5 and x is half of delta.
    const double x = delta * (1 - std::fabs(wrap(h / 60, 2.0) - 1));
    double r = 0, g = 0, b = 0;
    // Adding 360 to a tiny negative hue can round to exactly 360; the modulo brings that sector 6
    // back to 0.
    switch (static_cast<int>(h / 60) % 6) {
    case 0:
        r = delta, g = x;
        break;
    case 1:
        r = x, g = delta;
        break;
    case 2:
        g = delta, b = x;
        break;
    case 3:
        g = x, b = delta;
        break;
    case 4:
        r = x, b = delta;
        break;
    default:
        r = delta, b = x;
        break;
    }
    c[0] = r + minC, c[1] = g + minC, c[2] = b + minC;
}

// A box blur in two passes, rows and then columns, which gives the mean over a square of 2 *
// radius + 1 pixels a side at the cost of two sliding sums.
std::shared_ptr<PixelImage> blur(const PixelImage& src, int radius)
{
    radius = std::clamp(radius, 0, 64);
    auto out = src.clone();
    if (radius == 0) return out;
    const int w = src.width(), h = src.height();
    // Premultiplied, so transparent pixels do not darken the edges.
    std::vector<double> a(static_cast<std::size_t>(w) * h * 4), b(a.size());
    for (std::size_t i = 0; i < a.size(); i += 4) {
        const double al = src.data()[i + 3] / 255.0;
        for (int k = 0; k < 3; ++k) a[i + k] = src.data()[i + k] / 255.0 * al;
        a[i + 3] = al;
    }
    // A sliding sum along each row (or column): the cost does not grow with the radius.
    auto pass = [&](const std::vector<double>& in, std::vector<double>& res, bool horizontal) {
        const int lines = horizontal ? h : w, length = horizontal ? w : h;
        auto index = [&](int line, int t) {
            // Positions beyond the border repeat the edge pixel, so the divisor is the same
            // everywhere.
            const int p = std::clamp(t, 0, length - 1);
            return (horizontal ? static_cast<std::size_t>(line) * w + p
                               : static_cast<std::size_t>(p) * w + line) *
                   4;
        };
        for (int line = 0; line < lines; ++line) {
            double sum[4] = {0, 0, 0, 0};
            // Fills the window for t = 0, with the edge pixel counted for the positions before the
            // start.
            for (int t = -radius; t <= radius; ++t)
                for (int k = 0; k < 4; ++k) sum[k] += in[index(line, t) + k];
            for (int t = 0; t < length; ++t) {
                const std::size_t i = index(line, t);
                for (int k = 0; k < 4; ++k) res[i + k] = sum[k] / (2 * radius + 1);
                // Moves the window on by one: with radius 2 at t = 5 it covers 3..7, so 8 comes in
                // and 3 drops out. The sum is read from `in`, so the result must go to another
                // buffer.
                const std::size_t add = index(line, t + radius + 1), drop = index(line, t - radius);
                for (int k = 0; k < 4; ++k) sum[k] += in[add + k] - in[drop + k];
            }
        }
    };
    pass(a, b, true);
    // The second pass writes back into a, which is where the loop below reads the finished
    // picture.
    pass(b, a, false);
    auto& d = out->data();
    for (std::size_t i = 0; i < d.size(); i += 4) {
        const double al = a[i + 3];
        // Undoes the premultiplication; with no alpha there is no colour to recover, and the pixel
        // becomes black.
        for (int k = 0; k < 3; ++k) d[i + k] = toByte(al > 0 ? a[i + k] / al : 0);
        d[i + 3] = toByte(al);
    }
    return out;
}

// Visibility of a pixel at position t (0..1) of the wipe.
double wipeFactor(double t, double progress, double smoothness)
{
    progress = std::clamp(progress, 0.0, 1.0);
    // A hard edge. The test progress < 1 hides a pixel at exactly t = 1 when the wipe has ended.
    if (smoothness <= 0) return t >= progress && progress < 1 ? 1 : 0;
    // The threshold runs from -smoothness to 1, so the soft band lies wholly outside the picture
    // at both ends: all visible at progress 0, all hidden at 1. With smoothness 0.2 and progress
    // 0.5 it is 0.4, and a pixel at t = 0.5 is half visible.
    const double threshold = progress * (1 + smoothness) - smoothness;
    return std::clamp((t - threshold) / smoothness, 0.0, 1.0);
}

template <class Position>
std::shared_ptr<PixelImage> wipe(const PixelImage& src, const Params& p, Position pos)
{
    auto out = src.clone();
    const double progress = param(p, "progress", 0), smoothness = param(p, "smoothness", 0);
    for (int y = 0; y < out->height(); ++y)
        for (int x = 0; x < out->width(); ++x) {
            std::uint8_t* px = out->pixel(x, y);
            // Only alpha is scaled, so a pixel that was already translucent stays in proportion.
            px[3] =
                static_cast<std::uint8_t>(std::lround(px[3] * wipeFactor(pos(x, y), progress, smoothness)));
        }
    return out;
}

std::shared_ptr<PixelImage> linearWipe(const PixelImage& src, const Params& p)
{
    double dx = param(p, "directionX", 1), dy = param(p, "directionY", 0);
    const double len = std::hypot(dx, dy);
    // Without a direction there is nothing to wipe along, and the picture is returned as it is.
    if (len <= 0) return src.clone();
    dx /= len, dy /= len;
    const double w = src.width(), h = src.height();
    // Project the corners to find the span of the image along the direction.
    const double c[4] = {0, dx * w, dy * h, dx * w + dy * h};
    // For direction (1, 0) and width 200 the span is 0..200, and the pixel at x = 50 sits at 50.5
    // / 200 = 0.2525. For (-1, 0) it is -200..0, so positions count from the right edge.
    const double lo = *std::min_element(c, c + 4), hi = *std::max_element(c, c + 4);
    return wipe(src, p, [&](int x, int y) {
        // Measured at the pixel's centre; the lower bound keeps a span of zero from dividing.
        return ((x + 0.5) * dx + (y + 0.5) * dy - lo) / std::max(hi - lo, 1e-9);
    });
}

std::shared_ptr<PixelImage> radialWipe(const PixelImage& src, const Params& p)
{
    const double cx = param(p, "centerX", 0.5) * src.width(), cy = param(p, "centerY", 0.5) * src.height();
    const double axis = param(p, "axisOrientation", 0);
    return wipe(src, p, [&](int x, int y) {
        // Clockwise on screen (y grows downwards), 0 along +x, as a fraction of a turn.
        double turn = std::atan2(y + 0.5 - cy, x + 0.5 - cx) / (2 * std::numbers::pi) - axis;
        // Brings the angle into 0..1: with axis 0, straight up is -0.25 from atan2 and becomes
        // 0.75.
        turn -= std::floor(turn);
        return turn;
    });
}

std::shared_ptr<PixelImage> applyBuiltIn(const PixelImage& src, std::string_view name, const Params& p)
{
    if (name == "hue") {
        const double angle = param(p, "angle", 0);
        return mapColours(src, [&](double* c) { rotateHue(c, angle); });
    }
    if (name == "saturate") {
        const double s = param(p, "intensity", 1);
        return mapColours(src, [&](double* c) {
            const double l = luminance(c);
            // Moves each channel away from or towards the luminance: 0 gives grey, 1 changes
            // nothing, and with s = 2 a channel of 0.7 at luminance 0.5 becomes 0.9.
            for (int k = 0; k < 3; ++k) c[k] = l + s * (c[k] - l);
        });
    }
    if (name == "brightness") {
        const double v = param(p, "intensity", 0);
        return mapColours(src, [&](double* c) {
            for (int k = 0; k < 3; ++k) c[k] += v;
        });
    }
    if (name == "grayscale") return mapColours(src, [](double* c) { c[0] = c[1] = c[2] = luminance(c); });
    if (name == "sepia") {
        const double s = std::clamp(param(p, "intensity", 1), 0.0, 1.0);
        return mapColours(src, [&](double* c) {
            // The red and green weights add up to more than 1, so bright colours run into the
            // clamp: white becomes 255, 255, 239 at full intensity. Below that, s blends between
            // the old colour and the toned one.
            const double r = 0.393 * c[0] + 0.769 * c[1] + 0.189 * c[2];
            const double g = 0.349 * c[0] + 0.686 * c[1] + 0.168 * c[2];
            const double b = 0.272 * c[0] + 0.534 * c[1] + 0.131 * c[2];
            c[0] += s * (r - c[0]), c[1] += s * (g - c[1]), c[2] += s * (b - c[2]);
        });
    }
    if (name == "blur") return blur(src, static_cast<int>(std::lround(param(p, "radius", 2))));
    if (name == "linearWipe") return linearWipe(src, p);
    if (name == "radialWipe") return radialWipe(src, p);
    return nullptr;
}

bool isBuiltIn(std::string_view name)
{
    // Must list the names that applyBuiltIn() handles: one listed only here would pass as known
    // and then give no picture.
    static const std::set<std::string, std::less<>> names{"hue",   "saturate", "brightness", "grayscale",
                                                          "sepia", "blur",     "linearWipe", "radialWipe"};
    return names.count(baseName(name)) > 0;
}

std::map<std::string, CompositeEffectDefinition, std::less<>>& composites()
{
    static std::map<std::string, CompositeEffectDefinition, std::less<>> registry;
    return registry;
}

// Works backwards: a node first asks for the result of its input, down to the source picture, and
// then applies its own effect to it. Null from any node makes the whole result null.
std::shared_ptr<PixelImage> applyNode(const PixelImage& src, const CompositeEffectDefinition& def,
                                      const std::string& nodeName, const Params& params, int depth)
{
    if (nodeName == "paint1") return src.clone();
    const auto node = std::find_if(def.nodes.begin(), def.nodes.end(),
                                   [&](const EffectNode& n) { return n.name == nodeName; });
    // A chain without a loop passes each node once at most, so a depth beyond the node count means
    // that nodes feed each other. Two such nodes are stopped at depth 3.
    if (node == def.nodes.end() || depth > static_cast<int>(def.nodes.size())) return nullptr;
    auto input = applyNode(src, def, node->input, params, depth + 1);
    if (!input) return nullptr;
    Params own;
    const std::string prefix = node->name + ".";
    // Hands the node its own parameters with the prefix removed: "soft.radius" reaches the node
    // "soft" as "radius".
    for (const auto& [key, value] : params)
        if (key.starts_with(prefix)) own[key.substr(prefix.size())] = value;
    return applyBuiltIn(*input, baseName(node->effect), own);
}

} // namespace

std::shared_ptr<FillEffect> makeEffect(std::string name, std::map<std::string, double, std::less<>> params)
{
    auto effect = std::make_shared<FillEffect>();
    effect->name = std::move(name);
    effect->params = std::move(params);
    return effect;
}

bool registerCompositeEffect(const CompositeEffectDefinition& def)
{
    // Gathered before the check, so a node may take its input from one listed after it.
    std::set<std::string> names{"paint1"};
    for (const EffectNode& node : def.nodes) names.insert(node.name);
    // Nodes can use built-in effects only; a composite inside another one is refused.
    for (const EffectNode& node : def.nodes)
        if (!isBuiltIn(node.effect) || !names.count(node.input)) {
            log("effect " + def.name + ": node " + node.name + " is not usable");
            return false;
        }
    if (!names.count(def.output) || def.output == "paint1") {
        log("effect " + def.name + ": no output node " + def.output);
        return false;
    }
    // This full key is what an effect's name must hold to find the composite: category "filter"
    // and name "glow" give "filter.custom.glow". Registering the same key again replaces the
    // definition.
    composites()[def.category + ".custom." + def.name] = def;
    return true;
}

bool isKnownEffect(std::string_view name)
{
    return isBuiltIn(name) || composites().count(name) > 0;
}

std::shared_ptr<PixelImage> applyEffect(const PixelImage& source, const FillEffect& effect)
{
    if (auto it = composites().find(effect.name); it != composites().end())
        return applyNode(source, it->second, it->second.output, effect.params, 0);
    return applyBuiltIn(source, baseName(effect.name), effect.params);
}

Color effectColour(Color colour, const FillEffect* effect)
{
    if (!effect) return colour;
    const std::string_view name = baseName(effect->name);
    // Blurs and wipes depend on a pixel's surroundings or position, which a single colour does not
    // have.
    if (name == "blur" || name == "linearWipe" || name == "radialWipe" || !isKnownEffect(effect->name))
        return colour;
    PixelImage pixel(1, 1);
    pixel.pixel(0, 0)[0] = toByte(colour.r), pixel.pixel(0, 0)[1] = toByte(colour.g);
    // Opaque, because mapColours() skips pixels with zero alpha; the colour's own alpha is put
    // back in the result.
    pixel.pixel(0, 0)[2] = toByte(colour.b), pixel.pixel(0, 0)[3] = 255;
    auto out = applyEffect(pixel, *effect);
    if (!out) return colour;
    const std::uint8_t* p = out->pixel(0, 0);
    return {p[0] / 255.f, p[1] / 255.f, p[2] / 255.f, colour.a};
}

std::string effectKey(const FillEffect& effect)
{
    std::string key = effect.name;
    char buffer[64];
    for (const auto& [name, value] : effect.params) {
        // 17 digits tell any two different doubles apart, and the map's sorted order gives equal
        // parameters the same key, such as "filter.hue;angle=90".
        std::snprintf(buffer, sizeof buffer, "=%.17g", value);
        key += ";" + name + buffer;
    }
    return key;
}

std::shared_ptr<const PixelImage> EffectCache::apply(const std::shared_ptr<const PixelImage>& source,
                                                     const FillEffect& effect)
{
    if (!source) return nullptr;
    if (!isKnownEffect(effect.name)) {
        static std::set<std::string> reported;
        // insert() reports true only the first time, so an unknown name is logged once and not on
        // each call.
        if (reported.insert(effect.name).second) log("fill effect not supported: " + effect.name);
        return nullptr;
    }
    return get(std::to_string(source->id()) + "|" + effectKey(effect),
               [&] { return std::shared_ptr<const PixelImage>(applyEffect(*source, effect)); });
}

std::shared_ptr<const PixelImage> EffectCache::find(const std::string& key)
{
    auto it = map_.find(key);
    if (it == map_.end()) return nullptr;
    // Moves the entry to the front as the most recently used. splice() keeps iterators valid, so
    // those held in map_ still point to their entries.
    order_.splice(order_.begin(), order_, it->second);
    return it->second->image;
}

// Expects a picture that is not null and a key that find() did not have; an older entry under the
// same key would stay in order_ and keep counting in bytes_.
void EffectCache::store(const std::string& key, std::shared_ptr<const PixelImage> image)
{
    // Counted before the move below, which leaves image empty.
    bytes_ += image->bytes();
    order_.push_front({key, std::move(image)});
    map_[key] = order_.begin();
    // Keep at least the newest entry, however large.
    while (bytes_ > budget_ && order_.size() > 1) {
        // The size and the key are read from the entry, so it has to be popped last.
        bytes_ -= order_.back().image->bytes();
        map_.erase(order_.back().key);
        order_.pop_back();
    }
}

EffectCache& effectCache()
{
    static EffectCache cache;
    return cache;
}

} // namespace engine
