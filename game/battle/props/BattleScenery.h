#pragma once

// The battle's scenery: the prop objects made for the map's stuff records, the movers list that
// the frame loop steps (rain, steam, magnet particles, planes, clouds, trains, spinning props) and
// the scripted event of the loaded map. None of it blocks, damages or steers a squad.
//
//   installSceneryHooks(battle);       // construction: addStuff, addParticles, startAmbient, ...
//   battle.addStuff({"plane", 0, 300}); // the map loading, for every stuff record
//   turnMovers(battle, dt);            // the frame loop, once per frame
//   clearScenery(battle);              // before another map is built: nothing of the old one stays
//
// Positions are world units (the world is 2048 x 1024); speeds are world units (degrees for
// spins) per 20 ms.

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class DisplayObject;
class Group;
class Random;
} // namespace engine

namespace game {

class screenGame;
struct BattleNode;
struct MapEvent;
struct MapProp;

// A display object that moves by itself, stepped once per frame.
struct Mover
{
    std::shared_ptr<engine::DisplayObject> obj;
    // "train", "plane", "cloud", "steam", "particle", "rain"; empty for spines and fans (they only
    // spin).
    std::string utype;
    double vx = 0, vy = 0, vr = 0;
    // A glow that follows the mover.
    std::shared_ptr<engine::DisplayObject> light;
    double base_speed = 0; // train 8, plane 1, cloud 0
    double by = 0;         // plane, cloud: the lane they return to
    double w = 0;          // train: how far past the edge it runs before it re-enters
    std::array<std::shared_ptr<engine::DisplayObject>, 4> wagons; // train: body1..body4
    double halfWidth = 0; // plane, cloud: half the picture's width, where it leaves and re-enters
    std::string magnet;   // particle: the id of the magnet that brought it
};

// The display object made for one stuff record.
struct PropObject
{
    std::shared_ptr<MapProp> obj;
    std::shared_ptr<engine::DisplayObject> view;
};

struct BattleScenery
{
    std::vector<PropObject> props;
    std::vector<std::shared_ptr<Mover>> movers;
    // The loaded map's scripted event; its callbacks hold it weakly, so dropping it ends them.
    std::shared_ptr<MapEvent> event;
};

// The battle's seams for scenery: addStuff, addParticles, startAmbient, runMapEvents, turnMovers,
// pullParticles and clearScenery.
void installSceneryHooks(screenGame& battle);

// Removes every prop, mover and ambient effect and the scripted event of the loaded map: the props
// and ambient layers are emptied, the movers and stuff lists cleared, `turnMapEvent` unset. Timers,
// transitions, physics bodies and particle emitters of the old map end with their display objects;
// callbacks of its squads (landing, death) find their event gone and do nothing.
void clearScenery(screenGame& battle);

// Props.
void addStuff(screenGame& battle, const std::shared_ptr<MapProp>& record);
std::shared_ptr<Mover> addPlane(screenGame& battle, double y);
std::shared_ptr<Mover> addCloud(screenGame& battle, double y);
// The prop made for the record; null when its kind shows nothing.
PropObject* findProp(screenGame& battle, const MapProp& record);
// Writes the size into the record and applies it; false for kinds that keep their size.
bool setScale(PropObject& prop, double s);

// Ambience.
void addIndustrialSteam(screenGame& battle);
void addRain(screenGame& battle);
// The ten green particles a magnet brings; they go with it (the editor deletes magnets).
void addParticles(screenGame& battle, const std::string& magnetId);
void removeParticlesOf(screenGame& battle, const std::string& magnetId);

// Appends a mover for the object to the movers list.
std::shared_ptr<Mover> addMover(screenGame& battle, std::shared_ptr<engine::DisplayObject> obj,
                                std::string utype = {});
// A random whole x of the world.
double randomWorldX(engine::Random& random);

// The movers' step of one frame, last entry first; dt in milliseconds.
void turnMovers(screenGame& battle, double dt);
// One frame of an owned magnet's pull on every green particle.
void pullParticles(screenGame& battle, const BattleNode& magnet);

} // namespace game
