#pragma once

// The drawing back end the display list paints through. Shapes tessellate themselves into
// triangles in content coordinates (see Tessellation.h); the platform turns them into
// SDL_RenderGeometry calls and draws texts with its fonts. A later kind (images, sprites)
// adds its own primitive here.

#include "engine/display/Geometry.h"

#include <cstdint>
#include <vector>

namespace engine {

class Text;

enum class BlendMode
{
    normal,
    add,
    multiply,
    screen
};

struct Vertex
{
    float x = 0, y = 0;
    Color color;
};

// Triangles: every three indices into `vertices` make one.
struct Mesh
{
    std::vector<Vertex> vertices;
    std::vector<int> indices;
    void clear()
    {
        vertices.clear();
        indices.clear();
    }
};

class Painter
{
public:
    virtual ~Painter() = default;
    virtual void drawMesh(const Mesh& mesh, BlendMode blend) = 0;
    // `toContent` maps the text's local coordinates (its measured box, see Text) to content.
    virtual void drawText(const Text& text, const Affine& toContent, double alpha, BlendMode blend) = 0;

    // A mesh the shapes fill and hand back through drawMesh, reused to avoid allocations.
    Mesh& scratch()
    {
        scratch_.clear();
        return scratch_;
    }

private:
    Mesh scratch_;
};

} // namespace engine
