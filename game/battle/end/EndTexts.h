#pragma once

// Gets the overlay's texts measured while it still waits invisibly, so its first visible frame
// neither opens fonts nor renders every text at once (the window's measurer renders a text to
// measure it and keeps the picture for drawing). Each frame takes the texts of one font and size,
// as opening a font at a new size is the costly part.
//
//   measureTextsAhead(battle, overlay);   // from the next frame on, until every text is measured

#include <memory>

namespace engine {
class Group;
} // namespace engine

namespace game {

class screenGame;

void measureTextsAhead(screenGame& battle, const std::shared_ptr<engine::Group>& root);

} // namespace game
