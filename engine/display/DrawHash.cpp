/*
 * Folds a sequence of draw calls into one running 64-bit hash instead of drawing them. Each call
 * first mixes in a tag character and then its arguments, so both the kind and the order of calls
 * count. Images enter by id rather than by pixels, so equal hashes rely on an id standing for
 * unchanged content.
 */
#include "engine/display/DrawHash.h"

#include "engine/display/Text.h"
#include "engine/media/Effects.h"
#include "engine/media/PixelImage.h"

namespace engine {

void DrawHash::mix(const void* data, std::size_t size)
{
    const auto* bytes = static_cast<const unsigned char*>(data);
    // XOR before multiply is the FNV-1a step; it makes the result depend on byte order.
    for (std::size_t i = 0; i < size; ++i) hash_ = (hash_ ^ bytes[i]) * 1099511628211ull;
}

void DrawHash::mix(std::string_view text)
{
    // The length goes first so that "ab" then "c" differs from "a" then "bc".
    mix(text.size());
    mix(text.data(), text.size());
}

void DrawHash::mix(const Affine& m)
{
    for (const double v : {m.a, m.b, m.c, m.d, m.tx, m.ty}) mix(v);
}

void DrawHash::mix(Color c)
{
    for (const float v : {c.r, c.g, c.b, c.a}) mix(v);
}

void DrawHash::drawMesh(const Mesh& mesh, BlendMode blend)
{
    mix('m');
    mix(blend);
    mix(mesh.vertices.size());
    for (const Vertex& v : mesh.vertices) {
        mix(v.x), mix(v.y);
        mix(v.color);
    }
    mix(mesh.indices.data(), mesh.indices.size() * sizeof(int));
}

void DrawHash::drawText(const Text& text, const Affine& toContent, double alpha, BlendMode blend)
{
    mix('t');
    // The explicit string_view matters: a std::string passed as it is would match the template
    // overload and hash the object's own bytes, pointer included.
    mix(std::string_view(text.text()));
    const TextStyle& style = text.style();
    mix(std::string_view(style.font));
    mix(style.size), mix(style.wrapWidth), mix(style.align);
    mix(toContent);
    mix(alpha);
    mix(blend);
    mix(text.fillColor);
    if (text.fillEffect) mix(std::string_view(effectKey(*text.fillEffect)));
}

void DrawHash::drawImage(const std::shared_ptr<const PixelImage>& image, const ImageRegion& region,
                         const ImageQuad& quad, Color tint, BlendMode blend)
{
    mix('i');
    mix(image ? image->id() : 0);
    mix(region.x), mix(region.y), mix(region.width), mix(region.height);
    for (const Point& c : quad.corners) mix(c.x), mix(c.y);
    mix(tint);
    mix(blend);
}

bool DrawHash::ready(const std::shared_ptr<const PixelImage>& image)
{
    // The real painter answers, and the answer is hashed, so a layer drawn before an image was
    // ready does not match the same layer afterwards.
    const bool answer = painter_.ready(image);
    mix('r');
    mix(image ? image->id() : 0);
    mix(answer);
    return answer;
}

bool DrawHash::beginLayer()
{
    // The bracket tags set calls inside a layer apart from the same calls outside one.
    mix('(');
    return true;
}

void DrawHash::endLayer(const LayerMask& mask)
{
    mix(')');
    mix(mask.image ? mask.image->id() : 0);
    mix(mask.useAlpha);
    mix(mask.maskToContent);
}

} // namespace engine
