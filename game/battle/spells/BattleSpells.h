#pragma once

// The player's five spells in battle: the bar of spell buttons at the bottom left of the HUD, the
// effective values of this battle, targeting, casts with charges and cooldowns, the drag preview
// and the number keys.
//
//   installSpellHooks(battle);             // construction: addSpells, iniSpells, turnSpells, keys
//   castCharge(battle, x, y, gid, "strike"); // a release of a dragged icon (world units)
//   castSpell(battle, x, y, gid, "plate");   // the cast itself, as the number keys do
//
// The rows of `spells_list` keep their base values; the effective values live here for one
// battle. Positions are world units; the bar's sizes are screen units times scaleGraphics.

#include "engine/display/Group.h"
#include "engine/runtime/Timers.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace game {

class screenGame;
class SpellButton;
struct Hive;
struct Squad;

// One spell's values for this battle: the row's base value with the profile's upgrades.
struct EffectiveSpell
{
    std::string id;
    double r = 0;       // range, world units
    double power = 0;   // damage, strength or tenths of a second, by spell
    double targets = 0; // how many things one cast reaches
};

// A thing a spell would hit: a squad or a hive.
struct SpellTarget
{
    Squad* squad = nullptr;
    Hive* hive = nullptr;
    double x() const;
    double y() const;
};

struct BattleSpells
{
    // The bar's group in the HUD layer (hidden in the editor).
    std::shared_ptr<engine::Group> spellsmc;
    // In `spells_list` order; empty until iniSpells.
    std::vector<EffectiveSpell> values;
    std::map<std::string, std::shared_ptr<SpellButton>> buttons;
    // Frames of dragging, 0 when made and never reset: the preview marks every 14th.
    long long spellsTurn = 0;
    // The button whose icon is being dragged, if any.
    std::weak_ptr<SpellButton> dragged;
    // Whether the bar was last slid in (showSpells) rather than out.
    bool shown = false;
    // Takes down the hint line of the last refused or empty release.
    engine::TimerId hintTimer = 0;

    const EffectiveSpell* find(const std::string& id) const;
    SpellButton* button(const std::string& id) const;
};

// The aim point lies this far below the point of a cast.
inline constexpr double kSpellAimBelow = 30;
inline constexpr double kSpellCooldownMs = 6000, kOtherSpellsCooldownMs = 2000;
inline constexpr long long kSpellPreviewEveryFrames = 14;
// How long the hint line of a refused or empty release stays up.
inline constexpr double kSpellHintMs = 2500;

void installSpellHooks(screenGame& battle);

// The bar's group and the spell operations; run at construction.
void addSpells(screenGame& battle);
// Builds the bar and the effective values, then shows the bar; run once when the battle has loaded.
void iniSpells(screenGame& battle);
void showSpells(screenGame& battle);
void hideSpells(screenGame& battle);
// Slides the bar to where its state puts it on a screen of the current size.
void replaceSpells(screenGame& battle);
// The icon being dragged goes back to its button and casts nothing.
void dropSpellDrag(screenGame& battle);
// The hint line under the bar shows the text of `key` for a while (no hint bar: nothing).
void showSpellHint(screenGame& battle, const std::string& key);

std::vector<SpellTarget> getTargetsForCast(screenGame& battle, double x, double y, int gid,
                                           const std::string& id);
// The same with the values a cast carries (online, the caster's).
std::vector<SpellTarget> getTargetsForCast(screenGame& battle, double x, double y, int gid,
                                           const EffectiveSpell& values);
// The preview marks of a drag frame (only every 14th frame of dragging).
void trySpell(screenGame& battle, double x, double y, int gid, const std::string& id);
// The cast with a charge and cooldowns. False while the spell cools down, with no charge left, or
// when the cast did nothing; true when a charge was used.
bool castCharge(screenGame& battle, double x, double y, int gid, const std::string& id);
// The cast itself (takes 1 energy when the profile has it); true when anything happened.
bool castSpell(screenGame& battle, double x, double y, int gid, const std::string& id);
// The cast with the given values; a cast of another side than the player's takes no energy.
bool castSpell(screenGame& battle, double x, double y, int gid, const EffectiveSpell& values);
// What a cast with a charge costs the player: the charge, the cooldowns, the badge.
void spendCharge(screenGame& battle, const std::string& id);
// Counts the cooldowns down; the frame loop runs it, so cooldowns stand still while paused.
void turnSpells(screenGame& battle, double dt);
// The spell in place `slot` (0..4) of `spells_list` cast at a world position for the player,
// without charge or cooldown; nothing before iniSpells.
void castSpellByKey(screenGame& battle, int slot, double x, double y);

} // namespace game
