#pragma once

// The story dialogue player ("src.screenStory"): a domain's intro, a mission's story, a story
// given by id or a newly won commander's story, one line at a time in a band at the bottom, typed
// one character per frame under the speaker's name plate and portrait.
//
//   show_story(app, "map11", [&app] { show_game(app, "map11"); });   // opens it behind the curtain
//
// "next" completes a line still typing, else shows the next line; "skip" ends at once. The end
// runs the params' act, or opens the world map when there is none.

#include "engine/display/Group.h"
#include "engine/display/Line.h"
#include "engine/display/Rect.h"
#include "engine/display/Text.h"
#include "game/screens/story/StoryFile.h"
#include "game/shell/director/ScreenObj.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace game {

struct App;

class screenStory : public ScreenObj
{
public:
    static std::shared_ptr<screenStory> create(App& app, const ScreenParams* params);
    explicit screenStory(App& app) : app_(app) {}

    // Completes a line still typing; otherwise shows the next line, or ends after the last.
    void step();
    // Shows one line: its text starts typing, its speaker steps forward.
    void addText(const story_line& line);
    // Marks the screen dead and runs the end action (or opens the world map).
    void end();
    bool typing() const { return typed_ < queue_.size(); }

    struct Portrait
    {
        std::shared_ptr<engine::Group> group;
        std::shared_ptr<engine::Group> picture; // the image holder inside the group
        std::string emotion;
    };

    std::vector<story_line> lines;
    int step_i = 0; // the line shown, from 1; 0 before the first
    std::map<std::string, Portrait> portraits;
    std::vector<std::string> arrival; // commander ids of the shown portraits, in order of arrival

    std::shared_ptr<engine::Group> backdrop, portraitsLayer, buttonsLayer;
    std::shared_ptr<engine::Rect> band, plate;
    std::shared_ptr<engine::Line> plateLine;
    std::shared_ptr<engine::Text> nameText, dialogue;

private:
    void chooseLines(const ScreenParams& params);
    void addBackdrop(const std::string& domain);
    void showSpeaker(const std::string& person, const std::string& emotion);
    void newPortrait(const std::string& person, const std::string& emotion);
    void movePlateTo(double x);
    void typeNextCharacter();

    App& app_;
    std::function<void()> act_;
    std::string queue_;     // the current line's text
    std::size_t typed_ = 0; // bytes of it shown
    // Counts the lines shown, so a speaker waiting for a portrait to leave is not shown once a
    // later line has taken over.
    unsigned lineSerial_ = 0;
};

std::shared_ptr<ScreenObj> newScreenStory(App& app, const ScreenParams* params);

} // namespace game
