/*
 * Turns the campaign's designs into finished map documents, domain by domain. The ten domain
 * functions fill one table of designs, keyed by map number. Each number in the campaign order then
 * takes its design from the table, runs it on a fresh builder and stores the document. Design
 * breaches are only collected, so a map with problems is still built, but an exception thrown by a
 * design ends the whole run.
 */
#include "Campaign.h"

#include <cmath>

namespace mapgen {

const std::vector<DomainMaps>& campaignOrder()
{
    static const std::vector<DomainMaps> order = {
        {"jungle", {11, 1, 2, 4, 7}},         {"toxic", {6, 14, 22, 5, 8}},
        {"desert", {10, 12, 13, 15, 18}},     {"tech", {3, 9, 20, 23, 24}},
        {"sea", {40, 41, 42, 43, 44}},        {"oriental", {17, 16, 27, 19, 47}},
        {"industrial", {21, 35, 38, 39, 46}}, {"space", {31, 32, 33, 34, 36}},
        {"doom", {45, 48, 49, 50}},           {"alien", {25, 26, 28, 29, 30}},
    };
    return order;
}

namespace {

double twoPlaces(double v)
{
    return std::round(v * 100) / 100;
}

} // namespace

std::vector<BuiltMap> buildCampaign(std::vector<std::string>& problems)
{
    Designs designs;
    for (auto add : {jungleMaps, toxicMaps, desertMaps, techMaps, seaMaps, orientalMaps, industrialMaps,
                     spaceMaps, doomMaps, alienMaps})
        add(designs);

    std::vector<BuiltMap> built;
    const auto& order = campaignOrder();
    for (std::size_t d = 0; d < order.size(); ++d) {
        const auto& [domain, maps] = order[d];
        for (std::size_t k = 0; k < maps.size(); ++k) {
            const int n = maps[k];
            const auto design = designs.find(n);
            if (design == designs.end()) {
                problems.push_back("map" + std::to_string(n) + " of " + domain + " has no design");
                continue;
            }
            MapBuilder b(n, domain);
            design->second(b);
            for (const std::string& p : b.problems()) problems.push_back(p);
            // Mission points wind across the ground of the domain picture, left to right.
            const double x = -0.72 + 1.44 * double(k) / double(maps.size() - 1);
            // With five maps x runs -0.72, -0.36, 0, 0.36, 0.72. The division needs at least two
            // maps in a domain.
            const double y = 0.42 + 0.2 * std::sin(1.9 * double(k) + double(d));
            built.push_back({n, b.document(twoPlaces(x), twoPlaces(y))});
            // Used designs leave the table, so what remains after the loops belongs to no domain.
            designs.erase(design);
        }
    }
    for (const auto& [n, _] : designs) problems.push_back("map" + std::to_string(n) + " is in no domain");
    return built;
}

} // namespace mapgen
