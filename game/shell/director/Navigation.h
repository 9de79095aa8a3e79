#pragma once

#include <functional>
#include <optional>
#include <string>

namespace game {

struct App;

// Navigation between screens. Each builds its screen's params, starts its music and, except
// where noted, switches behind the fade curtain.
void show_menu(App& app, std::optional<bool> options = {});
void show_map(App& app);
// Switches at once (no curtain, no caption) when the current screen is the world map.
void show_domain(App& app, std::optional<std::string> domain = {});
// A map name that names no map file of the two folders is refused (logged): no battle opens.
// True, with a log line and a toast, when no copy of the map can be read: no battle opens on it
// and nothing is paid for it.
bool refuseUnreadableMap(App& app, const std::string& map_name);
void show_game(App& app, std::optional<std::string> map_name = {}, std::optional<int> player_gid = {},
               std::optional<bool> multiplayer = {});
void show_lobby(App& app);
void show_armory(App& app);
void show_barrack(App& app, std::optional<std::string> commander = {});
void show_hq(App& app, std::optional<std::string> commander = {});
void show_intro(App& app, const std::string& domain);
void show_story(App& app, const std::string& map_name, std::function<void()> act);
void show_new_commander(App& app, const std::string& commander, std::function<void()> act);
void show_story_id(App& app, const std::string& story_id, std::function<void()> act);
void show_scene(App& app, const std::string& image_name, const std::string& image_ext,
                const std::string& utype, const std::string& sid);

// The menu music; the same track already playing is not restarted.
inline constexpr const char* kMenuTrack = "Ombrel Games 1 master";

} // namespace game
