#pragma once

// What the GUI kit keeps between calls: the parts of the top bar built last (by kind) and the
// open shop or energy window. Held weakly: a removed bar or window counts as none.

#include "engine/display/Group.h"
#include "engine/display/Text.h"

#include <map>
#include <memory>
#include <string>

namespace game {

class ModalWindow;

// A counter's number: the value it shows, kept beside its text so the rolling can step from it.
class CounterText : public engine::Text
{
public:
    using engine::Text::Text;
    double shown = 0;
    // Shows the value (and an optional suffix such as " (+45%)").
    void show(double value, const std::string& suffix = {});
};

// The parts of one counter (goldbarmc, goldbardtxt, goldbarico and the same for the others).
struct TopBarCounter
{
    std::weak_ptr<engine::Group> barmc;
    std::weak_ptr<CounterText> bardtxt;
    std::weak_ptr<engine::Group> barico;
};

struct GuiState
{
    // By kind: "gold", "diamonds", "energy".
    std::map<std::string, TopBarCounter> bar;
    // The open shop or energy window (the main group's `wmdmc`).
    std::weak_ptr<ModalWindow> wmdmc;
};

} // namespace game
