#include "game/screens/menu/screenMenu.h"

#include "engine/display/Rect.h"
#include "engine/display/Text.h"
#include "game/shell/App.h"

namespace game {

std::shared_ptr<ScreenObj> newScreenMenu(App& app, const ScreenParams*)
{
    auto screen = std::make_shared<ScreenObj>();
    screen->name = "menu";
    const double sg = app.scaleGraphics;

    auto back = screen->add<engine::Rect>(app.W, app.H);
    back->x = app.W / 2;
    back->y = app.H / 2;
    back->setFillColor(0.08f, 0.12f, 0.2f);

    auto title = screen->add<engine::Text>("Ombrel Domains", app.fontMain, 36 * sg);
    title->x = app.W / 2;
    title->y = app.H * 0.4;
    title->setFillColor(1.0f, 0.85f, 0.35f);

    auto version = screen->add<engine::Text>("v" + app.options.optionsVersion, app.fontMain, 10 * sg);
    version->x = app.W / 2;
    version->y = app.H * 0.4 + 36 * sg;
    version->setFillColor(0.8f, 0.85f, 0.9f);
    return screen;
}

} // namespace game
