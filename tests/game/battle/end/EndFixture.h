#pragma once

// Battles that end: a two-side map of a chosen domain (or none), played on the stage so taps reach
// the end overlay through the runtime, with the screens the way out leads to recorded instead of
// built.

#include "battle/BattleFixture.h"
#include "engine/display/Text.h"
#include "engine/media/PixelImage.h"
#include "game/battle/end/EndOverlay.h"
#include "game/battle/play/FrameLoop.h"
#include "game/shell/profile/Profile.h"

#include <optional>
#include <string>
#include <vector>

namespace game {

class EndFixture : public BattleFixture
{
protected:
    EndFixture()
    {
        app.runtime = &rt;
        app.mainGroup = rt.stage().add<engine::Group>();
        for (const char* module :
             {"src.screenStory", "src.screenDomain", "src.screenHQ", "src.screenMap", "src.screenLobby"})
            app.screens.add(module, [this, module](App&, const ScreenParams* params) {
                switches.push_back({module, params ? *params : ScreenParams{}});
                auto screen = std::make_shared<ScreenObj>();
                screen->name = module;
                return screen;
            });
    }

    // Hives 1 (side 1) and 3 (side 2) joined through point 2, a squad on each.
    static std::string twoSideMap(const std::optional<std::string>& domain)
    {
        return std::string("{") + (domain ? "\"domain\": \"" + *domain + "\", " : "") + R"("nodes": [
            {"id": "1", "x": 300, "y": 500, "utype": "hive", "htype": "normal", "neighbors": ["2"]},
            {"id": "2", "x": 1000, "y": 500, "utype": "point", "neighbors": ["1", "3"]},
            {"id": "3", "x": 1700, "y": 500, "utype": "hive", "htype": "normal", "neighbors": ["2"]}],
          "units": [{"utype": "l1", "gid": 1, "val": 20, "point_id": "1"},
                    {"utype": "l1", "gid": 2, "val": 20, "point_id": "3"}]})";
    }

    // A battle on its map, loaded and on the stage.
    std::shared_ptr<screenGame> play(const std::string& map, const std::optional<std::string>& domain,
                                     int side = 1, bool multiplayer = false)
    {
        shipText(map, twoSideMap(domain));
        GameParams params;
        params.map_name = map;
        params.player_gid = side;
        if (multiplayer) params.multiplayer = true;
        battle = screenGame::create(app, rt, &params);
        load(*battle);
        rt.stage().insert(0, battle);
        return battle;
    }

    EndOverlay& overlay() { return *battle->end_mc; }

    // Frames until the condition holds; false when it did not within `limit` frames.
    template <class Condition> bool framesUntil(int limit, Condition&& holds)
    {
        for (int i = 0; i < limit && !holds(); ++i) frame();
        return holds();
    }
    void fadeIn()
    {
        ASSERT_TRUE(framesUntil(40, [&] { return overlay().fadedIn(); }))
            << "the overlay fades in within a second";
    }
    // Until every count and level-up mark has ended.
    void finishCounts()
    {
        ASSERT_TRUE(framesUntil(24 * 20, [&] { return overlay().event_counter < 1; }))
            << "the experience counts did not end within 20 s";
    }
    void tap() { rt.tap(rt.width() / 2, rt.height() / 2); }
    // Taps (letting the counts end first) until the way out has been taken; bounded.
    void tapToTheWayOut()
    {
        fadeIn();
        finishCounts();
        for (int i = 0; i < 20 && overlay().page_id < 3; ++i) tap();
        ASSERT_EQ(overlay().page_id, 3) << "the pages did not lead out within 20 taps";
    }
    // Lets a fade curtain run to its switch.
    void runCurtain()
    {
        for (int i = 0; i < 20; ++i) frame();
    }

    // The texts of a group and its subgroups, in display order.
    static std::vector<std::shared_ptr<engine::Text>> textsIn(const engine::Group& group)
    {
        std::vector<std::shared_ptr<engine::Text>> out;
        for (const auto& child : group.children()) {
            if (auto t = std::dynamic_pointer_cast<engine::Text>(child)) out.push_back(t);
            if (auto g = std::dynamic_pointer_cast<engine::Group>(child))
                for (auto& t : textsIn(*g)) out.push_back(t);
        }
        return out;
    }

    // A plain picture of one colour in the test's resources.
    void shipPicture(const std::string& path, std::uint8_t r, std::uint8_t g, std::uint8_t b)
    {
        engine::PixelImage image(8, 12);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                std::uint8_t* p = image.pixel(x, y);
                p[0] = r, p[1] = g, p[2] = b, p[3] = 255;
            }
        ASSERT_TRUE(engine::savePng(image, app.resourcesDir / path));
    }

    // Won records of these maps, as earlier battles would have left them.
    void wonBefore(std::initializer_list<int> maps, int stars = 1)
    {
        for (int n : maps) app.login_obj.maps_stats["map" + std::to_string(n)] = {{"stars", stars}};
    }

    struct Switch
    {
        std::string module;
        ScreenParams params;
    };
    std::vector<Switch> switches;
    std::shared_ptr<screenGame> battle;
};

} // namespace game
