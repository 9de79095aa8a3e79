/*
 * Plays named frame sequences from a shared sheet and draws the current frame. The position is not
 * stored as a frame number: elapsed_ holds milliseconds, and frame(), sheetFrame(), the bounds and
 * the painting are all derived from it. advance() moves that time on while playing_ is set, and
 * ended_ marks a finished run until play(), setFrame() or setSequence() clears it.
 */
#include "engine/display/Sprite.h"

#include "engine/display/Image.h"
#include "engine/display/Tessellation.h"
#include "engine/media/PixelImage.h"

#include <algorithm>
#include <cmath>

namespace engine {

ImageSheet::ImageSheet(std::shared_ptr<const PixelImage> image, std::vector<SheetFrame> frames)
    : image_(std::move(image)), frames_(std::move(frames))
{
}

const SheetFrame* ImageSheet::frame(int index) const
{
    if (index < 1 || index > frameCount()) return nullptr;
    return &frames_[static_cast<std::size_t>(index - 1)];
}

Sprite::Sprite(std::shared_ptr<const ImageSheet> sheet, SequenceList sequences)
    : sheet_(std::move(sheet)), sequences_(std::move(sequences))
{
    if (!current()) ended_ = true;
}

const SpriteSequence* Sprite::current() const
{
    if (!sequences_ || sequence_ >= sequences_->size()) return nullptr;
    return &(*sequences_)[sequence_];
}

double Sprite::frameMs() const
{
    const SpriteSequence* s = current();
    return s && s->count > 0 ? s->time / s->count : 0;
}

void Sprite::play()
{
    if (!current()) return;
    if (ended_) {
        // Only an ended run starts over. After a pause elapsed_ is kept, and after setFrame()
        // ended_ is already clear, so both continue from where they stand.
        elapsed_ = 0;
        ended_ = false;
    }
    playing_ = true;
}

void Sprite::pause()
{
    playing_ = false;
}

bool Sprite::setSequence(std::string_view name)
{
    if (!sequences_) return false;
    for (std::size_t i = 0; i < sequences_->size(); ++i)
        if ((*sequences_)[i].name == name) {
            sequence_ = i;
            elapsed_ = 0;
            playing_ = false;
            ended_ = false;
            return true;
        }
    return false;
}

void Sprite::setFrame(int frame)
{
    if (!current()) return;
    // numFrames() is at least 1 here, which keeps the clamp range valid. With 4 frames in 400 ms,
    // frame 3 sets 200 ms; passes already completed are forgotten, so a limited loop count starts
    // afresh.
    elapsed_ = (std::clamp(frame, 1, numFrames()) - 1) * frameMs();
    ended_ = false;
}

const std::string& Sprite::sequence() const
{
    static const std::string none;
    const SpriteSequence* s = current();
    return s ? s->name : none;
}

int Sprite::numFrames() const
{
    const SpriteSequence* s = current();
    return s ? std::max(1, s->count) : 0;
}

int Sprite::frame() const
{
    const SpriteSequence* s = current();
    if (!s) return 0;
    // At the end elapsed_ equals whole passes, which the modulo below would wrap round to frame 1.
    if (ended_) return numFrames();
    const double step = frameMs();
    if (step <= 0) return 1;
    // The small tolerance stops rounding from showing the previous frame at an exact boundary.
    // With 100 ms steps and 4 frames, 450 ms gives index 4, which wraps to frame 1.
    const long long index = static_cast<long long>(std::floor(elapsed_ / step + 1e-9));
    return static_cast<int>(index % numFrames()) + 1;
}

int Sprite::sheetFrame() const
{
    const SpriteSequence* s = current();
    return s ? s->start + frame() - 1 : 0;
}

void Sprite::advance(double ms)
{
    const SpriteSequence* s = current();
    // Written as !(ms > 0) so that NaN is refused along with zero and negative steps.
    if (!s || !playing_ || !(ms > 0)) return;
    elapsed_ += ms * std::max(0.0, timeScale);
    // With time 400 and loopCount 2 the run ends at 800 ms, and any overshoot is cut off. A
    // loopCount of 0 skips this test and elapsed_ keeps growing.
    if (s->loopCount > 0 && elapsed_ + 1e-9 >= s->time * s->loopCount) {
        elapsed_ = s->time * s->loopCount;
        playing_ = false;
        ended_ = true;
    }
}

Bounds Sprite::localBounds() const
{
    const SheetFrame* f = sheet_ ? sheet_->frame(sheetFrame()) : nullptr;
    if (!f) return anchoredBox(0, 0, anchorX, anchorY);
    // The untrimmed size is used, so frames trimmed differently from equal source sizes keep the
    // same box.
    return anchoredBox(f->sourceWidth, f->sourceHeight, anchorX, anchorY);
}

void Sprite::paint(Painter& painter, const Affine& toContent, double alpha) const
{
    const SheetFrame* f = sheet_ ? sheet_->frame(sheetFrame()) : nullptr;
    if (!f || !sheet_->image() || !painter.ready(sheet_->image())) return;
    const auto image = shownPixels(sheet_->image(), fillEffect.get(), nullptr);
    // Frames that stick out of the sheet image are clipped to it.
    const int x0 = std::clamp(f->x, 0, image->width()), y0 = std::clamp(f->y, 0, image->height());
    const int x1 = std::clamp(f->x + f->width, 0, image->width());
    const int y1 = std::clamp(f->y + f->height, 0, image->height());
    if (x1 <= x0 || y1 <= y0) return;
    const Bounds box = localBounds();
    // The clipped amount is added back so the remaining pixels stay in place: a frame at x -3
    // starts at pixel 0 and is drawn 3 units further right.
    const double left = box.xMin + f->sourceX + (x0 - f->x), top = box.yMin + f->sourceY + (y0 - f->y);
    paintRegion(painter, image, {x0, y0, x1 - x0, y1 - y0}, {left, top, left + (x1 - x0), top + (y1 - y0)},
                toContent, withAlpha(fillColor, alpha), blendMode);
}

} // namespace engine
