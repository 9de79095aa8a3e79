// artgen: draws the game's images, sprite sheets and map pictures into a resources folder.
#include "Families.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

void usage()
{
    std::puts("usage: artgen [--out DIR] [--maps DIR] [--hand-written DIR] [--contact-sheet FILE]\n"
              "       artgen --out DIR --map FILE\n"
              "       artgen --guard MANIFEST --hand-written DIR\n"
              "  --out DIR            resources folder to draw into (default: a temporary folder)\n"
              "  --maps DIR           folder of map<N>.json documents to paint\n"
              "  --map FILE           paint only this map document's two pictures\n"
              "  --hand-written DIR   hand-written resources; a file there that would shadow a\n"
              "                       generated one is an error\n"
              "  --contact-sheet FILE one PNG showing every image and every sequence\n"
              "  --guard MANIFEST     only check the hand-written folder against the files a\n"
              "                       previous run listed and the pictures of its maps");
}

// Lists every clash before returning, so one run shows them all. The result is an exit status, 0
// for none and 1 otherwise, and the full run also uses it as a yes or no.
int reportShadowed(const std::vector<std::string>& clash)
{
    for (const auto& c : clash)
        std::fprintf(stderr, "artgen: hand-written %s shadows a generated file\n", c.c_str());
    return clash.empty() ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    // An empty path means that the option was not given; the choice of mode below rests on that.
    fs::path outDir, mapsDir, mapFile, handWritten, contact, guard;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // An option that needs a value but stands last matches no branch and ends in the usage
        // text with status 2.
        const bool hasValue = i + 1 < argc;
        if (a == "--out" && hasValue)
            outDir = argv[++i];
        else if (a == "--maps" && hasValue)
            mapsDir = argv[++i];
        else if (a == "--map" && hasValue)
            mapFile = argv[++i];
        else if (a == "--hand-written" && hasValue)
            handWritten = argv[++i];
        else if (a == "--guard" && hasValue)
            guard = argv[++i];
        else if (a == "--contact-sheet" && hasValue)
            contact = argv[++i];
        else {
            usage();
            // Asking for help counts as success, while an unknown argument is an error.
            return a == "--help" ? 0 : 2;
        }
    }
    // Guard mode comes before everything else and draws nothing: it returns before an output
    // folder is chosen.
    if (!guard.empty()) {
        // Map pictures are painted one map at a time, outside the manifest.
        auto generated = artgen::readManifest(guard);
        for (auto& name : artgen::mapPictureNames(handWritten / "maps")) generated.push_back(name);
        return reportShadowed(artgen::shadowedBy(generated, handWritten));
    }
    // The process id in the name keeps runs that go on at the same time out of each other's
    // default folder.
    if (outDir.empty()) outDir = fs::temp_directory_path() / ("artgen-" + std::to_string(::getpid()));
    try {
        if (!mapFile.empty()) {
            // Painting one map skips the other pictures, the manifest and the check for shadowed
            // files. A file that drawMap turns down is reported through the handler below and ends
            // with status 1.
            artgen::Output out(outDir);
            if (!artgen::drawMap(out, mapFile))
                throw std::runtime_error(mapFile.string() + " is no map<N>.json");
            return 0;
        }
        // A steady clock, so a change of the system time cannot distort the reported duration.
        const auto start = std::chrono::steady_clock::now();
        // One Output passes through all the drawing calls and collects what they write. The
        // manifest, the check, the contact sheet and the final counts all read from it, so they
        // have to come after the last drawing.
        artgen::Output out(outDir);
        artgen::drawHives(out);
        artgen::drawEffects(out);
        artgen::drawUnits(out);
        artgen::drawIcons(out);
        artgen::drawFlags(out);
        artgen::drawSkills(out);
        artgen::drawLootboxes(out);
        artgen::drawGui(out);
        artgen::drawDomains(out);
        artgen::drawPortraits(out);
        artgen::drawScenes(out);
        artgen::drawProps(out);
        const int maps = mapsDir.empty() ? 0 : artgen::drawMaps(out, mapsDir);
        // Written before the check, so a run that fails on a shadowed file still leaves its
        // manifest and pictures behind.
        out.writeManifest();
        if (reportShadowed(artgen::shadowedBy(out.files(), handWritten))) return 1;
        // Reached only when no file is shadowed; a failed check returns before any contact sheet
        // is made.
        if (!contact.empty()) artgen::writeContactSheet(out, contact);
        const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::printf("artgen: %zu images, %zu sheets, %d maps into %s in %.1f s\n", out.images().size(),
                    out.sheets().size(), maps, outDir.c_str(), secs);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "artgen: %s\n", e.what());
        return 1;
    }
    return 0;
}
