#pragma once

// A painter that draws nothing: it hashes the draw calls it is handed (and the answers of the
// painter it stands for to ready()), so that a layer drawn with the same calls as before can be
// shown from a picture kept of it.
//
//   DrawHash draws(painter);
//   group.paint(draws, toContent, alpha);
//   if (painter.showKeptLayer(&group, draws.value(), mask)) return;

#include "engine/display/Painter.h"

#include <cstdint>
#include <string_view>

namespace engine {

class DrawHash : public Painter
{
public:
    explicit DrawHash(Painter& painter) : painter_(painter) {}

    std::uint64_t value() const { return hash_; }

    void drawMesh(const Mesh& mesh, BlendMode blend) override;
    void drawText(const Text& text, const Affine& toContent, double alpha, BlendMode blend) override;
    void drawImage(const std::shared_ptr<const PixelImage>& image, const ImageRegion& region,
                   const ImageQuad& quad, Color tint, BlendMode blend) override;
    bool ready(const std::shared_ptr<const PixelImage>& image) override;
    bool beginLayer() override;
    void endLayer(const LayerMask& mask) override;

private:
    void mix(const void* data, std::size_t size);
    template <class T> void mix(const T& value) { mix(&value, sizeof value); }
    void mix(std::string_view text);
    void mix(const Affine& m);
    void mix(Color c);

    Painter& painter_;
    std::uint64_t hash_ = 14695981039346656037ull; // FNV-1a
};

} // namespace engine
