/*
 * Walks the overlay's display tree once a frame and measures the texts not yet measured, one font
 * and size per pass. The work list is rebuilt from the tree each time, so texts added between
 * frames are picked up while the listener still runs.
 */
#include "game/battle/end/EndTexts.h"

#include "engine/display/Group.h"
#include "engine/display/Text.h"
#include "engine/runtime/Runtime.h"
#include "game/battle/screenGame.h"

#include <vector>

namespace game {

namespace {

void unmeasuredTexts(const engine::Group& group, std::vector<std::shared_ptr<engine::Text>>& out)
{
    for (const auto& child : group.children()) {
        if (auto text = std::dynamic_pointer_cast<engine::Text>(child)) {
            if (!text->measured()) out.push_back(std::move(text));
        } else if (const auto inner = std::dynamic_pointer_cast<engine::Group>(child)) {
            unmeasuredTexts(*inner, out);
        }
    }
}

// Measures the first unmeasured text and the others in its font and size; false when none was left.
bool measureOneSize(const engine::Group& root)
{
    std::vector<std::shared_ptr<engine::Text>> texts;
    unmeasuredTexts(root, texts);
    if (texts.empty()) return false;
    const std::string font = texts.front()->font();
    const double size = texts.front()->size();
    // With one font in sizes 16, 24 and 16, the first frame measures both 16s, the second the 24,
    // and the third finds nothing and ends the listener.
    for (const auto& text : texts)
        if (text->font() == font && text->size() == size) text->metrics();
    return true;
}

} // namespace

void measureTextsAhead(screenGame& battle, const std::shared_ptr<engine::Group>& root)
{
    engine::Runtime& rt = battle.runtime();
    std::weak_ptr<engine::Group> weak = root;
    // The id exists only after addFrameListener returns, so the callback reads it through this
    // shared slot to remove itself.
    auto token = std::make_shared<engine::ListenerId>();
    *token = rt.addFrameListener([&rt, weak, token](const engine::FrameEvent&) {
        const auto group = weak.lock();
        if (!group || group->removed() || !measureOneSize(*group)) rt.removeListener(*token);
    });
    battle.trackListener(*token);
}

} // namespace game
