#pragma once

#include "Canvas.h"
#include "Output.h"

#include <memory>
#include <string>
#include <vector>

namespace artgen {

// Collects the frames of one sprite sheet, trims and packs them, and writes the sheet image
// with its JSON descriptor beside it. Frames keep the order in which they are added; a
// sequence is a run of frames with the same group name.
class Sheet
{
public:
    // The untrimmed size of the frames unless add() names another.
    Sheet(std::string id, std::string folder, int frameWidth, int frameHeight);

    // A fresh transparent frame named group + "/" + a four-digit number within the group.
    // Another frame size may be given; all frames of one group must share it.
    Canvas& add(const std::string& group, int width = 0, int height = 0);

    // Packs into a square of the given side when side > 0 (it must fit), else into a sheet
    // about as wide as it is high.
    void write(Output& out, int side = 0);

    int frameWidth() const { return frameWidth_; }
    int frameHeight() const { return frameHeight_; }

private:
    struct Frame
    {
        std::string name;
        std::unique_ptr<Canvas> canvas;
    };
    std::string id_, folder_;
    int frameWidth_, frameHeight_;
    std::vector<Frame> frames_;
    std::string lastGroup_;
    int groupCount_ = 0;
};

} // namespace artgen
