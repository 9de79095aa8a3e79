#pragma once

#include "game/lib/OverlaySettings.h"

#include <memory>
#include <optional>
#include <string>

namespace engine {
class Group;
class Rect;
class Runtime;
class Text;
} // namespace engine

namespace game {

// One line of text on a dark strip along the bottom edge: the hint of the button under the
// pointer, or a language's name in the flag picker. Each hint carries an owner tag, so an owner
// only hides its own hints ("map" for the pointer navigation; none for the flag picker).
class HintBar
{
public:
    // Builds `hintGroup` inside mainGroup; a null mainGroup is made on the stage first.
    HintBar(engine::Runtime& runtime, std::shared_ptr<engine::Group> mainGroup,
            const OverlaySettings& settings);

    void addHint(const std::optional<std::string>& text, std::optional<std::string> owner = std::nullopt);
    // Hides the bar when no tag is given or the tag is the current owner's.
    void removeHint(const std::optional<std::string>& owner = std::nullopt);
    // Drops the text and strip, so the next hint builds them anew (the language switch).
    void reset();
    // Stands the strip this far above the bottom edge (the battle keeps its spell bar and
    // counters clear of it); 0 puts it back on the edge. The strip is built anew.
    void setBottomGap(double gap);

    bool shown() const;
    const std::shared_ptr<engine::Group>& mainGroup() const { return mainGroup_; }

    std::shared_ptr<engine::Group> hintGroup;
    std::shared_ptr<engine::Text> tfHint;
    std::shared_ptr<engine::Rect> dark_mc;
    double iy = 0;
    double displayH = 0;
    std::optional<std::string> utype;

private:
    void build(const std::string& text);

    engine::Runtime& runtime_;
    std::shared_ptr<engine::Group> mainGroup_;
    double bottomGap_ = 0;
    OverlaySettings settings_;
};

} // namespace game
