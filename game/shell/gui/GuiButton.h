#pragma once

// A clickable thing of a screen: any display object put into the screen's button list with a
// hit area, an optional hint and its actions. The pointer navigation (Inject.h) drives the list.
//
//   auto icon = hud->add<engine::Circle>(20 * sg);
//   auto button = addButton(battle.buttons, icon);
//   button->r = 20 * sg;                       // else w x h, a box centred on the origin
//   button->hint = get_txt(app.language, "strike");
//   button->act = [weak = std::weak_ptr(icon)] { ... };
//
// Hit sizes are screen units; the object's own scale is not applied. The record holds its object
// weakly: once the object is removed from the display the record drops out of the list at the
// next pick. Actions must not hold the object (or a widget owning this record) strongly.

#include "engine/display/DisplayObject.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace game {

struct gui_button
{
    std::weak_ptr<engine::DisplayObject> mc;
    // Hit circle of this radius around the origin; when absent, the w x h box.
    std::optional<double> r;
    double w = 0, h = 0;
    bool disabled = false;
    // Asked on each pick: the record is enabled only while it returns false.
    std::function<bool()> disabledWhen;
    // Acts also while a modal window is open (the top bar's counters, which switch the shops).
    bool overModal = false;
    std::optional<std::string> hint;
    std::function<void()> onOver, onOut, act;
    // Kept by the navigation: true while this record is the highlighted one.
    bool _selected = false;

    bool enabled() const { return !disabled && !(disabledWhen && disabledWhen()); }
    // The object while it stands on the display; null once removed.
    std::shared_ptr<engine::DisplayObject> object() const
    {
        auto o = mc.lock();
        return o && !o->removed() ? o : nullptr;
    }
};

// A screen's buttons in list order (later entries win ties). Keep it a member of the screen
// object handed to inject, so it lives as long as the navigation reads it.
using ButtonList = std::vector<std::shared_ptr<gui_button>>;

// A new record of the object appended to the list.
inline std::shared_ptr<gui_button> addButton(ButtonList& buttons,
                                             const std::shared_ptr<engine::DisplayObject>& object)
{
    auto button = std::make_shared<gui_button>();
    button->mc = object;
    buttons.push_back(button);
    return button;
}

} // namespace game
