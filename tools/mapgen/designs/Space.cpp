// Space: a moon surface. Domes behind airlocks, a crater only flights cross, asteroids joined
// by nothing but air hives, and a mothership in the sky of the last map.
#include "Campaign.h"

#include <cmath>

namespace mapgen {

namespace {

// Moonbase: two domes in the middle, each sealed by airlocks on both sides. Each end of the base
// is a control room that makes nothing. The player holds its side of the base, the centre and the
// northern dome; the enemy lands in force in the far control room and must take a producing hive
// before the player's squads break its barrier.
void map31(MapBuilder& b)
{
    const auto home = b.hive({220, 580}, "control");
    const auto lab = b.hive({480, 340}, "air");
    const auto hab = b.hive({480, 820});
    const auto hub = b.point({660, 580});
    const auto lockN = b.door({800, 340});
    const auto lockS = b.door({800, 840});
    const auto domeN = b.hive({1024, 320}, "tesla");
    const auto domeS = b.hive({1024, 840}, "heavy");
    const auto centre = b.hive({1024, 580}, "control");
    const auto coil = b.magnet({300, 900});
    b.path({lab, home, hab});
    b.path({lab, hub, hab});
    b.road(home, hub);
    b.path({lab, lockN, domeN});
    b.path({hab, lockS, domeS});
    b.road(hub, centre);
    b.road(hab, coil);
    b.start(1, home, 70);
    for (const auto& hive : {lab, hab}) b.start(1, hive, 40);
    b.start(1, centre, 35);
    b.start(1, domeN, 40);
    b.prop("plane", {0, 110});
    b.mirrorX({});
    b.roomOn({lockN, b.bare({900, 170}), b.bare({1148, 170}), b.twin(lockN), b.bare({1148, 470}),
              b.bare({900, 470})});
    b.roomOn({lockS, b.bare({900, 700}), b.bare({1148, 700}), b.twin(lockS), b.bare({1148, 1000}),
              b.bare({900, 1000})});
    b.start(2, b.twin(home), 56);
}

// Crater Rim: the road rings a great crater; the hive on the crater floor is reached only by
// flights from the air hives of the rim. The player holds the western half of the rim; the enemy
// lands on two beacons of the eastern rim, which make nothing, and must take the producing hives
// beside them before the player's squads break its barriers.
void map32(MapBuilder& b)
{
    const auto at = [](int deg) {
        const double a = deg * M_PI / 180;
        return Pt{int(std::lround(1024 + 800 * std::cos(a))), int(std::lround(580 + 350 * std::sin(a)))};
    };
    std::vector<std::string> rim;
    const char* kinds[] = {"control", "heavy", "air", "normal", "normal", "heavy", "air", "control"};
    for (int i = 0; i < 16; ++i)
        rim.push_back(i % 2 == 0 ? b.hive(at(i * 360 / 16), kinds[i / 2]) : b.point(at(i * 360 / 16)));
    for (int i = 0; i < 16; ++i) b.road(rim[i], rim[(i + 1) % 16]);
    const auto floor = b.hive({1024, 640}, "air");
    const auto ledge = b.point({1024, 460});
    b.road(floor, ledge);
    const auto coil = b.magnet({330, 200});
    b.road(rim[10], coil);
    b.start(1, rim[8], 80);
    for (int i : {2, 4, 6, 10, 12}) b.start(1, rim[i], 45);
    b.start(2, rim[0], 29);
    b.start(2, rim[14], 29);
}

// Orbital Dock: docking platforms in opposite corners; airlocks lead to the middle ring, and
// the arms reach across by bridge. Each platform is a control deck that makes nothing. The player
// holds its platform and the ring; the enemy's landing party holds the far deck and must take a
// producing hive before the player's squads wear it down.
void map33(MapBuilder& b)
{
    const auto home = b.hive({220, 880}, "control");
    const auto bay = b.hive({240, 520}, "air");
    const auto cargo = b.hive({560, 880}, "heavy");
    const auto lock = b.door({520, 640});
    const auto arm = b.hive({760, 420});
    const auto spoke = b.point({780, 740});
    const auto ring = b.hive({1024, 580}, "control");
    const auto mast = b.hive({560, 260});
    b.path({bay, home, cargo});
    b.path({home, lock, arm, ring});
    b.path({lock, spoke, ring});
    b.path({bay, mast, arm});
    b.road(cargo, spoke);
    const auto coil = b.magnet({160, 330});
    b.road(bay, coil);
    b.prop("plane", {0, 140});
    b.turn({});
    b.bridge(mast, mast, b.twin(cargo));
    b.bridge(b.twin(mast), b.twin(mast), cargo);
    b.start(1, home, 80);
    for (const auto& hive : {cargo, bay, mast, arm, ring}) b.start(1, hive, 45);
    b.start(2, b.twin(home), 30);
    b.start(2, b.twin(bay), 5);
}

// Asteroid Belt: three rocks with no road between them; every rock has its air hive. The player
// holds its rock and the middle one; the enemy has landed on the far rock, whose beacon and mine
// make nothing, so it must break out before the player's flights wear it down.
void map34(MapBuilder& b)
{
    // A side rock: its main hive, an air pad, a mine and a crag; the far one is the near one
    // mirrored, but for its main hive's type.
    struct Rock
    {
        std::string main, pad, mine;
    };
    const auto rock = [&b](bool far, const std::string& htype) {
        const auto x = [far](int v) { return far ? 2048 - v : v; };
        Rock r{b.hive({x(220), 580}, htype), b.hive({x(420), 340}, "air"), b.hive({x(440), 820}, "heavy")};
        const auto crag = b.point({x(560), 580});
        b.path({r.pad, r.main, r.mine, crag, r.pad});
        b.road(r.mine, b.magnet({x(220), 900}));
        return r;
    };
    const Rock homeRock = rock(false, "normal");
    const auto north = b.hive({860, 300}, "air");
    const auto spur = b.point({1024, 360});
    const auto core = b.hive({1024, 620}, "control");
    const auto south = b.hive({860, 860});
    const auto southSpur = b.point({1024, 840});
    b.path({north, spur, core, southSpur, south});
    const auto eastNorth = b.hive({1188, 300}, "air");
    const auto eastSouth = b.hive({1188, 860});
    b.road(spur, eastNorth);
    b.road(southSpur, eastSouth);
    const Rock farRock = rock(true, "control");
    b.prop("plane", {0, 120});
    b.start(1, homeRock.main, 30);
    b.start(1, homeRock.pad, 20);
    b.start(1, homeRock.mine, 20);
    b.start(1, north, 10);
    b.start(1, core, 30);
    b.start(1, south, 10);
    // The strike force waits on the air hive nearest the enemy's rock.
    b.start(1, eastNorth, 70);
    b.start(1, eastSouth, 10);
    b.start(2, farRock.main, 38);
}

// Mothership: the enemy's champion and the ship's reinforcements come down on bare rocks that no
// road reaches, so they hold their rocks instead of sweeping the map (any one of them outfights the
// player's whole army at this stage); the player's teslas on the rocks below wear them down. On
// the ground the player's base faces the enemy's, which a third tesla rock overlooks.
void map36(MapBuilder& b)
{
    b.reserve({"5", "30", "43", "44", "45", "48"});
    const auto home = b.hive({200, 600});
    const auto air = b.hive({380, 340}, "air");
    const auto heavy = b.hive({400, 860}, "heavy");
    const auto west = b.point({560, 780});
    const auto cw = b.hive({800, 870});
    const auto centre = b.hive({1024, 800}, "control");
    const auto ce = b.hive({1248, 870});
    const auto east = b.point({1488, 780});
    const auto eair = b.hive({1668, 420}, "air");
    const auto enemy = b.hive({1848, 660});
    b.path({air, home, heavy, west, air});
    b.path({home, west, cw, centre, ce, east, enemy, eair, east});
    b.path({west, centre, east});
    b.path({cw, ce});
    // The tesla rocks, each with an air hive to leave it by.
    const auto gunW = b.hive({800, 640}, "tesla");
    const auto gunE = b.hive({1248, 640}, "tesla");
    const auto gunX = b.hive({1648, 800}, "tesla");
    b.road(gunW, b.hive({620, 640}, "air"));
    b.road(gunE, b.hive({1428, 640}, "air"));
    b.road(gunX, b.hive({1468, 920}, "air"));
    // The rocks the ship's squads land on.
    b.hive({1024, 360}, "air", "30");
    b.hive({800, 340}, "air", "44");
    b.hive({1248, 340}, "air", "48");
    b.hive({1024, 580}, "air", "5");
    b.hive({560, 400}, "air", "45");
    b.hive({1488, 400}, "air", "43");
    const auto coil = b.magnet({200, 260});
    b.road(air, coil);
    b.start(1, home, 65);
    b.start(1, air, 40);
    for (const auto& gun : {gunW, gunE, gunX}) b.start(1, gun, 10);
    // The enemy's first squad outlives the overlooking tesla's first shot (33) by a little.
    b.start(2, enemy, 35);
}

} // namespace

void spaceMaps(Designs& d)
{
    d[31] = map31;
    d[32] = map32;
    d[33] = map33;
    d[34] = map34;
    d[36] = map36;
}

} // namespace mapgen
