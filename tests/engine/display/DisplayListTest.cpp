/*
 * Checks how display objects nest, move, measure and go away. The tests build small trees of
 * groups and shapes, change them and compare child order, parents, bounds and mapped points with
 * values worked out by hand. Objects are held by shared pointers, so the removal tests drop their
 * own handles and watch weak ones to see what is still owned. Text takes its size from a
 * replaceable measurer, and a counting one shows when a cached size is reused. The default
 * measurer is shared state outside the texts, so the test that sets it must put it back.
 */
#include "engine/display/Circle.h"
#include "engine/display/Group.h"
#include "engine/display/Line.h"
#include "engine/display/Polygon.h"
#include "engine/display/Rect.h"
#include "engine/display/Stage.h"
#include "engine/display/Text.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace engine;

namespace {
// Lists the children as raw pointers from back to front, so a comparison checks identity and not
// equal sizes. The pointers own nothing and are good only while the group or the test holds the
// objects.
std::vector<DisplayObject*> order(const Group& g)
{
    std::vector<DisplayObject*> out;
    for (const auto& c : g.children()) out.push_back(c.get());
    return out;
}
} // namespace

TEST(GroupTest, InsertAtIndexToFrontToBackAndMoveBetweenGroups)
{
    Group g;
    auto a = g.add<Rect>(1, 1), b = g.add<Rect>(1, 1);
    auto c = std::make_shared<Rect>(1, 1);
    ASSERT_TRUE(g.insert(0, c));
    EXPECT_EQ(order(g), (std::vector<DisplayObject*>{c.get(), a.get(), b.get()}));
    EXPECT_TRUE(g.insert(99, std::make_shared<Rect>())) << "an index past the end appends";
    EXPECT_EQ(g.numChildren(), 4u);
    // Drops the nameless rect that was appended at index 3, so the order checks below deal with a,
    // b and c alone.
    g.removeAt(3);

    c->toFront();
    EXPECT_EQ(order(g), (std::vector<DisplayObject*>{a.get(), b.get(), c.get()}));
    b->toBack();
    EXPECT_EQ(order(g), (std::vector<DisplayObject*>{b.get(), a.get(), c.get()}));
    g.insert(a); // already a child: moves on top
    EXPECT_EQ(order(g), (std::vector<DisplayObject*>{b.get(), c.get(), a.get()}));

    Group other;
    ASSERT_TRUE(other.insert(a));
    EXPECT_EQ(a->parent(), &other);
    EXPECT_EQ(g.numChildren(), 2u) << "inserting elsewhere takes the child out of its old group";
    EXPECT_FALSE(a->removed()) << "moving is not removing";
    EXPECT_EQ(g.child(5), nullptr);
}

// A cycle would make two groups own each other through shared pointers, and neither would ever be
// freed. A refused insert returns false and leaves the object without a new parent.
TEST(GroupTest, RefusesCyclesSelfAndRemovedObjects)
{
    auto outer = std::make_shared<Group>();
    auto inner = outer->add<Group>();
    EXPECT_FALSE(inner->insert(outer)) << "an ancestor cannot become a child";
    EXPECT_FALSE(outer->insert(outer));
    auto gone = outer->add<Rect>();
    gone->removeSelf();
    EXPECT_FALSE(inner->insert(gone));
    EXPECT_EQ(gone->parent(), nullptr);
}

// The test holds the leaf only weakly, since a strong handle would keep it alive and the expiry
// check at the end would fail.
TEST(GroupTest, RemoveSelfMarksTheWholeSubtreeAndReleasesIt)
{
    Stage stage;
    auto screen = stage.add<Group>();
    auto panel = screen->add<Group>();
    std::weak_ptr<DisplayObject> leaf = panel->add<Circle>(5);
    bool called = false;
    leaf.lock()->addTapListener([&](const TapEvent&) { return called = true; });

    screen->removeSelf();
    EXPECT_TRUE(screen->removed());
    EXPECT_TRUE(panel->removed());
    EXPECT_TRUE(leaf.lock()->removed()) << "callbacks test removed() on any object of a removed screen";
    EXPECT_EQ(stage.numChildren(), 0u);
    EXPECT_EQ(screen->parent(), nullptr);
    screen->removeSelf(); // again: harmless

    // Both handles must go: screen owns panel, but the local panel pointer alone would still keep
    // the leaf alive.
    screen.reset();
    panel.reset();
    EXPECT_TRUE(leaf.expired()) << "the subtree and its listeners go with the last owner";
    stage.removeSelf();
    EXPECT_FALSE(stage.removed()) << "the stage cannot be removed";
}

// A screen's group can go while something else still holds one of its children (a list kept by
// its picker); the child must not point at the dead group, whose memory a weak reference keeps.
TEST(GroupTest, AChildThatOutlivesItsGroupHasNoParentAndCanStillBeRemoved)
{
    auto list = std::make_shared<Rect>(1, 1);
    auto screen = std::make_shared<Group>();
    screen->insert(list);
    const std::weak_ptr<Group> watcher = screen;
    screen.reset();
    ASSERT_TRUE(watcher.expired());
    EXPECT_EQ(list->parent(), nullptr);
    // Without a parent only the object's own transform counts, and an unmoved rect maps x = 2 to
    // 2.
    EXPECT_EQ(list->contentTransform().apply(Point{2, 3}).x, 2);
    list->removeSelf();
    EXPECT_TRUE(list->removed());
}

// Points pass through the object's own rotation and place first, then through the parent's scale
// and place. Local (5, 0) turns to (0, 5), moves to (10, 5) in the group, doubles to (20, 10) and
// lands on (120, 60).
TEST(DisplayObjectTest, TransformsThroughNestedGroups)
{
    Stage stage;
    auto world = stage.add<Group>();
    world->x = 100;
    world->y = 50;
    world->xScale = world->yScale = 2;
    auto r = world->add<Rect>(20, 10);
    r->x = 10;
    r->rotation = 90; // clockwise on screen: local +x points down

    const Point p = r->localToContent(5, 0);
    EXPECT_NEAR(p.x, 100 + 2 * 10, 1e-9);
    EXPECT_NEAR(p.y, 50 + 2 * 5, 1e-9);
    const Point back = r->contentToLocal(p.x, p.y);
    EXPECT_NEAR(back.x, 5, 1e-9);
    EXPECT_NEAR(back.y, 0, 1e-9);

    const Bounds b = r->contentBounds(); // 20x10 turned upright, doubled, centred on (120, 50)
    EXPECT_NEAR(b.xMin, 110, 1e-9);
    EXPECT_NEAR(b.xMax, 130, 1e-9);
    EXPECT_NEAR(b.yMin, 30, 1e-9);
    EXPECT_NEAR(b.yMax, 70, 1e-9);
    EXPECT_DOUBLE_EQ(r->width(), 20) << "width is the unscaled size";

    // No inverse exists once x is squeezed to nothing, so callers must be ready for a result that
    // is not finite.
    world->xScale = 0;
    EXPECT_FALSE(std::isfinite(r->contentToLocal(0, 0).x)) << "a zero scale maps nothing back";
}

// An anchor is the fraction of the box that sits on the object's x, y. With anchors 0 and 1 a
// 40x20 rect spans 0 to 40 across and -20 to 0 down.
TEST(DisplayObjectTest, AnchorsPlaceShapesButNotGroupsOrLines)
{
    Rect r(40, 20);
    r.anchorX = 0;
    r.anchorY = 1;
    const Bounds rb = r.localBounds();
    EXPECT_EQ(rb.xMin, 0);
    EXPECT_EQ(rb.yMin, -20);

    // The vertices' box runs from (10, 10) to (30, 40) with its centre at (20, 25), so locally the
    // corners become (-10, -15), (10, -15) and (0, 15).
    Polygon tri({{10, 10}, {30, 10}, {20, 40}});
    const Bounds pb = tri.localBounds();
    EXPECT_EQ(pb.xMin, -10);
    EXPECT_EQ(pb.yMax, 15) << "default anchors centre the vertices' box on x, y";
    EXPECT_TRUE(tri.hitsLocal({0, 0}));
    EXPECT_FALSE(tri.hitsLocal({-9, 14})) << "outside the triangle though inside its box";

    Line road({0, 0}, {100, 0});
    // Half of the stroke width lies outside the points: 0 - 2 on the left and 50 + 2 at the
    // bottom.
    road.append(100, 50);
    road.strokeWidth = 4;
    const Bounds lb = road.localBounds();
    EXPECT_EQ(lb.xMin, -2);
    EXPECT_EQ(lb.yMax, 52);

    // The group's box is that of its child, 50 - 10 to 50 + 10, whatever its own anchor says.
    Group g;
    g.anchorX = 0;
    auto c = g.add<Circle>(10);
    c->x = 50;
    EXPECT_EQ(g.localBounds().xMin, 40);
    EXPECT_EQ(g.width(), 20);
}

// An unknown name is told by the return value, false from the setter and an empty optional from
// the getter, so a misspelt property does not pass for a zero.
TEST(DisplayObjectTest, NumericPropertiesByName)
{
    RoundedRect r(10, 10, 2);
    EXPECT_TRUE(r.setProperty("alpha", 0.5));
    EXPECT_TRUE(r.setProperty("width", 30));
    EXPECT_TRUE(r.setProperty("cornerRadius", 4));
    EXPECT_FALSE(r.setProperty("radius", 3)) << "a circle's property is not a rect's";
    EXPECT_EQ(r.alpha, 0.5);
    EXPECT_EQ(r.w, 30);
    EXPECT_EQ(r.property("cornerRadius"), 4.0);
    EXPECT_FALSE(r.property("nonsense").has_value());
}

namespace {
// Gives sizes that are easy to predict, 10 units for each byte and the style's size as height, and
// counts its calls to expose caching. It ignores the wrap width.
struct FixedMeasurer : TextMeasurer
{
    int calls = 0;
    TextMetrics measure(std::string_view text, const TextStyle& style) override
    {
        ++calls;
        return {static_cast<double>(text.size()) * 10, style.size};
    }
};
} // namespace

TEST(TextTest, BoxComesFromThePluggableMeasurerAndIsCached)
{
    auto measurer = std::make_shared<FixedMeasurer>();
    Text t("hello", "", 20);
    t.setMeasurer(measurer);
    t.anchorX = 0;
    EXPECT_EQ(t.width(), 50);
    EXPECT_EQ(t.height(), 20);
    EXPECT_EQ(t.localBounds().xMin, 0);
    t.contentBounds();
    EXPECT_EQ(measurer->calls, 1) << "measured once until something changes";
    t.setText("hi");
    EXPECT_EQ(t.width(), 20);
    EXPECT_EQ(measurer->calls, 2);

    Text plain("hello");
    // The text made above has no measurer of its own and must follow the default as it changes, in
    // spite of its cache. Passing null drops the test's measurer again; left in place, it would
    // alter the sizes in tests that run later.
    setDefaultTextMeasurer(measurer);
    EXPECT_EQ(plain.width(), 50) << "a new default measurer applies to texts without their own";
    setDefaultTextMeasurer(nullptr);
    EXPECT_NE(plain.width(), 50);
}

TEST(TextTest, ApproximateMeasurerWrapsAtSpacesAndNewlines)
{
    ApproximateTextMeasurer m;
    TextStyle style;
    style.size = 10;
    const TextMetrics one = m.measure("aaaa bbbb cccc", style);
    EXPECT_NEAR(one.width, 14 * 5.5, 1e-9);
    EXPECT_NEAR(one.height, 12.5, 1e-9);
    EXPECT_NEAR(m.measure("aa\nbbbb", style).height, 25, 1e-9);
    style.wrapWidth = 50; // room for two words of 4 letters (47.3 units)
    // The whole string needs 77 units, so it breaks into two lines of 12.5 each. A wrapped text
    // reports the wrap width as its width, not that of its longest line.
    const TextMetrics wrapped = m.measure("aaaa bbbb cccc", style);
    EXPECT_EQ(wrapped.width, 50);
    EXPECT_NEAR(wrapped.height, 25, 1e-9);
    // Width goes by character: two syllables of 14 units make 28, though they take six bytes in
    // UTF-8.
    EXPECT_NEAR(m.measure("한국", TextStyle{}).width, 28, 1e-9) << "Hangul is full width";
}
