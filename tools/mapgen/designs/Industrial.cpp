// Industrial: foundries, rail yards and pipeworks under the steam. Molten metal runs down the
// middle of the first map; the last is a citadel held by two commanders.
#include "Campaign.h"

namespace mapgen {

namespace {

// Foundry: molten metal pours down the middle; the north road goes round it, the south
// bridge crosses it while the gantry hive holds.
void map21(MapBuilder& b)
{
    const auto home = b.hive({220, 580});
    const auto air = b.hive({460, 300}, "air");
    const auto heavy = b.hive({460, 860}, "heavy");
    const auto works = b.hive({660, 580});
    const auto ramp = b.point({720, 350});
    const auto gantry = b.hive({1024, 250}, "control");
    const auto wharf = b.point({760, 780});
    b.path({air, home, heavy});
    b.road(home, works);
    b.path({air, ramp, gantry});
    b.path({ramp, works, wharf, heavy});
    b.start(1, home, 80);
    for (const auto& hive : {heavy, air, works}) b.start(1, hive, 56);
    // A small garrison on the gantry: a full one swept the enemy's side before it had spread.
    b.start(1, gantry, 25);
    b.prop("cannon", {220, 160}, 1.5);
    b.prop("oilpump", {230, 780});
    b.mirrorX({});
    b.bridge(gantry, wharf, b.twin(wharf));
    b.start(2, b.twin(home), 3);
}

// Rail Yard: three tracks joined by switches; the trains run past the north edge.
void map35(MapBuilder& b)
{
    const auto home = b.hive({200, 300});
    const auto depot = b.hive({560, 300}, "air");
    const auto signal = b.point({860, 300});
    const auto shed = b.hive({200, 580}, "heavy");
    const auto switchA = b.point({460, 580});
    const auto yard = b.hive({760, 580});
    const auto centre = b.hive({1024, 580}, "control");
    const auto coal = b.hive({300, 860});
    const auto switchB = b.point({620, 860});
    const auto crane = b.hive({900, 860}, "tesla");
    b.path({home, depot, signal});
    b.path({shed, switchA, yard, centre});
    b.path({coal, switchB, crane});
    b.path({home, shed, coal});
    b.path({depot, switchA, switchB});
    b.path({signal, yard, crane});
    b.start(1, home, 80);
    for (const auto& hive : {shed, depot, coal, yard, centre}) b.start(1, hive, 50);
    b.prop("train", {0, 130});
    b.turn({});
    b.road(signal, b.twin(crane));
    b.road(crane, b.twin(signal));
    b.start(2, b.twin(home), 12);
    b.start(2, b.twin(depot), 1);
}

// Smelter: two furnace halls span the north and the south, fogged, each with its own way
// through; the open middle lies between them.
void map38(MapBuilder& b)
{
    const auto home = b.hive({220, 580});
    const auto air = b.hive({420, 300}, "air");
    const auto yard = b.hive({420, 860});
    const auto mill = b.hive({640, 580}, "heavy");
    const auto doorN = b.door({760, 300});
    const auto doorS = b.door({760, 860});
    const auto furnaceN = b.hive({1024, 300}, "tesla");
    const auto furnaceS = b.hive({1024, 860});
    const auto dock = b.point({840, 580});
    const auto centre = b.hive({1024, 580}, "control");
    b.path({air, home, yard});
    b.path({home, mill, dock, centre});
    b.path({air, doorN, furnaceN});
    b.path({yard, doorS, furnaceS});
    b.path({air, mill, yard});
    b.start(1, home, 70);
    for (const auto& hive : {yard, air, mill}) b.start(1, hive, 50);
    // Light garrisons on the middle line: full ones swept the enemy's side before it had spread.
    for (const auto& hive : {centre, furnaceS}) b.start(1, hive, 40);
    b.prop("oilpump", {220, 170});
    b.mirrorX({});
    b.roomOn({doorN, b.bare({760, 160}), b.bare({1288, 160}), b.twin(doorN), b.bare({1288, 440}),
              b.bare({760, 440})});
    b.roomOn({doorS, b.bare({760, 720}), b.bare({1288, 720}), b.twin(doorS), b.bare({1288, 1000}),
              b.bare({760, 1000})});
    b.start(2, b.twin(home), 3);
    b.start(2, b.twin(mill), 3);
}

// Pipeworks: one long pipe winds through each half, with valves where it turns; a short cut
// joins its bends.
void map39(MapBuilder& b)
{
    const auto home = b.hive({200, 260});
    const auto valve = b.door({480, 260});
    const auto tank = b.hive({480, 580});
    const auto pump = b.hive({200, 600}, "heavy");
    const auto bend = b.point({200, 880});
    const auto boiler = b.hive({520, 880}, "air");
    const auto gauge = b.door({760, 700});
    const auto still = b.hive({760, 400});
    const auto hub = b.hive({1024, 400}, "control");
    const auto drain = b.hive({1024, 900}, "tesla");
    b.path({home, valve, tank, pump, bend, boiler, gauge, still, hub});
    b.road(tank, gauge);
    b.road(boiler, drain);
    b.start(1, home, 130);
    for (const auto& hive : {tank, pump, still, boiler, hub, drain}) b.start(1, hive, 66);
    b.prop("cannon", {330, 420}, 1.5);
    b.mirrorX({});
    b.start(2, b.twin(home), 20);
    b.start(2, b.twin(boiler), 5);
}

// Iron Citadel: the citadel in the middle, fogged and guarded by teslas, and the eastern yard
// belong to two commanders; the player comes from the west.
void map46(MapBuilder& b)
{
    const auto home = b.hive({200, 580});
    const auto north = b.hive({380, 280}, "air");
    const auto south = b.hive({380, 880});
    const auto camp = b.hive({580, 580});
    const auto roadN = b.point({640, 360});
    const auto roadS = b.point({640, 820});
    const auto gateW = b.door({800, 580});
    const auto gateN = b.door({1024, 300});
    const auto gateS = b.door({1024, 860});
    const auto gateE = b.door({1248, 580});
    const auto towerN = b.hive({900, 440}, "tesla");
    const auto towerS = b.hive({900, 760}, "tesla");
    const auto keep = b.hive({1080, 620}, "heavy");
    const auto yardN = b.hive({1480, 300});
    const auto yardS = b.hive({1480, 860});
    const auto forge = b.hive({1740, 580});
    const auto crane = b.hive({1880, 300}, "air");
    b.path({north, home, south});
    b.path({home, camp, gateW, keep, gateE});
    b.path({north, roadN, gateN, towerN, gateW, towerS, gateS, roadS, south});
    b.path({camp, roadN});
    b.path({camp, roadS});
    b.path({towerN, keep, towerS});
    b.path({gateE, yardN, forge, yardS, gateE});
    b.path({yardN, crane, forge});
    b.start(1, home, 110);
    for (const auto& hive : {north, south, camp, towerS, yardN}) b.start(1, hive, 60);
    b.start(2, keep, 8);
    b.start(2, yardS, 4);
    b.start(3, forge, 8);
    b.roomOn({b.bare({800, 300}), gateN, b.bare({1248, 300}), gateE, b.bare({1248, 860}), gateS,
              b.bare({800, 860}), gateW});
    b.prop("oilpump", {1820, 880});
}

} // namespace

void industrialMaps(Designs& d)
{
    d[21] = map21;
    d[35] = map35;
    d[38] = map38;
    d[39] = map39;
    d[46] = map46;
}

} // namespace mapgen
