#pragma once

// The scene player ("src.screenScene"): one illustrated commander scene, a picture (or a series)
// with paragraphs of text in a band at the bottom. A paragraph reading "scene" turns to the next
// picture. It always ends in the barrack with the scene's commander.
//
//   show_scene(app, "scenes/l3_1", ".png", "l3", "1");

#include "engine/display/Group.h"
#include "engine/display/Text.h"
#include "game/shell/director/ScreenObj.h"

#include <memory>
#include <string>
#include <vector>

namespace game {

struct App;

class screenScene : public ScreenObj
{
public:
    static std::shared_ptr<screenScene> create(App& app, const ScreenParams* params);
    explicit screenScene(App& app) : app_(app) {}

    // Shows the next paragraph (turning pictures at markers on the way), or ends after the last.
    void step();
    // Shows the paragraph of the key, or turns the picture when its text is the marker.
    void addText(const std::string& key);
    // Opens the barrack with the scene's commander.
    void end();

    int step_i = 0;
    std::vector<std::string> keys; // one text key per paragraph
    std::shared_ptr<engine::Group> pictures;
    std::shared_ptr<engine::Text> text;
    int nextPicture = 2;

private:
    bool isMarker(const std::string& key) const;
    void turnPicture();

    App& app_;
    std::string imageName_, imageExt_, utype_;
    std::shared_ptr<engine::Group> firstPicture_;
};

std::shared_ptr<ScreenObj> newScreenScene(App& app, const ScreenParams* params);

} // namespace game
