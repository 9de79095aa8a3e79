#pragma once

// Capture of one display object into pixels or a PNG file: the object is drawn at its
// natural size (its own position, scale and rotation left out; its children keep theirs),
// whole, wherever it lies on the screen. Drawn on the CPU (PixelPainter), so it works with
// no window; texts are drawn once the platform installed its fonts for captures
// (engine/platform/sdl/CaptureTexts.h), else left out.

#include "engine/display/DisplayObject.h"
#include "engine/media/PixelImage.h"

#include <filesystem>
#include <memory>

namespace engine {

// Null when the object has an empty box.
std::shared_ptr<PixelImage> captureObject(const DisplayObject& object);
// False when there is nothing to capture or the file cannot be written (atomic write).
bool captureToPng(const DisplayObject& object, const std::filesystem::path& file);

} // namespace engine
