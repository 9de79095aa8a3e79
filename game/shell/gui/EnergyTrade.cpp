/*
 * Offers an energy refill for two diamonds in a small modal window, which closes on cancel or
 * after a successful payment.
 */
#include "game/shell/App.h"
#include "game/shell/gui/Shop.h"
#include "game/shell/gui/Window.h"
#include "game/shell/profile/Profile.h"

namespace game {

void showDiamondsForEnergy(App& app, ButtonList& buttons)
{
    // One modal window at a time: while another is open the call does nothing, unlike showShop,
    // which closes the open one first.
    if (openModalWindow(app)) return;
    const double sg = app.scaleGraphics;
    auto [window, header, footer] = addWindowFrame(app, *app.mainGroup, 400 * sg, 120 * sg);
    recordModalWindow(app, window);

    const auto text = [&app, sg, frame = window](const std::string& shown, double y) {
        frame->add<engine::Text>(shown, app.fontMain, 18 * sg)->y = y;
    };
    text(get_txt(app.language, "confirmation"), header->y);
    text(get_txt(app.language, "not_enough_energy"), -10 * sg);
    text("Spend two Diamonds to fully restore your energy?", 10 * sg);

    // Both actions sit in the caller's button list, which can outlast the window; a strong pointer
    // there would keep the closed window alive.
    std::weak_ptr<ModalWindow> weak = window;
    addWindowText(app, *window, buttons, get_txt(app.language, "cancel"), -50 * sg, footer->y, {1, 0, 0, 1},
                  [weak] {
                      if (auto w = weak.lock()) w->closeMe();
                  });
    // A refused payment leaves the window open, so the player can still cancel.
    addWindowText(app, *window, buttons, get_txt(app.language, "accept"), 50 * sg, footer->y, {0, 1, 0, 1},
                  [&app, weak] {
                      // The energy gain fills to the cap.
                      if (payAndSave(app, "diamonds", 2, [&app] { login_add_resource(app, "energy", 999); }))
                          if (auto w = weak.lock()) w->closeMe();
                  });
}

} // namespace game
