#pragma once

#include "engine/display/Rect.h"
#include "game/shell/director/ScreenObj.h"
#include "game/shell/startup/Startup.h"
#include "support/AppFixture.h"

#include <string>

namespace game::test {

// A started game on the real resources whose "menu" is a plain test screen (a full-screen
// rectangle, so touches anywhere reach the screen's own listeners). Frames run until the
// loader has opened it and the fade curtain is gone. The wall clock is `now`.
class GuiFixture : public AppFixture
{
protected:
    GuiFixture()
    {
        app.clockSeconds = [this] { return now; };
        app.screens.add("src.screenMenu", [](App& a, const ScreenParams*) {
            auto s = std::make_shared<ScreenObj>();
            s->name = "test";
            auto back = s->add<engine::Rect>(a.W, a.H);
            back->x = a.W / 2;
            back->y = a.H / 2;
            back->setFillColor(0.1f, 0.1f, 0.15f);
            return s;
        });
        startGame(app);
        frames(70);
        screen = std::static_pointer_cast<ScreenObj>(app.director.getCurrHandler()->shared_from_this());
    }
    ~GuiFixture() override { stopGame(app); }

    void touch(engine::TouchPhase phase, double x, double y) { runtime.touch(phase, x, y); }
    // A press and release at one point.
    void click(double x, double y)
    {
        touch(engine::TouchPhase::began, x, y);
        touch(engine::TouchPhase::ended, x, y);
    }
    void mouseAt(double x, double y, bool right = false)
    {
        engine::MouseEvent e;
        e.x = x;
        e.y = y;
        e.isSecondaryButtonDown = right;
        runtime.mouse(e);
    }
    // The pointer on a button of the list: a click, or a hover seen by the next frame.
    static engine::Point centre(const gui_button& button) { return button.object()->localToContent(0, 0); }
    void clickOn(const gui_button& button)
    {
        const engine::Point p = centre(button);
        click(p.x, p.y);
    }
    void hover(const gui_button& button)
    {
        const engine::Point p = centre(button);
        mouseAt(p.x, p.y);
        frames(1);
    }
    bool hintShown(const std::string& text) const
    {
        return app.hints->shown() && app.hints->tfHint->text() == text;
    }

    double now = 1'000'000;
    std::shared_ptr<ScreenObj> screen;
};

} // namespace game::test
