// Sea: islands on open water. Roads are causeways; most crossings are bridges, and air hives
// matter. The last map circles the deep where something lives.
#include "Campaign.h"

namespace mapgen {

namespace {

// Archipelago: three islands a side; the home island reaches the next only by its bridges. The
// player holds its whole home island; the enemy lands with little.
void map40(MapBuilder& b)
{
    const auto home = b.hive({220, 580});
    const auto air = b.hive({420, 340}, "air");
    const auto cove = b.hive({420, 830});
    const auto north = b.hive({700, 420});
    const auto south = b.hive({720, 760}, "heavy");
    const auto reef = b.hive({1024, 580}, "tesla");
    b.path({air, home, cove});
    b.path({north, south});
    b.path({north, reef, south});
    b.bridge(air, air, north);
    b.bridge(cove, cove, south);
    b.start(1, home, 60);
    for (const auto& hive : {air, cove}) b.start(1, hive, 30);
    b.prop("cloud", {0, 150});
    b.prop("plane", {0, 980});
    b.mirrorX({});
    b.start(2, b.twin(home), 4);
}

// Harbor: a quay along the south with piers running north; the island in the north is reached
// from the ends of the long piers. The player holds its piers and the harbour; the enemy lands
// with little.
void map41(MapBuilder& b)
{
    const auto home = b.hive({200, 700});
    const auto quayW = b.point({420, 900});
    const auto quayE = b.point({760, 900});
    const auto harbor = b.hive({1024, 900}, "control");
    const auto pierA = b.hive({420, 560}, "air");
    const auto pierTop = b.hive({420, 260});
    const auto pierB = b.hive({760, 620}, "heavy");
    const auto pierEnd = b.point({760, 380});
    const auto island = b.hive({1024, 300});
    b.path({home, quayW, quayE, harbor});
    b.path({home, pierA});
    b.path({quayW, pierA, pierTop});
    b.path({quayE, pierB, pierEnd});
    b.bridge(pierB, pierEnd, island);
    b.start(1, home, 55);
    for (const auto& hive : {pierA, pierTop, pierB, harbor}) b.start(1, hive, 25);
    b.prop("plane", {0, 120});
    b.mirrorX({});
    b.bridge(b.twin(pierB), b.twin(pierEnd), island);
    b.start(2, b.twin(home), 8);
}

// Lighthouse Reef: the lighthouse stands alone on the reef; only the bridges of the two inner
// hives reach it. The player holds its half of the reef's shore; the enemy lands with little.
void map42(MapBuilder& b)
{
    const auto home = b.hive({220, 580});
    const auto nw = b.hive({480, 280});
    const auto sw = b.hive({480, 880}, "air");
    const auto inner = b.hive({640, 580}, "heavy");
    const auto top = b.hive({1024, 250});
    const auto bottom = b.hive({1024, 910}, "control");
    const auto lighthouse = b.hive({1024, 580}, "tesla");
    b.path({nw, home, sw});
    b.path({nw, inner, sw});
    b.road(home, inner);
    b.road(nw, top);
    b.road(sw, bottom);
    b.bridge(inner, inner, lighthouse);
    b.start(1, home, 60);
    for (const auto& hive : {nw, sw, inner, top, bottom}) b.start(1, hive, 30);
    b.prop("cloud", {0, 110});
    b.mirrorX({});
    b.start(2, b.twin(home), 5);
    b.start(2, b.twin(nw), 5);
}

// Coral Straits: the camps sit in opposite corners; a chain of coral islands joins them, and
// each strait has its own bridge. The player holds its first three islands with strong squads;
// the enemy lands with little.
void map43(MapBuilder& b)
{
    const auto home = b.hive({220, 880});
    const auto lagoon = b.hive({230, 560}, "air");
    const auto coral = b.hive({520, 700});
    const auto shoal = b.hive({560, 300});
    const auto key = b.point({780, 520});
    const auto spit = b.hive({800, 880}, "heavy");
    const auto middle = b.hive({1024, 580}, "control");
    b.path({lagoon, home, coral});
    b.path({lagoon, shoal});
    b.path({key, middle});
    b.bridge(coral, coral, key);
    b.bridge(shoal, shoal, key);
    b.bridge(coral, coral, spit);
    b.start(1, home, 110);
    for (const auto& hive : {lagoon, coral, shoal}) b.start(1, hive, 68);
    b.prop("plane", {0, 150});
    b.turn({});
    b.bridge(spit, spit, b.twin(shoal));
    b.bridge(b.twin(spit), b.twin(spit), shoal);
    b.start(2, b.twin(home), 1);
    b.start(2, b.twin(lagoon), 1);
}

// The Deep: the islands ring a deep pool in the north-middle; the only ways round are the
// causeway in the south and the bridges out of the harbours. The player holds its islands, the
// bay and the two islands beyond it; the enemy lands with little.
void map44(MapBuilder& b)
{
    const auto home = b.hive({200, 580});
    const auto north = b.hive({440, 260}, "air");
    const auto south = b.hive({420, 880});
    const auto cape = b.hive({620, 560}, "heavy");
    const auto shore = b.point({680, 800});
    const auto bay = b.hive({1024, 880}, "tesla");
    b.path({north, home, south, shore, cape, home});
    b.road(north, cape);
    b.road(shore, bay);
    b.prop("cloud", {0, 990});
    b.mirrorX({});
    b.bridge(bay, b.twin(north), north);
    b.start(1, home, 65);
    for (const auto& hive : {south, north, cape, bay, b.twin(south), b.twin(north)}) b.start(1, hive, 35);
    b.start(2, b.twin(home), 10);
    b.start(2, b.twin(cape), 4);
}

} // namespace

void seaMaps(Designs& d)
{
    d[40] = map40;
    d[41] = map41;
    d[42] = map42;
    d[43] = map43;
    d[44] = map44;
}

} // namespace mapgen
