// The open list against the order it stands for: largest estimate first, equal estimates in the
// order they were opened.
#include "game/battle/path/OpenList.h"

#include "engine/Random.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <limits>
#include <vector>

namespace {

struct Opened
{
    double estimate;
    int step, node;
};

// Runs a random mix of pushes and pops (few distinct estimates, so ties abound) and checks each
// pop against a plain scan of what is open.
void expectSameOrderAsAScan(std::uint64_t seed, int distinctEstimates, double popChance)
{
    engine::Random random(seed);
    game::OpenList list;
    std::vector<Opened> open;
    int step = 0;
    const auto popAndCompare = [&] {
        const auto expected =
            std::min_element(open.begin(), open.end(), [](const Opened& a, const Opened& b) {
                return a.estimate != b.estimate ? a.estimate > b.estimate : a.step < b.step;
            });
        const auto [gotStep, gotNode] = list.pop();
        ASSERT_EQ(gotStep, expected->step) << "seed " << seed << " after step " << step;
        ASSERT_EQ(gotNode, expected->node);
        open.erase(expected);
    };
    for (int round = 0; round < 3000; ++round) {
        if (!open.empty() && random.next() < popChance) {
            popAndCompare();
        } else {
            const double estimate = distinctEstimates > 0
                                        ? static_cast<double>(random.range(0, distinctEstimates - 1)) * 0.5
                                        : random.next() * 1e6;
            const int node = static_cast<int>(random.range(0, 400));
            list.push(estimate, {step, node});
            open.push_back({estimate, step++, node});
        }
        ASSERT_EQ(list.empty(), open.empty());
    }
    while (!open.empty()) popAndCompare();
    EXPECT_TRUE(list.empty());
}

} // namespace

TEST(OpenListTest, PopsInTheOrderOfAScanWithAndWithoutTies)
{
    // {distinct estimates (0: any double), chance that a round pops}
    const std::pair<int, double> cases[] = {{0, 0.3}, {0, 0.5}, {3, 0.3}, {1, 0.45}, {40, 0.5}, {7, 0.1}};
    std::uint64_t seed = 1;
    for (const auto& [distinct, popChance] : cases) expectSameOrderAsAScan(seed++, distinct, popChance);
}

TEST(OpenListTest, ZeroAndInfiniteEstimatesAndAClearedList)
{
    game::OpenList list;
    const double inf = std::numeric_limits<double>::infinity();
    list.push(0.0, {0, 5});
    list.push(inf, {1, 6});
    list.push(0.0, {2, 7});
    list.push(1e300, {3, 8});
    for (const int step : {1, 3, 0, 2}) EXPECT_EQ(list.pop().step, step);
    EXPECT_TRUE(list.empty());

    // What a cleared list held must not come back, also from slots past its end.
    for (int s = 0; s < 50; ++s) list.push(1000.0 + s, {s, s});
    list.clear();
    EXPECT_TRUE(list.empty());
    const double estimates[] = {4, 9, 1, 7, 3, 8, 2, 6, 5};
    for (int s = 0; s < 9; ++s) list.push(estimates[s], {s, 0});
    for (const int step : {1, 5, 3, 7, 8, 0, 4, 6, 2}) EXPECT_EQ(list.pop().step, step);
    EXPECT_TRUE(list.empty());
}
