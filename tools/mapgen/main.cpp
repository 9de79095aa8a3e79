// mapgen: writes the campaign's map documents "map<N>.json" into a folder (resources/maps).
#include "Campaign.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 3 || std::string(argv[1]) != "--out") {
        std::puts("usage: mapgen --out DIR   writes every campaign map document into DIR");
        return 2;
    }
    std::vector<std::string> problems;
    const auto maps = mapgen::buildCampaign(problems);
    const std::filesystem::path dir = argv[2];
    for (const auto& m : maps) {
        const auto file = dir / ("map" + std::to_string(m.number) + ".json");
        std::ofstream out(file, std::ios::binary);
        out << m.text();
        if (!out) {
            std::fprintf(stderr, "mapgen: cannot write %s\n", file.c_str());
            return 1;
        }
    }
    std::printf("mapgen: %zu maps into %s\n", maps.size(), dir.c_str());
    // The maps are written even so, for a look at their pictures while a design is being fixed.
    for (const std::string& p : problems) std::fprintf(stderr, "mapgen: %s\n", p.c_str());
    return problems.empty() ? 0 : 1;
}
