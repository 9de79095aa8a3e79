// Toxic: sludge fields and drain channels. Fog over the spills, bridges over the channels, and
// two maps for four sides.
#include "Campaign.h"

namespace mapgen {

namespace {

// Sludge Fields: a fogged spill in the south hides the control hive; the north is open. The
// player starts on the heavy hive too, and a small squad holds the north hive: without it the
// enemy takes the room and five hives before a player sending every few seconds has taken two.
void map6(MapBuilder& b)
{
    const auto home = b.hive({250, 420});
    const auto heavy = b.hive({290, 820}, "heavy");
    const auto up = b.point({500, 300});
    const auto down = b.point({520, 620});
    const auto north = b.hive({700, 250});
    const auto camp = b.hive({730, 560});
    const auto gate = b.door({860, 790});
    const auto ridge = b.point({1024, 320});
    const auto spill = b.hive({1024, 800}, "control");
    b.path({north, up, home, down, heavy});
    b.path({up, camp, down});
    b.path({heavy, gate, spill});
    b.road(camp, gate);
    b.road(north, ridge);
    b.start(1, home);
    b.start(1, heavy);
    b.start(1, north, 6);
    b.prop("oilpump", {440, 470});
    const auto top = b.bare({1024, 660});
    b.mirrorX({});
    b.roomOn({gate, top, b.twin(gate), b.bare({1024, 960})});
    b.start(2, b.twin(home), 20);
}

// Drain Channels: three lanes split by channels; the lane hives in the middle raise bridges
// across them. A small squad of the player's holds the top lane's hive.
void map14(MapBuilder& b)
{
    const auto home = b.hive({210, 580});
    const auto fork = b.point({420, 580});
    const auto top = b.hive({480, 280});
    const auto bottom = b.hive({480, 880}, "air");
    const auto mid = b.hive({680, 580}, "heavy");
    const auto topLane = b.point({760, 280});
    const auto bottomLane = b.point({760, 880});
    const auto landing = b.point({840, 580});
    const auto north = b.hive({1024, 280});
    const auto centre = b.hive({1024, 580}, "control");
    const auto south = b.hive({1024, 880});
    b.path({top, fork, bottom});
    b.path({home, fork, mid, landing, centre});
    b.path({top, topLane, north});
    b.path({bottom, bottomLane, south});
    b.start(1, home);
    b.start(1, top, 5);
    b.prop("oilpump", {300, 370});
    b.mirrorX({});
    b.bridge(north, topLane, landing);
    b.bridge(south, bottomLane, landing);
    b.bridge(north, b.twin(topLane), b.twin(landing));
    b.bridge(south, b.twin(bottomLane), b.twin(landing));
    b.start(2, b.twin(home), 25);
}

// Acid Quarters: four quarters around a fogged tesla plaza. The player starts with its whole
// quarter; the other sides with a smaller squad at home.
void map22(MapBuilder& b)
{
    const auto home = b.hive({240, 250});
    const auto air = b.hive({600, 260}, "air");
    const auto heavy = b.hive({250, 470}, "heavy");
    const auto yard = b.point({470, 420});
    const auto inner = b.hive({740, 430});
    const auto north = b.point({1024, 300});
    const auto plaza = b.hive({1024, 580}, "tesla");
    b.path({air, home, heavy, yard, air});
    b.path({yard, inner, plaza});
    b.road(air, north);
    b.start(1, home);
    b.prop("oilpump", {560, 120});
    b.mirrorX({{1, 2}});
    b.mirrorY({{1, 3}, {2, 4}});
    b.road(heavy, b.twin(heavy));
    b.start(1, air);
    b.start(1, heavy);
    for (int side : {2, 3, 4}) b.startSize(side, 14);
    b.room({{1024, 420}, {1200, 580}, {1024, 740}, {848, 580}});
}

// The Spill: a slick squad that hops between four hives; the middle is a long open field. The
// player holds its half of the field and the control hive from the start, for the slick squad
// takes back what it lands on.
void map5(MapBuilder& b)
{
    b.reserve({"4", "7", "10", "11"});
    const auto home = b.hive({230, 580});
    const auto air = b.hive({420, 300}, "air");
    const auto heavy = b.hive({420, 860}, "heavy");
    const auto ford = b.hive({640, 580}, "normal", "7");
    const auto nw = b.point({820, 400});
    const auto sw = b.point({820, 760});
    const auto north = b.hive({1024, 260}, "normal", "11");
    const auto centre = b.hive({1024, 580}, "control");
    const auto south = b.hive({1024, 900}, "normal", "4");
    const auto ne = b.point({1228, 400});
    const auto se = b.point({1228, 760});
    const auto slick = b.hive({1420, 580}, "normal", "10");
    const auto eair = b.hive({1630, 300});
    const auto eheavy = b.hive({1630, 860}, "tesla");
    const auto enemy = b.hive({1820, 580});
    b.path({air, home, heavy});
    b.path({air, ford, heavy});
    b.road(home, ford);
    b.path({ford, nw, north, ne, slick});
    b.path({ford, sw, south, se, slick});
    b.path({nw, centre, se});
    b.path({sw, centre, ne});
    b.path({eair, slick, eheavy});
    b.path({eair, enemy, eheavy});
    b.road(slick, enemy);
    b.start(1, home, 80);
    for (const auto& hive : {air, heavy, ford, centre, south}) b.start(1, hive, 40);
    b.start(2, enemy, 5);
    b.prop("oilpump", {640, 880});
    b.prop("oilpump", {1410, 870});
}

// Reactor Core: four corner camps on a ring road; the reactor room in the middle opens to the
// west and the east only. The player starts with a strong squad and holds the west hive, the
// upper camp and the control hive of the ring; the others start smaller.
void map8(MapBuilder& b)
{
    const auto one = b.hive({230, 260});
    const auto three = b.hive({230, 900});
    const auto west = b.hive({200, 580}, "heavy");
    const auto upper = b.hive({620, 250});
    const auto lower = b.hive({620, 910}, "air");
    const auto ring = b.hive({1024, 240}, "control");
    const auto yard = b.point({500, 580});
    const auto north = b.point({720, 430});
    const auto south = b.point({720, 740});
    const auto gate = b.door({880, 580});
    const auto core = b.hive({1024, 580}, "tesla");
    b.path({ring, upper, one, west, three, lower});
    b.path({west, yard, gate, core});
    b.path({upper, north, gate, south, lower});
    b.start(1, one);
    b.start(3, three);
    const auto nw = b.bare({880, 420});
    const auto sw = b.bare({880, 740});
    b.turn();
    b.road(lower, b.twin(ring));
    b.road(b.twin(lower), ring);
    b.roomOn({nw, b.twin(sw), b.twin(gate), b.twin(nw), sw, gate});
    b.startSize(1, 55);
    for (const auto& hive : {west, upper, ring}) b.start(1, hive);
    for (int side : {2, 3, 4}) b.startSize(side, 12);
}

} // namespace

void toxicMaps(Designs& d)
{
    d[6] = map6;
    d[14] = map14;
    d[22] = map22;
    d[5] = map5;
    d[8] = map8;
}

} // namespace mapgen
