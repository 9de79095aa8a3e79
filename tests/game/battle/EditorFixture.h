#pragma once

// Battles in editor mode on the stage, driven as a designer drives them: touches at world points
// (turned into screen points of the world layer), held keys and drags from the palette.

#include "SquadFixture.h"
#include "engine/display/Text.h"
#include "engine/runtime/Events.h"
#include "game/battle/editor/MapEditor.h"

#include <initializer_list>
#include <string>

namespace game {

class EditorFixture : public SquadFixture
{
protected:
    EditorFixture()
    {
        editor = true;
        app.runtime = &rt;
        app.gameScale = 1;
    }
    ~EditorFixture() override
    {
        if (battle) battle->removeAll();
    }

    screenGame& openEditor(const std::string& map)
    {
        battle = openLoaded(map);
        rt.stage().insert(0, battle);
        battle->hooks.show_msg = [this](const std::string& text) { toasts.push_back(text); };
        battle->map_editor.openFolder = [this](const std::filesystem::path& folder) {
            opened.push_back(folder);
            return true;
        };
        return *battle;
    }

    engine::Point screenOf(engine::Point world) const
    {
        const engine::Group& w = *battle->gamemc;
        return {w.x + world.x * w.xScale, w.y + world.y * w.yScale};
    }
    void touch(engine::TouchPhase phase, engine::Point world)
    {
        const engine::Point s = screenOf(world);
        rt.touch(phase, s.x, s.y);
    }
    // Down at the first point, through the others, up at the last.
    void drag(std::initializer_list<engine::Point> points)
    {
        const engine::Point* p = points.begin();
        touch(engine::TouchPhase::began, *p);
        for (++p; p != points.end(); ++p) touch(engine::TouchPhase::moved, *p);
        touch(engine::TouchPhase::ended, *(points.end() - 1));
    }
    void key(const std::string& name, bool down)
    {
        engine::KeyEvent e;
        e.keyName = name;
        e.phase = down ? "down" : "up";
        rt.key(e);
    }

    // The bar's button labelled `label` (a palette kind, "save" ...): its screen position.
    engine::Point barButton(const std::string& label) const
    {
        for (const auto& child : battle->map_editor.mc->children()) {
            const auto* group = dynamic_cast<const engine::Group*>(child.get());
            if (!group) continue;
            for (const auto& part : group->children()) {
                const auto* text = dynamic_cast<const engine::Text*>(part.get());
                if (text && text->text() == label) return {group->x, group->y};
            }
        }
        ADD_FAILURE() << "no bar button " << label;
        return {-1000, -1000};
    }
    void tapBar(const std::string& label)
    {
        const engine::Point at = barButton(label);
        rt.touch(engine::TouchPhase::began, at.x, at.y);
        rt.touch(engine::TouchPhase::ended, at.x, at.y);
    }
    // A palette ball dragged from its button and let go over the world point.
    void dropFromPalette(const std::string& kind, engine::Point world)
    {
        const engine::Point from = barButton(kind), to = screenOf(world);
        rt.touch(engine::TouchPhase::began, from.x, from.y);
        rt.touch(engine::TouchPhase::moved, (from.x + to.x) / 2, (from.y + to.y) / 2);
        rt.touch(engine::TouchPhase::moved, to.x, to.y);
        rt.touch(engine::TouchPhase::ended, to.x, to.y);
    }

    static std::vector<std::string> idsOf(const screenGame& b)
    {
        std::vector<std::string> ids;
        for (const auto& n : b.nodes) ids.push_back(n->_id);
        return ids;
    }

    std::shared_ptr<screenGame> battle;
    std::vector<std::string> toasts;
    std::vector<std::filesystem::path> opened;
};

} // namespace game
