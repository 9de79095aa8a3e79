/*
 * Gives story and scene tests a small app whose resources they write themselves. A test writes its
 * files, opens a screen straight through the director or behind a curtain, and moves it on with
 * frames, steps and button presses. What happened is then read back from portrait colours, from
 * captured messages and from the list of screens built afterwards.
 */
#pragma once

#include "engine/display/Image.h"
#include "engine/media/ImageFiles.h"
#include "game/screens/scene/screenScene.h"
#include "game/screens/story/screenStory.h"
#include "game/shell/gui/GuiImages.h"
#include "support/AppFixture.h"
#include "tests/support/Pixels.h"

#include <fstream>
#include <string>
#include <vector>

namespace game::test {

// The story and scene screens on a resources folder of the test's own: fixture texts, story
// files and one-colour portraits, with plain stand-ins for the screens they lead to.
class StoryFixture : public AppFixture
{
protected:
    // The position in this list goes into the portrait's colour, so colourOf() and the files
    // written by the constructor depend on the same order.
    static constexpr const char* kEmotions[] = {"angry", "happy", "normal", "shy", "surprised"};

    StoryFixture()
    {
        // This comes first because the portraits below are written under app.resourcesDir, which
        // must already be the test's own folder.
        folder.holdFoldersOf(app);
        app.mainGroup = runtime.stage().add<engine::Group>();
        // The chosen language is left empty, so texts are answered from the English table that a
        // test fills.
        app.language.langObj = TextMap{};
        app.screens.add("src.screenStory", newScreenStory);
        app.screens.add("src.screenScene", newScreenScene);
        for (const char* module : {"src.screenMap", "src.screenHQ", "src.screenGame", "src.screenBarrack"})
            app.screens.add(module, [this, module](App&, const ScreenParams* params) {
                // Builds are recorded in order, so comparing the whole list also proves that no
                // second screen was opened.
                built.push_back(module);
                builtCommander = params ? params->commander : std::nullopt;
                auto screen = std::make_shared<ScreenObj>();
                screen->name = module;
                return screen;
            });
        // Four commanders with one plain and five emotional portraits each make 24 files.
        for (const char* id : {"l1", "l2", "l3", "h1"}) {
            writePortrait(id + std::string(".png"), colourOf(id, "plain"));
            for (const char* e : kEmotions)
                writePortrait(id + std::string("_") + e + ".png", colourOf(id, e));
        }
    }

    void write(const std::string& rel, const std::string& text)
    {
        const auto file = app.resourcesDir / rel;
        // An output stream does not create folders, so the parents are made first. Binary mode
        // below keeps carriage returns and a byte order mark exactly as the test wrote them.
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }
    void writePicture(const std::string& rel, testsupport::RGBA colour, int w = 8, int h = 6)
    {
        std::filesystem::create_directories((app.resourcesDir / rel).parent_path());
        ASSERT_TRUE(engine::savePng(*testsupport::solid(w, h, colour), app.resourcesDir / rel));
    }
    // Each portrait has a colour of its own, so a test can tell which one a holder shows.
    static testsupport::RGBA colourOf(const std::string& id, const std::string& emotion)
    {
        // Index 5 stands for the plain portrait and for an emotion that is not in the list.
        int e = 5;
        for (int i = 0; i < 5; ++i)
            if (emotion == kEmotions[i]) e = i;
        // Red tells the commander and green the emotion: l2 happy is (50, 50, 200), h1 plain is
        // (130, 210, 200). The id needs a digit as its second character.
        return {10 + 20 * (id[1] - '0') + (id[0] == 'h' ? 100 : 0), 10 + 40 * e, 200, 255};
    }
    void writePortrait(const std::string& name, testsupport::RGBA colour)
    {
        writePicture("image/leaders/" + name, colour, 4, 6);
    }
    // One pixel is enough, as each portrait has a single colour. Nothing is returned when the
    // holder has no picture or the picture no pixels.
    static std::optional<testsupport::RGBA> colourShown(const engine::Group& holder)
    {
        auto picture = pictureOf(holder);
        if (!picture || !picture->pixels()) return std::nullopt;
        return testsupport::at(*picture->pixels(), 0, 0);
    }

    // Switches straight to the story screen (no curtain).
    std::shared_ptr<screenStory> openStory(ScreenParams params)
    {
        app.director.changeScene(app, &params, "src.screenStory");
        return current<screenStory>();
    }
    std::shared_ptr<screenScene> openScene(const std::string& image, const std::string& ext,
                                           const std::string& utype, const std::string& sid)
    {
        ScreenParams params;
        params.image_name = image;
        params.image_ext = ext;
        params.utype = utype;
        params.sid = sid;
        app.director.changeScene(app, &params, "src.screenScene");
        return current<screenScene>();
    }
    template <class Screen> std::shared_ptr<Screen> current()
    {
        // Gives null when no screen is current or when it is of another type, so a test can assert
        // which screen it is on.
        auto* screen = app.director.getCurrHandler();
        return screen ? std::dynamic_pointer_cast<Screen>(screen->shared_from_this()) : nullptr;
    }
    // A press and release on the button column's "skip" (k = 0) or "next" (k = 1).
    void pressButton(int k)
    {
        // At a scale of 2 both presses are 120 pixels from the right edge, "skip" 60 and "next"
        // 104 pixels above the bottom.
        const double x = app.W - 60 * app.scaleGraphics, y = app.H - (30 + 22 * k) * app.scaleGraphics;
        runtime.touch(engine::TouchPhase::began, x, y);
        runtime.touch(engine::TouchPhase::ended, x, y);
    }
    void pressSkip() { pressButton(0); }
    void pressNext() { pressButton(1); }

    // A curtain's whole fade-in, after which its switch has run.
    void fadeIn() { frames(17); }

    bool messageShown(const std::string& text) const
    {
        // A message counts whether it was logged or is still up as a toast; app.messages may be
        // null.
        if (logs.contains("msg: " + text)) return true;
        if (app.messages)
            for (const auto& toast : app.messages->toasts())
                if (toast.txt == text) return true;
        return false;
    }

    engine::LogCapture logs;
    std::vector<std::string> built;
    std::optional<std::string> builtCommander;
};

} // namespace game::test
