#pragma once

// The end overlay `end_mc`: a dark screen over the HUD comparing sides 1 and 2 (whatever the
// player's side), a title, the continue line and the page group. Taps walk it through its pages:
// the experience counts (page 0), the loot page (1, one box opened per tap), the chart (2), then
// the way out of the battle (3 and later). An online battle skips the loot page and leads back to
// the lobby.
//
//   auto overlay = makeEndOverlay(battle);     // on the HUD layer, fading in after 500 ms
//   overlay->rewards = payRewards(...);
//   addExperienceCount(battle, *overlay, "l2", 10, 1, x, y);
//   overlay->listenForTaps();
//
// A tap during the counts is remembered (`proceed`): the loot page follows by itself once every
// count and level-up mark has finished (`event_counter` back below 1).

#include "engine/display/Group.h"
#include "game/battle/end/EndRewards.h"

#include <deque>
#include <memory>
#include <optional>
#include <string>

namespace engine {
class Text;
class Image;
} // namespace engine

namespace game {

class LootBoxView;
class screenGame;

// One side's panel: its bar, flag and three rows (damage dealt, damage taken, amount produced).
class EndSidePanel : public engine::Group
{
public:
    int side = 0;
    // The bar picture, coloured by the side's hue and saturation through the custom colour effect.
    std::shared_ptr<engine::Image> bar;
    // The side's flag, greyed; null while its picture is missing.
    std::shared_ptr<engine::Image> flag;
    std::shared_ptr<engine::Text> killedText, lostText, populationText;
};

class EndOverlay : public engine::Group
{
public:
    explicit EndOverlay(std::weak_ptr<screenGame> battle) : battle_(std::move(battle)) {}

    int page_id = 0;
    // Experience counts and level-up marks still running.
    int event_counter = 0;
    // Set by the first tap.
    std::optional<bool> proceed;
    std::shared_ptr<engine::Group> pageGroup;
    std::shared_ptr<engine::Text> title, continueLine;
    std::shared_ptr<EndSidePanel> panels[2];
    EndRewards rewards;
    // Loot boxes of the loot page not opened yet, in the order made; each tap opens the first.
    std::deque<std::shared_ptr<LootBoxView>> lootQueue;

    // The tap rule.
    void tap();
    // A count or mark has finished; with a tap seen and nothing running, the next page comes.
    void releaseCount();
    void pageStep();
    // Taps anywhere on the overlay run the tap rule.
    void listenForTaps();

    // True once the fade-in has ended (the counts wait for it).
    bool fadedIn() const;
    std::shared_ptr<screenGame> battle() const { return battle_.lock(); }

private:
    void showChart(screenGame& b);

    std::weak_ptr<screenGame> battle_;
};

// Builds the overlay on the battle's HUD layer with alpha 0 and fades it in (500 ms after a delay
// of 500 ms), its texts measured during the delay (EndTexts.h). The title reads "defeat" until the
// caller sets the win's title.
std::shared_ptr<EndOverlay> makeEndOverlay(screenGame& battle);

} // namespace game
