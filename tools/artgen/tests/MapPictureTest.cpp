// Map pictures painted from map documents, and the generator's repeatability.
#include "Families.h"

#include <array>
#include <cairo.h>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

class TempDir
{
public:
    explicit TempDir(const std::string& name)
        : path_(fs::temp_directory_path() / (name + std::to_string(::getpid())))
    {
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    ~TempDir() { fs::remove_all(path_); }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

struct Image
{
    cairo_surface_t* s;
    explicit Image(const fs::path& p) : s(cairo_image_surface_create_from_png(p.c_str())) {}
    ~Image() { cairo_surface_destroy(s); }
    int width() const { return cairo_image_surface_get_width(s); }
    int height() const { return cairo_image_surface_get_height(s); }
    // ARGB of pixel (x, y).
    std::uint32_t at(int x, int y) const
    {
        const auto* row = cairo_image_surface_get_data(s) + y * cairo_image_surface_get_stride(s);
        return reinterpret_cast<const std::uint32_t*>(row)[x];
    }
};

double colourDistance(std::uint32_t a, std::uint32_t b)
{
    double d = 0;
    for (int shift : {0, 8, 16}) d += std::abs(int((a >> shift) & 255) - int((b >> shift) & 255));
    return d;
}

std::string bytes(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST(MapPictures, RoadsArePaintedBetweenLinkedNodesAndTheFrontLeavesNodesClear)
{
    TempDir maps("artgen-maps-in"), out("artgen-maps-out");
    fs::copy_file(fs::path(ARTGEN_FIXTURES) / "map901.json", maps.path() / "map901.json");
    std::ofstream(maps.path() / "notes.json") << "{}";
    std::ofstream(maps.path() / "map12x.json") << "{}";
    artgen::Output o(out.path());
    EXPECT_EQ(artgen::drawMaps(o, maps.path()), 1);

    const Image back(out.path() / "maps/map901.png");
    ASSERT_EQ(back.width(), 2048);
    ASSERT_EQ(back.height(), 1024);
    // Road 1-2 and road 2-3 (node 3's id is a number) share the road colour at their middles;
    // nodes 4 and 5 are only a bridge pair, so between them lies plain ground.
    const std::uint32_t road12 = back.at(650, 560), road23 = back.at(1350, 500);
    EXPECT_LT(colourDistance(road12, road23), 30);
    EXPECT_GT(colourDistance(road12, back.at(1250, 550)), 60);
    EXPECT_GT(colourDistance(road12, back.at(1000, 120)), 60);

    const Image front(out.path() / "maps/map901_front.png");
    ASSERT_EQ(front.width(), 2048);
    const int nodes[][2] = {{300, 600}, {1000, 520}, {1700, 480}, {1000, 200}, {1500, 900}};
    for (const auto& n : nodes)
        for (int dy = -180; dy <= 30; dy += 15)
            for (int dx = -60; dx <= 60; dx += 15)
                EXPECT_EQ(front.at(n[0] + dx, n[1] + dy) >> 24, 0u)
                    << n[0] << "," << n[1] << " +" << dx << "," << dy;
}

// The same layout in each domain: the grounds tell the ten domains apart at a glance (their
// average colours lie apart), the bridge leaves a gap of another colour than the road, and a
// point on no road leaves no pad.
TEST(MapPictures, EachDomainHasAGroundOfItsOwn)
{
    TempDir maps("artgen-domains-in"), out("artgen-domains-out");
    const char* domains[] = {"jungle",   "toxic",      "desert", "tech", "sea",
                             "oriental", "industrial", "space",  "doom", "alien"};
    std::vector<std::array<double, 3>> means;
    for (int i = 0; i < 10; ++i) {
        std::ifstream in(fs::path(ARTGEN_FIXTURES) / "map901.json");
        std::string text{std::istreambuf_iterator<char>(in), {}};
        text.replace(text.find("jungle"), 6, domains[i]);
        const auto file = maps.path() / ("map" + std::to_string(910 + i) + ".json");
        std::ofstream(file) << text;
        artgen::Output o(out.path());
        ASSERT_TRUE(artgen::drawMap(o, file)) << domains[i];
        const Image back(out.path() / ("maps/map" + std::to_string(910 + i) + ".png"));
        std::array<double, 3> mean{};
        int n = 0;
        for (int y = 8; y < 1024; y += 16)
            for (int x = 8; x < 2048; x += 16, ++n)
                for (int c = 0; c < 3; ++c) mean[c] += (back.at(x, y) >> (16 - 8 * c)) & 255;
        for (double& v : mean) v /= n;
        means.push_back(mean);

        SCOPED_TRACE(domains[i]);
        const std::uint32_t road = back.at(650, 560);
        EXPECT_GT(colourDistance(road, back.at(1250, 550)), 40) << "the bridge gap looks like road";
        // Node 6 is a point on no road and no bridge: the ground shows where a pad would be.
        EXPECT_GT(colourDistance(road, back.at(600, 250)) + colourDistance(road, back.at(612, 254)), 40);
    }
    for (int i = 0; i < 10; ++i)
        for (int j = i + 1; j < 10; ++j) {
            double d = 0;
            for (int c = 0; c < 3; ++c) d += std::abs(means[i][c] - means[j][c]);
            EXPECT_GT(d, 30) << domains[i] << " and " << domains[j] << " look alike";
        }
}

TEST(MapPictures, AFolderWithoutMapsPaintsNothing)
{
    TempDir maps("artgen-nomaps-in"), out("artgen-nomaps-out");
    artgen::Output o(out.path());
    EXPECT_EQ(artgen::drawMaps(o, maps.path()), 0);
    EXPECT_EQ(artgen::drawMaps(o, maps.path() / "missing"), 0);
    EXPECT_TRUE(o.images().empty());
}

TEST(Generator, SameInputGivesTheSameBytes)
{
    TempDir maps("artgen-rep-in"), a("artgen-rep-a"), b("artgen-rep-b");
    fs::copy_file(fs::path(ARTGEN_FIXTURES) / "map901.json", maps.path() / "map901.json");
    for (const fs::path& dir : {a.path(), b.path()}) {
        artgen::Output o(dir);
        artgen::drawHives(o);
        artgen::drawDomains(o);
        artgen::drawMaps(o, maps.path());
    }
    for (const char* rel : {"image/sprites1/stuff4.png", "image/sprites1/stuff4.json",
                            "image/domains/sea.png", "maps/map901.png", "maps/map901_front.png"}) {
        const std::string x = bytes(a.path() / rel);
        EXPECT_FALSE(x.empty()) << rel;
        EXPECT_EQ(x, bytes(b.path() / rel)) << rel;
    }
}

// Pixels of the written images, FNV-1a over each row's used bytes.
std::uint64_t pixelDigest(const artgen::Output& o)
{
    std::uint64_t h = 14695981039346656037ull;
    for (const std::string& rel : o.images()) {
        const Image img(o.root() / rel);
        const auto* data = cairo_image_surface_get_data(img.s);
        for (int y = 0; y < img.height(); ++y)
            for (int i = 0; i < img.width() * 4; ++i)
                h = (h ^ data[y * cairo_image_surface_get_stride(img.s) + i]) * 1099511628211ull;
    }
    return h;
}

// The shipped art is painted by whichever compiler built the tool, so random draws must not
// depend on the order a compiler evaluates arguments in. The sanitized suite (clang) and the
// plain one (g++) both check these digests. A deliberate change of the art updates them.
TEST(Generator, PaintsTheSamePicturesFromEveryCompiler)
{
    TempDir maps("artgen-digest-in"), out("artgen-digest-out");
    artgen::Output grounds(out.path() / "grounds"), landscapes(out.path() / "landscapes"),
        scenes(out.path() / "scenes");
    int n = 0;
    for (const char* domain :
         {"jungle", "toxic", "desert", "tech", "sea", "oriental", "industrial", "space", "doom", "alien"}) {
        std::ifstream in(fs::path(ARTGEN_FIXTURES) / "map901.json");
        std::string text{std::istreambuf_iterator<char>(in), {}};
        text.replace(text.find("jungle"), 6, domain);
        const auto file = maps.path() / ("map" + std::to_string(930 + n++) + ".json");
        std::ofstream(file) << text;
        ASSERT_TRUE(artgen::drawMap(grounds, file)) << domain;
    }
    artgen::drawDomains(landscapes);
    artgen::drawScenes(scenes);
    EXPECT_EQ(pixelDigest(grounds), 13042672374547553762ull) << "map grounds";
    EXPECT_EQ(pixelDigest(landscapes), 7225725702751399636ull) << "domain landscapes";
    EXPECT_EQ(pixelDigest(scenes), 10410800930453797183ull) << "commander scenes";
}

// The story shows a leader's portrait at H - 80 sg, scale sg/2, with the speaker's name plate from
// H - 120 sg down: 370 units below the picture's top at every scale. The face (where the emotions
// differ) ends above it.
TEST(Portraits, EveryLeadersFaceEndsAboveTheStoryNamePlate)
{
    constexpr int kW = 600, kH = 900, kPlateTop = 370;
    const auto draw = [](const char* id, const char* emotion) {
        cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kW, kH);
        cairo_t* cr = cairo_create(s);
        artgen::drawLeaderPortrait(cr, id, emotion);
        cairo_destroy(cr);
        cairo_surface_flush(s);
        return s;
    };
    for (const char* id : {"l1", "l2", "l3", "l4", "h1", "h2", "h3", "h4"}) {
        cairo_surface_t* a = draw(id, "angry");
        int lowest = -1;
        for (const char* other : {"happy", "surprised", "shy"}) {
            cairo_surface_t* b = draw(id, other);
            const int stride = cairo_image_surface_get_stride(a);
            const unsigned char *pa = cairo_image_surface_get_data(a), *pb = cairo_image_surface_get_data(b);
            for (int y = 0; y < kH; ++y)
                for (int i = 0; i < kW * 4; ++i)
                    if (pa[y * stride + i] != pb[y * stride + i]) lowest = std::max(lowest, y);
            cairo_surface_destroy(b);
        }
        cairo_surface_destroy(a);
        EXPECT_GT(lowest, 0) << id << ": the emotions draw the same face";
        EXPECT_LT(lowest, kPlateTop - 4)
            << id << ": the face reaches row " << lowest << ", under the name plate";
    }
}

TEST(Generator, AHandWrittenFileWithAGeneratedNameIsReported)
{
    TempDir out("artgen-clash-out"), hand("artgen-clash-hand");
    artgen::Output o(out.path());
    artgen::drawHives(o);
    o.writeManifest();
    const auto listed = artgen::readManifest(out.path() / artgen::kManifest);
    EXPECT_EQ(listed, o.files());
    EXPECT_TRUE(artgen::shadowedBy(listed, hand.path()).empty());
    fs::create_directories(hand.path() / "image/sprites1");
    std::ofstream(hand.path() / "image/hive_bot_2.png") << "x";
    std::ofstream(hand.path() / "image/sprites1/stuff4.json") << "{}";
    std::ofstream(hand.path() / "image/other.png") << "x";
    EXPECT_EQ(artgen::shadowedBy(listed, hand.path()),
              (std::vector<std::string>{"image/hive_bot_2.png", "image/sprites1/stuff4.json"}));
}

} // namespace
