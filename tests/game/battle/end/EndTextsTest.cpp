// The end overlay's texts are measured while it waits invisibly, a font size per frame, so its first
// visible frame does not render them all at once.

#include "EndFixture.h"
#include "engine/display/TextMeasurer.h"

#include <algorithm>
#include <iterator>
#include <set>

namespace game {
namespace {

// The approximate measurer, noting every size it was asked for.
class SizeRecorder : public engine::ApproximateTextMeasurer
{
public:
    engine::TextMetrics measure(std::string_view text, const engine::TextStyle& style) override
    {
        sizes.insert(style.size);
        return ApproximateTextMeasurer::measure(text, style);
    }
    std::set<double> sizes;
};

class EndTextsTest : public EndFixture
{
protected:
    EndTextsTest() { engine::setDefaultTextMeasurer(recorder); }
    ~EndTextsTest() override { engine::setDefaultTextMeasurer(nullptr); }

    std::shared_ptr<SizeRecorder> recorder = std::make_shared<SizeRecorder>();
};

TEST_F(EndTextsTest, EveryTextIsMeasuredBeforeTheOverlayShowsAndEachFrameOpensOneSizeAtMost)
{
    login_obj_set_item_lvl(app.login_obj, "commander_h1", 1);
    app.login_obj.heavy = "h1"; // two counts, so more texts
    play("map5", "toxic");
    ASSERT_TRUE(endGame(*battle, true));
    std::set<double> overlaySizes;
    for (const auto& text : textsIn(overlay())) overlaySizes.insert(text->size());
    ASSERT_GE(overlaySizes.size(), 2u) << "the overlay's texts come in several sizes";

    for (int i = 0; i < 40 && overlay().alpha <= 0; ++i) {
        const std::set<double> seen = recorder->sizes;
        frame();
        std::vector<double> fresh;
        std::set_difference(recorder->sizes.begin(), recorder->sizes.end(), seen.begin(), seen.end(),
                            std::back_inserter(fresh));
        EXPECT_LE(fresh.size(), 1u) << "frame " << i << " measured sizes " << testing::PrintToString(fresh);
    }
    ASSERT_GT(overlay().alpha, 0) << "the overlay shows within 40 frames";
    for (const auto& text : textsIn(overlay())) EXPECT_TRUE(text->measured()) << "\"" << text->text() << "\"";
}

} // namespace
} // namespace game
