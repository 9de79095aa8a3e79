#pragma once

// ImageSheet and Sprite: frames cut from one sheet image, played as named sequences.
//
// A frame record gives the trimmed rectangle in the sheet (x, y, width, height) and where it
// lies inside the untrimmed frame (sourceX, sourceY of sourceWidth x sourceHeight). A sprite's
// box is the untrimmed frame, placed by the anchors; the trimmed pixels are drawn at their
// offset inside it. A sheet may lack its image (art not yet available): its sprites keep
// their timing and draw nothing.
//
// Sequences: `start` (1-based frame index in the sheet), `count` frames, `time` ms for one
// pass, `loopCount` passes (0 = endless). Time advances only through advance() (a
// SpriteAnimator calls it with each frame's milliseconds, headless exactly as in a window),
// scaled by timeScale. A one-shot sequence ends on its last frame: isPlaying() turns false
// and hasEnded() true. play() resumes a paused sprite and restarts an ended one;
// setSequence() switches to the first frame of a sequence, paused.
//
//   auto sheet = std::make_shared<ImageSheet>(pixels, frames);
//   auto sprite = group->add<Sprite>(sheet, sequences);
//   animator.track(sprite);
//   sprite->setSequence("idle"); sprite->play();

#include "engine/display/DisplayObject.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

class PixelImage;

struct SheetFrame
{
    int x = 0, y = 0, width = 1, height = 1;
    int sourceX = 0, sourceY = 0, sourceWidth = 1, sourceHeight = 1;
};

class ImageSheet
{
public:
    ImageSheet(std::shared_ptr<const PixelImage> image, std::vector<SheetFrame> frames);

    const std::shared_ptr<const PixelImage>& image() const { return image_; }
    const std::vector<SheetFrame>& frames() const { return frames_; }
    int frameCount() const { return static_cast<int>(frames_.size()); }
    // 1-based; null when out of range.
    const SheetFrame* frame(int index) const;

private:
    std::shared_ptr<const PixelImage> image_;
    std::vector<SheetFrame> frames_;
};

struct SpriteSequence
{
    std::string name;
    int start = 1;
    int count = 1;
    double time = 40;
    int loopCount = 0;
};

using SequenceList = std::shared_ptr<const std::vector<SpriteSequence>>;

class Sprite : public DisplayObject
{
public:
    // Shows the first sequence, paused. With no sequences the sprite is a stand-in: it shows
    // nothing, never plays and counts as ended.
    Sprite(std::shared_ptr<const ImageSheet> sheet, SequenceList sequences);

    void play();
    void pause();
    // False (nothing changes) when no sequence has that name.
    bool setSequence(std::string_view name);
    // Jumps to a frame of the current sequence (1-based, clamped); keeps playing or paused.
    void setFrame(int frame);
    double timeScale = 1;

    bool isPlaying() const { return playing_; }
    bool hasEnded() const { return ended_; }
    // The current sequence's name ("" for a stand-in).
    const std::string& sequence() const;
    // 1-based within the current sequence.
    int frame() const;
    int numFrames() const;
    // 1-based index of the shown frame in the sheet (0 for a stand-in).
    int sheetFrame() const;
    const std::shared_ptr<const ImageSheet>& sheet() const { return sheet_; }
    const SequenceList& sequences() const { return sequences_; }

    void advance(double ms);

    Bounds localBounds() const override;

protected:
    void paint(Painter& painter, const Affine& toContent, double alpha) const override;

private:
    const SpriteSequence* current() const;
    double frameMs() const;

    std::shared_ptr<const ImageSheet> sheet_;
    SequenceList sequences_;
    std::size_t sequence_ = 0;
    double elapsed_ = 0; // ms since the current pass series began
    bool playing_ = false;
    bool ended_ = false;
};

} // namespace engine
