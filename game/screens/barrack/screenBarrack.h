#pragma once

// The barrack ("src.screenBarrack"): the player's flag on a hive base (a click opens the flag
// picker), two rows of colour swatches setting the side's hue and saturation, the chosen
// commanders' portraits, a parade of the player's units in the chosen colours, the skills
// summary and the eight commander faces opening the commander card. Every choice is saved at
// once; the battle takes the colours and the flag from the profile.
//
//   app.screens.add("src.screenBarrack", newScreenBarrack);   // show_barrack opens it
//
// Sizes are screen units times scaleGraphics.

#include "engine/display/Sprite.h"
#include "engine/runtime/ListenerList.h"
#include "game/screens/commander/CommanderCard.h"

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace game {

struct App;

// One marching unit of the parade: it drops in, lands, idles and shoots, and dies when the
// parade is replaced.
class ParadeUnit : public engine::Group
{
public:
    std::string utype, itype, act;
    double vy = 0; // vertical speed, units per frame
    bool dead = false;
    std::shared_ptr<engine::Sprite> sprite;

    // A new sprite of the unit type in the profile's colours, playing the current animation.
    void scin(const std::string& type);
    void setAct(const std::string& name);
    bool spritePlaying() const { return sprite && sprite->isPlaying(); }

    explicit ParadeUnit(App& app) : app_(app) {}

private:
    App& app_;
};

// One colour swatch: a hue or saturation value shown as a tinted colour base.
struct Swatch
{
    std::string attr; // "hue" or "saturate"
    double val = 0;
    bool reset = false; // the middle swatch of its row, which always offers the default
    std::shared_ptr<engine::Group> group;
    std::shared_ptr<gui_button> button;
};

class screenBarrack : public CommanderHost
{
public:
    using CommanderHost::CommanderHost;

    std::shared_ptr<engine::Group> banner, flagGroup, lightleadermc, heavyleadermc;
    std::shared_ptr<gui_button> bannerButton;
    // The flags of the open picker, in the order shown.
    std::vector<std::shared_ptr<gui_button>> pickerFlags;
    std::vector<std::shared_ptr<ParadeUnit>> parade; // living units in the order added
    std::vector<std::shared_ptr<Swatch>> swatches;   // in the order made
    engine::ListenerId paradeListener = 0, swatchListener = 0;

    void addUnit(double x, const std::string& type);
    // Every unit dies; two light units (and two heavy ones with a heavy commander) come in.
    void repopulate();
    // The banner's flag from the profile's flag and colours.
    void showBannerFlag();
    void openFlagPicker();
    void stepParade();
    void addSwatch(const std::string& attr, int k);
    void reroll(Swatch& swatch);
    void refresh(Swatch& swatch);
    void takeSwatch(const std::shared_ptr<Swatch>& swatch);
};

std::shared_ptr<ScreenObj> newScreenBarrack(App& app, const ScreenParams* params);

// The flags of the families "l", "h", "c", "p" in that order, each from 1 up to its first missing
// number (at most 99), as "<family><n>".
std::vector<std::string> availableFlags(const std::filesystem::path& resources);
// Columns of the flag grid for a screen width; at least one.
std::size_t flagColumns(double screenWidth, double sg);
// Where flag k of `count` stands in a grid of `columns` (every row centred), in cells.
struct GridCell
{
    double x, y;
};
GridCell flagCell(std::size_t k, std::size_t count, std::size_t columns);

} // namespace game
