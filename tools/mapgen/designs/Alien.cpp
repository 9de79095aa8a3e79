// Alien: living ground. Webs of veins, cells with membranes for doors, spore magnets, and the
// nest at the heart of the last map. The enemy fights at the highest level and its squads shrug
// off the player's in a fight, so as in doom it keeps to champions on hives that grow nothing,
// and their roads run under the player's teslas.
#include "Campaign.h"

namespace mapgen {

namespace {

// Outbreak: a web of veins in the west; the enemy's strongest squad turns into the virus and
// comes down the long vein from its nest, under the player's teslas.
void map25(MapBuilder& b)
{
    b.reserve({"10"}); // the nest keeps the id it has always had
    const auto home = b.hive({200, 580});
    const auto north = b.hive({380, 320});
    const auto south = b.hive({380, 840}, "air");
    const auto cell = b.hive({560, 580}, "heavy");
    const auto veinN = b.point({700, 380});
    const auto veinS = b.point({700, 780});
    const auto crown = b.hive({900, 250});
    const auto root = b.hive({900, 910});
    const auto heart = b.hive({1024, 580}, "control");
    b.path({north, home, south});
    b.path({north, cell, south});
    b.road(home, cell);
    b.path({north, veinN, cell, veinS, south});
    b.path({veinN, crown});
    b.path({veinS, root});
    b.path({veinN, heart, veinS});
    const auto ward = b.hive({800, 560}, "tesla");
    b.road(cell, ward);
    const auto nest = b.hive({1848, 580}, "control", "10");
    const auto tail = b.point({1620, 580});
    const auto neck = b.point({1360, 580});
    const auto gunF = b.hive({1720, 800}, "tesla");
    const auto gunE = b.hive({1500, 780}, "tesla");
    const auto gunM = b.hive({1250, 780}, "tesla");
    const auto gunW = b.hive({1060, 800}, "tesla");
    b.path({nest, tail, neck, heart});
    b.path({gunF, gunE, gunM, gunW, root});
    b.start(1, home, 25);
    b.start(1, heart, 15);
    b.start(1, ward, 10);
    for (const auto& gun : {gunF, gunE, gunM, gunW}) b.start(1, gun, 10);
    b.start(2, nest, 40);
}

// Hive Mind: the player's web fills the south-west; the brain in the middle is a fogged cell
// the player holds, and the enemy's champion comes from the north-eastern corner.
void map26(MapBuilder& b)
{
    const auto home = b.hive({220, 880});
    const auto bud = b.hive({230, 520}, "air");
    const auto pod = b.hive({560, 900});
    const auto node = b.point({480, 700});
    const auto lobe = b.hive({620, 420}, "heavy");
    const auto stalk = b.point({780, 720});
    const auto sinew = b.door({860, 520});
    const auto brain = b.hive({1024, 580}, "tesla");
    const auto tip = b.hive({420, 260});
    b.path({bud, home, pod});
    b.path({bud, node, pod});
    b.road(home, node);
    b.path({node, lobe, sinew, brain});
    b.path({node, stalk, brain});
    b.road(pod, stalk);
    b.path({bud, tip, lobe});
    const auto nest = b.hive({1828, 280}, "control");
    const auto ridge = b.point({1568, 300});
    const auto fold = b.point({1268, 440});
    const auto seam = b.door({1188, 640});
    const auto gunN = b.hive({1560, 500}, "tesla");
    const auto gunS = b.hive({1360, 680}, "tesla");
    const auto field = b.hive({1240, 900});
    b.path({nest, ridge, fold, brain});
    b.path({gunN, gunS, seam, brain});
    b.path({gunS, field, pod});
    b.roomOn({sinew, b.bare({1000, 400}), fold, seam, b.bare({1048, 760}), stalk});
    b.start(1, home, 20);
    b.start(1, brain, 15);
    for (const auto& hive : {gunN, gunS, field}) b.start(1, hive, 10);
    b.start(2, nest, 26);
}

// Spore Garden: the enemy's champion grows in the northern camp and comes down the stems past
// the player's teslas; the player's camp lies south, spore magnets hang off the middle beds, and
// two spore rooms lie on the flanks.
void map28(MapBuilder& b)
{
    const auto nest = b.hive({1024, 240}, "control");
    const auto west = b.point({660, 280});
    const auto east = b.point({1388, 280});
    const auto stemW = b.point({480, 480});
    const auto stemE = b.point({1568, 480});
    const auto podW = b.hive({260, 580}, "heavy");
    const auto podE = b.hive({1788, 580}, "heavy");
    const auto bedW = b.hive({760, 580});
    const auto bedE = b.hive({1288, 580}, "control");
    const auto sporeW = b.magnet({640, 730});
    const auto sporeE = b.magnet({1408, 730});
    const auto gunW = b.hive({620, 470}, "tesla");
    const auto gunE = b.hive({1428, 470}, "tesla");
    const auto wardW = b.hive({900, 400}, "tesla");
    const auto wardE = b.hive({1148, 400}, "tesla");
    const auto home = b.hive({1024, 920});
    const auto fieldW = b.hive({660, 880}, "air");
    const auto fieldE = b.hive({1388, 880});
    b.path({west, nest, east});
    b.path({west, stemW, podW});
    b.path({east, stemE, podE});
    b.path({stemW, bedW});
    b.path({stemE, bedE});
    b.road(bedW, sporeW);
    b.road(bedE, sporeE);
    b.road(bedW, bedE);
    b.path({gunW, bedW, wardW});
    b.path({gunE, bedE, wardE});
    b.path({podW, fieldW, home, fieldE, podE});
    b.path({bedW, home, bedE});
    b.roomOn({stemW, b.bare({140, 440}), b.bare({140, 720}), b.bare({480, 700}), b.bare({400, 580})});
    b.roomOn({stemE, b.bare({1648, 580}), b.bare({1568, 700}), b.bare({1908, 720}), b.bare({1908, 440})});
    b.start(1, home, 20);
    for (const auto& hive : {podW, podE, gunW, gunE, wardW, wardE}) b.start(1, hive, 10);
    b.start(2, nest, 32);
}

// Membrane: three cells in a row, each behind membranes on both sides; the way round the cells
// runs along the north and the south. The enemy's champion breaks out of the eastern cell and
// must pass the player's teslas below the row.
void map29(MapBuilder& b)
{
    const auto home = b.hive({200, 580});
    const auto north = b.hive({400, 280}, "air");
    const auto south = b.hive({400, 880});
    const auto skinW = b.door({420, 580});
    const auto cell = b.hive({560, 580}, "heavy");
    const auto skinE = b.door({700, 580});
    const auto skinM = b.door({850, 580});
    const auto nucleus = b.hive({1024, 580}, "control");
    const auto ridge = b.hive({720, 260});
    const auto trench = b.hive({720, 900});
    const auto top = b.point({1024, 300});
    const auto bottom = b.point({1024, 880});
    b.path({north, home, south});
    b.path({home, skinW, cell, skinE, skinM, nucleus});
    b.path({north, ridge, top});
    b.path({south, trench, bottom});
    b.roomOn({skinW, b.bare({560, 440}), skinE, b.bare({560, 720})});

    const auto nest = b.hive({1848, 580}, "control");
    const auto gateE = b.door({1628, 580});
    const auto core = b.point({1488, 580});
    const auto gateW = b.door({1348, 580});
    const auto skinME = b.door({1198, 580});
    const auto northE = b.point({1648, 280});
    const auto southE = b.point({1648, 880});
    const auto ridgeE = b.point({1328, 260});
    const auto trenchE = b.point({1328, 900});
    b.path({nest, gateE, core, gateW, skinME, nucleus});
    b.path({nest, northE, ridgeE, top});
    b.path({nest, southE, trenchE, bottom});
    b.roomOn({gateE, b.bare({1488, 440}), gateW, b.bare({1488, 720})});
    b.roomOn({skinM, b.bare({1024, 440}), skinME, b.bare({1024, 720})});
    const auto gunE = b.hive({1600, 760}, "tesla");
    const auto gunW = b.hive({1300, 760}, "tesla");
    const auto ward = b.hive({900, 760}, "tesla");
    b.path({gunE, gunW, bottom, ward});

    b.start(1, home, 25);
    b.start(1, nucleus, 15);
    for (const auto& gun : {gunE, gunW, ward}) b.start(1, gun, 10);
    b.start(2, nest, 50);
}

// The Nest: the nest fills the middle, fogged, and its queen is the enemy's champion; the
// enemy also holds the east. The player comes in from the two western corners with teslas set
// below the nest's mouths.
void map30(MapBuilder& b)
{
    const auto homeN = b.hive({200, 260});
    const auto homeS = b.hive({200, 900});
    const auto west = b.hive({320, 580}, "air");
    const auto north = b.hive({560, 300});
    const auto south = b.hive({420, 880}, "heavy");
    const auto yard = b.point({600, 580});
    const auto mawN = b.door({840, 400});
    const auto mawW = b.door({800, 580});
    const auto mawS = b.door({840, 760});
    const auto eggN = b.hive({1000, 360}, "tesla");
    const auto eggS = b.hive({1000, 800}, "tesla");
    const auto queen = b.hive({1120, 580}, "control");
    const auto mawE = b.door({1320, 580});
    const auto eastN = b.point({1560, 300});
    const auto eastS = b.point({1560, 860});
    const auto spawn = b.hive({1820, 580}, "control");
    const auto yardGun = b.hive({560, 760}, "tesla");
    const auto eastGun = b.hive({1250, 790}, "tesla");
    const auto cornerGun = b.hive({440, 440}, "tesla");
    b.path({homeN, west, homeS});
    b.road(homeN, cornerGun);
    b.path({homeN, north, mawN, eggN});
    b.path({homeS, south, mawS, eggS, eastGun});
    b.path({west, yard, mawW, queen, mawE});
    b.path({north, yard, south, yardGun});
    b.path({mawE, eastN, spawn, eastS, mawE});
    b.roomOn({mawN, b.bare({1080, 180}), mawE, b.bare({1080, 980}), mawS, mawW});
    b.start(1, homeN, 25);
    b.start(1, homeS, 20);
    for (const auto& gun : {eggN, eggS, yardGun, eastGun, cornerGun}) b.start(1, gun, 10);
    b.start(2, queen, 16);
    b.start(2, spawn, 0);
}

} // namespace

void alienMaps(Designs& d)
{
    d[25] = map25;
    d[26] = map26;
    d[28] = map28;
    d[29] = map29;
    d[30] = map30;
}

} // namespace mapgen
