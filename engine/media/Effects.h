#pragma once

// Fill effects computed on the CPU: a FillEffect (name + numeric parameters) applied to a
// PixelImage gives a new PixelImage. Names may carry the "filter." prefix.
//
//   name          parameters (default)                 result
//   hue           angle (0), degrees                   hue turned, saturation and value kept
//   saturate      intensity (1)                        1 unchanged, 0 grey, > 1 stronger,
//                                                      < 0 the complementary colours
//   brightness    intensity (0)                        intensity added to r, g and b
//   grayscale     -                                    luminance
//   sepia         intensity (1)                        mix towards the sepia tone
//   blur          radius (2), pixels                   box blur, horizontal then vertical
//   linearWipe    directionX (1), directionY (0),      pixels before `progress` along the
//                 smoothness (0), progress (0)         direction (0..1 over the image) vanish
//   radialWipe    centerX, centerY (0.5, fractions),   the first `progress` of a clockwise turn
//                 axisOrientation (0, turns),          from the axis vanishes
//                 smoothness (0), progress (0)
//
// Composite effects are chains of these, registered once by definition and addressed as
// category + ".custom." + name ("filter.custom.ombrelMulti"). A node's parameters are set on
// the effect as "<node>.<parameter>" ("hue.angle", "saturate.intensity").

#include "engine/display/DisplayObject.h"
#include "engine/media/PixelImage.h"

#include <list>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

struct EffectNode
{
    std::string name;   // the node's own name, used for its parameters
    std::string effect; // a built-in effect ("filter.hue")
    std::string input;  // "paint1" (the object's own pixels) or another node's name
};

struct CompositeEffectDefinition
{
    std::string category; // "filter"
    std::string name;     // "ombrelMulti"
    std::string language; // kept for the record; the effects run on the CPU
    std::vector<EffectNode> nodes;
    std::string output; // the node whose result is the effect's
};

// A new effect for a fillEffect slot: makeEffect("brightness", {{"intensity", 0.3}}).
std::shared_ptr<FillEffect> makeEffect(std::string name,
                                       std::map<std::string, double, std::less<>> params = {});

// False (with a log line) when a node names an unknown effect or input, or the output is
// no node. Registering a name again replaces the definition.
bool registerCompositeEffect(const CompositeEffectDefinition& definition);
bool isKnownEffect(std::string_view name);

// The source with the effect applied; null for an unknown effect name.
std::shared_ptr<PixelImage> applyEffect(const PixelImage& source, const FillEffect& effect);

// A flat colour through the colour effects (hue, saturate, brightness, grayscale, sepia and
// composites of them), for shapes; other effects leave it as it is.
Color effectColour(Color colour, const FillEffect* effect);

// A text that differs whenever the effect would give other pixels (name and parameters).
std::string effectKey(const FillEffect& effect);

// Results of applyEffect (or any derived pixels) per source image and key, least recently
// used dropped beyond the byte budget.
class EffectCache
{
public:
    explicit EffectCache(std::size_t byteBudget = 64u << 20) : budget_(byteBudget) {}

    // Null when the effect is unknown (logged once per name).
    std::shared_ptr<const PixelImage> apply(const std::shared_ptr<const PixelImage>& source,
                                            const FillEffect& effect);
    // Generic entry for other derived pixels: `make` runs on a miss.
    template <class Make> std::shared_ptr<const PixelImage> get(const std::string& key, Make&& make)
    {
        if (auto hit = find(key)) return hit;
        std::shared_ptr<const PixelImage> made = make();
        if (made) store(key, made);
        return made;
    }

    std::size_t bytes() const { return bytes_; }
    std::size_t entries() const { return map_.size(); }

private:
    std::shared_ptr<const PixelImage> find(const std::string& key);
    void store(const std::string& key, std::shared_ptr<const PixelImage> image);

    struct Entry
    {
        std::string key;
        std::shared_ptr<const PixelImage> image;
    };
    std::size_t budget_, bytes_ = 0;
    std::list<Entry> order_; // most recent first
    std::unordered_map<std::string, std::list<Entry>::iterator> map_;
};

// The cache the display kinds draw through.
EffectCache& effectCache();

} // namespace engine
