/*
 * Plays a commander scene as a walk through numbered paragraphs, with pictures turned on the way.
 * create settles the ids and picture name, reads the scene text, registers each paragraph as a
 * language key and shows the first one. From then on the "next" button drives step, which passes
 * over picture markers until it finds text or runs out and ends the scene. step_i, nextPicture and
 * the inherited dead flag carry the state between clicks.
 */
#include "game/screens/scene/screenScene.h"

#include "engine/Log.h"
#include "engine/display/Image.h"
#include "engine/display/Rect.h"
#include "game/lib/ombrelHelper.h"
#include "game/screens/story/StoryFile.h"
#include "game/shell/App.h"
#include "game/shell/director/Navigation.h"
#include "game/shell/gui/GuiImages.h"
#include "game/shell/gui/Inject.h"
#include "game/shell/gui/TextButton.h"
#include "game/shell/profile/Profile.h"

#include <algorithm>
#include <cctype>

namespace game {

namespace {

// Commander ids and scene numbers become file names: only plain ones are used.
bool isPlainId(const std::string& id)
{
    // "l3" and "1" pass; an empty id, "L3" or "l3_1" does not.
    return !id.empty() && std::all_of(id.begin(), id.end(), [](unsigned char c) {
        return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    });
}

bool isPictureName(const std::string& name, const std::string& ext)
{
    const std::string folder = "scenes/";
    // rfind with position 0 looks at the start alone, so this is a test for the prefix. The
    // extension comes separately, and the rest of the name may hold neither dots nor further
    // slashes.
    if (name.rfind(folder, 0) != 0 || (ext != ".jpg" && ext != ".png" && ext != ".dat")) return false;
    const std::string rest = name.substr(folder.size());
    return std::all_of(rest.begin(), rest.end(), [](unsigned char c) { return c == '_' || std::isalnum(c); });
}

std::string lowered(std::string text)
{
    // The cast matters: tolower is undefined for negative values, which a plain char above 127 may
    // have.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

} // namespace

std::shared_ptr<screenScene> screenScene::create(App& app, const ScreenParams* params)
{
    auto s = std::make_shared<screenScene>(app);
    s->name = "scene";
    const double sg = app.scaleGraphics, W = app.W, H = app.H;

    std::string utype = params ? params->utype.value_or("") : "";
    std::string sid = params ? params->sid.value_or("") : "";
    if (!isPlainId(utype) || !isPlainId(sid)) {
        engine::log("scene: no scene for commander '" + utype + "', number '" + sid + "'");
        // Each id falls back on its own: commander "l3" with an empty number plays l3_1.
        utype = isPlainId(utype) ? utype : "h1";
        sid = isPlainId(sid) ? sid : "1";
    }
    s->utype_ = utype;
    // Without an acceptable picture name the scene runs on text alone.
    if (params && isPictureName(params->image_name.value_or(""), params->image_ext.value_or(""))) {
        s->imageName_ = *params->image_name;
        s->imageExt_ = *params->image_ext;
    }
    // Counted while the scene is built, so skipping it makes no difference.
    login_obj_add_item_lvl(app.login_obj, "scene_" + utype + "_" + sid);
    s->id = utype + "_" + sid;

    // Turned pictures are added to this group later, yet stay before the band layer in the
    // screen's child order.
    s->pictures = newGroup(*s);
    auto bandLayer = newGroup(*s);
    auto band = bandLayer->add<engine::Rect>(W, 70 * sg);
    band->x = W / 2;
    band->y = H - 35 * sg;
    band->setFillColor(0, 0, 0);
    band->alpha = 0.5;

    if (!s->imageName_.empty()) {
        const std::string series = s->imageName_ + "_1" + s->imageExt_;
        std::string first = s->imageName_ + s->imageExt_;
        // A file ending in "_1" marks a series: it becomes the first picture and gets a backdrop
        // behind it.
        if (std::filesystem::exists(app.resourcesDir / series)) {
            auto bg = placeImage(app, *s->pictures, "scenes/bg.png", W / 2, H / 2, 1);
            // The larger ratio makes the backdrop cover the window, while the smaller one below
            // keeps the whole picture visible. In a 1280 x 720 window an 800 x 600 image gets 1.6
            // as backdrop and 1.2 as picture.
            if (auto picture = pictureOf(*bg))
                bg->xScale = bg->yScale = std::max(W / picture->width(), H / picture->height());
            first = series;
        }
        s->firstPicture_ = placeImage(app, *s->pictures, first, W / 2, H / 2, 1);
        if (auto picture = pictureOf(*s->firstPicture_))
            s->firstPicture_->xScale = s->firstPicture_->yScale =
                std::min(W / picture->width(), H / picture->height());
    }

    const std::string file = "scenes/" + utype + "_" + sid + ".txt";
    auto text = readStoryFile(app, file);
    // The fallback changes the text alone: the keys, the name put in for NAME and the final
    // barrack keep the requested commander.
    if (!text) text = readStoryFile(app, "scenes/h1_1.txt");
    if (!text) engine::log("scene: missing " + file + " and scenes/h1_1.txt");
    const std::string body =
        replaceAll(text.value_or(""), "NAME", get_txt(app.language, "commander_name_" + utype));
    const auto paragraphs = string_split(body, "\n\n");
    for (std::size_t i = 0; i < paragraphs.size(); ++i) {
        const std::string key = "kv27_scene_" + utype + "_" + sid + "_" + std::to_string(i + 1);
        // Registered as words of the current language, so isMarker and addText can look paragraphs
        // up like any other text. Keys count from 1, as in "kv27_scene_l3_1_1".
        app.language.addCurWord(key, paragraphs[i]);
        s->keys.push_back(key);
    }

    s->text = bandLayer->add<engine::Text>("", app.fontMain, 16 * sg);
    // The width held back leaves room for the two buttons at the right.
    s->text->setWrapWidth(W - 150 * sg);
    s->text->setAlign(engine::TextAlign::left);
    s->text->anchorY = 0;
    s->text->x = W / 2 - 40 * sg;
    s->text->y = H - 70 * sg;

    std::weak_ptr<screenScene> weak = s;
    addBtn(
        app, *bandLayer, W - 60 * sg, H - 30 * sg, "skip",
        [weak] {
            if (auto screen = weak.lock(); screen && !screen->dead) screen->end();
        },
        &s->buttons);
    addBtn(
        app, *bandLayer, W - 60 * sg, H - 52 * sg, "next",
        [weak] {
            if (auto screen = weak.lock()) screen->step();
        },
        &s->buttons);
    inject(app, s, s->buttons);

    if (!s->keys.empty()) {
        // Must be set before addText: if the first paragraph is a marker, addText calls step,
        // which counts on from here.
        s->step_i = 1;
        s->addText(s->keys.front());
    }
    return s;
}

bool screenScene::isMarker(const std::string& key) const
{
    // The text behind the key is compared, in any letter case, so "Scene" is a marker too.
    return lowered(get_txt(app_.language, key)) == "scene";
}

void screenScene::step()
{
    if (dead) return;
    // Markers turn the picture and show no text of their own.
    while (++step_i <= static_cast<int>(keys.size())) {
        const std::string& key = keys[static_cast<std::size_t>(step_i - 1)];
        if (!isMarker(key)) return addText(key);
        turnPicture();
    }
    end();
}

void screenScene::addText(const std::string& key)
{
    if (isMarker(key)) {
        turnPicture();
        return step();
    }
    text->setText(get_txt(app_.language, key));
    fitTextFildByH(*text, 70 * app_.scaleGraphics, 16 * app_.scaleGraphics);
}

void screenScene::turnPicture()
{
    // The number moves on even when the file is missing: the old picture stays, and the next
    // marker tries the number after it. Counting starts at 2 because "_1" is the opening picture.
    const std::string path = imageName_ + "_" + std::to_string(nextPicture++) + imageExt_;
    if (imageName_.empty() || !std::filesystem::exists(app_.resourcesDir / path)) return;
    // A turned picture takes the place and scale of the first, so a series needs images of one
    // size to line up. Earlier pictures stay in the group.
    const double x = firstPicture_ ? firstPicture_->x : app_.W / 2;
    const double y = firstPicture_ ? firstPicture_->y : app_.H / 2;
    const double scale = firstPicture_ ? firstPicture_->xScale : 1;
    placeImage(app_, *pictures, path, x, y, scale);
}

void screenScene::end()
{
    // Ended once: a later "next" or "skip" under the curtain changes nothing.
    if (dead) return;
    // Set before the barrack opens, so a call that comes in during the change returns at once.
    dead = true;
    show_barrack(app_, utype_);
}

std::shared_ptr<ScreenObj> newScreenScene(App& app, const ScreenParams* params)
{
    return screenScene::create(app, params);
}

} // namespace game
