/*
 * Checks the player profile held in app.login_obj: its counters, reset, gains, payments, map
 * records and per-domain totals. The tests call the free functions on a new profile and then look
 * at the memory state, the captured log and save04.json. Which calls reach the disk is part of
 * what is checked: payments and new map records are saved, while gains and a reset stay in memory
 * until something else saves.
 */
#include "game/shell/profile/Profile.h"

#include "ProfileFixture.h"

namespace game {
namespace {

using nlohmann::json;

class ProfileTest : public ProfileFixture
{
};

TEST_F(ProfileTest, CountersStoreOnlyWhenWritten)
{
    LoginObj& p = app.login_obj;
    // The starting commander is the only counter a new profile holds; other counters are absent
    // and read as 0.
    EXPECT_EQ(p.items, (std::map<std::string, long long>{{"commander_l2", 1}}));

    EXPECT_EQ(login_obj_get_item_lvl(p, "story_map11"), 0);
    EXPECT_FALSE(p.items.count("story_map11")) << "reading a counter stores nothing";

    // The false result says there was nothing to take, yet the key now exists with 0, unlike after
    // a plain read.
    EXPECT_FALSE(login_obj_remove_item_lvl(p, "strike_charges"));
    ASSERT_TRUE(p.items.count("strike_charges")) << "lowering an unused counter stores it as 0";
    EXPECT_EQ(p.items.at("strike_charges"), 0);

    login_obj_add_item_lvl(p, "strike_charges");
    login_obj_add_item_lvl(p, "strike_charges");
    EXPECT_EQ(login_obj_get_item_lvl(p, "strike_charges"), 2);
    EXPECT_TRUE(login_obj_remove_item_lvl(p, "strike_charges"));
    EXPECT_EQ(login_obj_get_item_lvl(p, "strike_charges"), 1);

    login_obj_set_item_lvl(p, "commander_xp_l2", 49);
    EXPECT_EQ(login_obj_get_item_lvl(p, "commander_xp_l2"), 49);
}

TEST_F(ProfileTest, ResetGivesTheNewPlayer)
{
    // Each of these values differs from the new player's, so a reset that skipped one of them
    // would show below.
    app.login_obj.gold = 1;
    app.login_obj.heavy = "h1";
    app.login_obj.items.clear();
    app.login_obj.maps_stats["map1"] = {{"stars", 3}};
    login_obj_reset(app);
    const LoginObj& p = app.login_obj;
    EXPECT_EQ(p.domain, "jungle");
    EXPECT_EQ(p.light, "l2");
    EXPECT_FALSE(p.heavy);
    EXPECT_EQ(p.gid, 1);
    EXPECT_EQ(p.flag, "l2");
    EXPECT_EQ(p.gold, 5000);
    EXPECT_EQ(p.diamonds, 0);
    EXPECT_EQ(p.energy, 100);
    EXPECT_EQ(p.energymax, 100);
    EXPECT_FALSE(p.energy_date);
    EXPECT_TRUE(p.maps_stats.empty());
    EXPECT_EQ(p.items, (std::map<std::string, long long>{{"commander_l2", 1}}));
    EXPECT_FALSE(std::filesystem::exists(documentsFile("save04.json"))) << "reset does not save";
}

// A new profile starts with 5000 gold and an energy cap of 100. Gaining 1 gold is enough to lift
// the cap to 200, and the 999 energy added to 150 is then cut to that cap.
TEST_F(ProfileTest, AnyGainRaisesTheEnergyCapAndEnergyStaysWithinIt)
{
    std::vector<std::string> blinks;
    app.resourceHooks.blink = [&](const std::string& kind) { blinks.push_back(kind); };

    EXPECT_TRUE(login_add_resource(app, "gold", 1));
    EXPECT_EQ(app.login_obj.gold, 5001);
    EXPECT_EQ(app.login_obj.energymax, 200);

    app.login_obj.energy = 150;
    EXPECT_TRUE(login_add_resource(app, "energy", 999));
    EXPECT_EQ(app.login_obj.energy, 200);
    EXPECT_EQ(blinks, (std::vector<std::string>{"gold", "energy"}));

    // An unknown kind is refused with a log line, not an exception.
    EXPECT_FALSE(login_add_resource(app, "mana", 5));
    EXPECT_TRUE(log.contains("unknown resource mana"));
    EXPECT_FALSE(std::filesystem::exists(documentsFile("save04.json"))) << "gains are not saved";
}

// Follows one profile through three payments and a last refusal, moving the clock between them.
// energy_date tells which of them touched regeneration: it is set when energy stands at the cap as
// the payment begins and keeps its old value otherwise.
TEST_F(ProfileTest, PayingChecksTheStockAndStartsRegenerationAtTheCap)
{
    std::vector<std::pair<std::string, double>> shown;
    int blinks = 0;
    app.resourceHooks.blink = [&](const std::string&) { ++blinks; };
    app.resourceHooks.showValue = [&](const std::string& kind, double v) { shown.emplace_back(kind, v); };

    now = 5000;
    EXPECT_TRUE(login_remove_resource(app, "energy", 10));
    EXPECT_EQ(app.login_obj.energy, 90);
    EXPECT_EQ(app.login_obj.energy_date, 5000) << "paying at 100 of 100 starts the energy clock now";
    EXPECT_TRUE(log.contains("rem: energy 90 10"));
    EXPECT_EQ(readDocument("save04.json").value("energy", -1.0), 90) << "a payment is saved at once";

    now = 6000;
    app.login_obj.gold = 10.5;
    EXPECT_TRUE(login_remove_resource(app, "gold", 0.25));
    EXPECT_EQ(app.login_obj.energy_date, 5000) << "below the cap the clock is left alone";
    // The stock is now 10.25, but the hook is handed 10: the counter shows whole numbers while the
    // profile keeps the fraction.
    EXPECT_EQ(shown.back(), (std::pair<std::string, double>{"gold", 10}));

    log.clear();
    EXPECT_FALSE(login_remove_resource(app, "diamonds", 1));
    EXPECT_EQ(app.login_obj.diamonds, 0);
    EXPECT_FALSE(log.contains("Saving(")) << "a refused payment saves nothing";
    // Three attempts so far, energy, gold and the refused diamonds, make three blinks.
    EXPECT_EQ(blinks, 3) << "the counter blinks even when the payment is refused";

    // At the cap the clock restarts whatever is paid with, even when the payment is refused.
    app.login_obj.energy = app.login_obj.energymax;
    now = 7000;
    EXPECT_FALSE(login_remove_resource(app, "diamonds", 5));
    EXPECT_EQ(app.login_obj.energy_date, 7000);
}

// The purchase runs as a callback inside the payment, so one saved file holds both sides: 150 -
// 100 = 50 diamonds and 5000 + 1000 = 6000 gold. Were the file written before the callback, it
// would show the price paid and the gold missing.
TEST_F(ProfileTest, PayAndSaveStoresThePurchaseWithThePayment)
{
    app.login_obj.diamonds = 150;
    bool granted = false;
    EXPECT_TRUE(payAndSave(app, "diamonds", 100, [&] {
        granted = true;
        login_add_resource(app, "gold", 1000);
    }));
    EXPECT_TRUE(granted);
    const json saved = readDocument("save04.json");
    EXPECT_EQ(saved.value("diamonds", -1.0), 50);
    EXPECT_EQ(saved.value("gold", -1.0), 6000);

    granted = false;
    // Only 50 diamonds are left, so the price of 100 is refused and the callback must not run.
    EXPECT_FALSE(payAndSave(app, "diamonds", 100, [&] { granted = true; }));
    EXPECT_FALSE(granted);
}

// The second, worse result replaces the kill statistics (12 instead of 40) but cannot lower the
// stars, which stay at 3. The record is also on disk without a separate save call.
TEST_F(ProfileTest, AddMapKeepsTheHigherStarsAndTheNewStatistics)
{
    login_obj_add_map(app, "map11", {{"stars", 3}, {"killed", {{"1", 40}}}});
    login_obj_add_map(app, "map11", {{"stars", 1}, {"killed", {{"1", 12}}}});
    const json* record = login_obj_get_map(app.login_obj, "map11");
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->at("stars"), 3);
    EXPECT_EQ(record->at("killed").at("1"), 12);
    EXPECT_EQ(readDocument("save04.json").at("maps_stats").at("map11").at("stars"), 3);

    login_obj_add_map(app, "map1", {{"stars", 2}});
    EXPECT_EQ(login_obj_get_map(app.login_obj, "map1")->at("stars"), 2);
    // A map without a record gives a null pointer, so callers have to test the result before using
    // it.
    EXPECT_EQ(login_obj_get_map(app.login_obj, "map2"), nullptr);
}

TEST_F(ProfileTest, WinsAndStarsByDomain)
{
    LoginObj& p = app.login_obj;
    p.maps_stats["map11"] = {{"stars", 3}};
    // A record with 0 stars is not a win: jungle holds map11 and map1, yet has one win and 3
    // stars.
    p.maps_stats["map1"] = {{"stars", 0}};
    p.maps_stats["map6"] = {{"stars", 2}};
    p.maps_stats["map14"] = {{"time", 80}}; // a record without stars counts 0
    p.maps_stats["map99"] = {{"stars", 3}}; // in no domain
    EXPECT_EQ(login_obj_get_wins_by_domain(app, "jungle"), 1);
    EXPECT_EQ(login_obj_get_stars_by_domain(app, "jungle"), 3);
    EXPECT_EQ(login_obj_get_wins_by_domain(app, "toxic"), 1);
    EXPECT_EQ(login_obj_get_stars_by_domain(app, "toxic"), 2);
    EXPECT_EQ(login_obj_get_wins_by_domain(app, "nowhere"), 0);
    // One win in jungle and one in toxic; map99 adds nothing because the total is built from the
    // domains' map lists, not from the records.
    EXPECT_EQ(login_obj_get_wins_total(app), 2);

    // The total counts over the domains: a map listed by two domains counts in each.
    appendDomainMap(app.rules.domains.at("toxic"), 11);
    EXPECT_EQ(login_obj_get_wins_by_domain(app, "toxic"), 2);
    EXPECT_EQ(login_obj_get_wins_total(app), 3);
}

} // namespace
} // namespace game
