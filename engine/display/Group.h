#pragma once

// Group: a display object with ordered children, drawn first to last (the last is on top).
// Indices are 0-based: child(0) is the bottom-most. insert(child) puts the child on top;
// insert(index, child) puts it at that index (clamped to 0..numChildren()), so insert(0, c)
// puts it at the bottom. Inserting a child that has a parent moves it (also within this
// group). A removed object stays removed: inserting it again is refused.
// A group's box is the union of its children's boxes; it ignores its anchors.
//
//   auto hud = stage.add<Group>();          // make and insert in one step
//   auto bar = hud->add<Rect>(200, 20);
//   bar->x = 100;
//   hud->insert(0, std::make_shared<Circle>(8)); // below the bar

#include "engine/display/DisplayObject.h"

#include <vector>

namespace engine {

class Group : public DisplayObject
{
public:
    using Children = std::vector<std::shared_ptr<DisplayObject>>;

    Group() = default;
    Group(const Group&) = delete;
    Group& operator=(const Group&) = delete;
    // Children that others still hold outlive the group: they are left without a parent.
    ~Group() override;

    // Returns false (and does nothing) for a null, removed or ancestor object, or the group itself.
    bool insert(std::shared_ptr<DisplayObject> child);
    bool insert(std::size_t index, std::shared_ptr<DisplayObject> child);

    template <class T, class... Args> std::shared_ptr<T> add(Args&&... args)
    {
        auto object = std::make_shared<T>(std::forward<Args>(args)...);
        insert(object);
        return object;
    }

    // Removes the child (marking it removed); false when it is not a child of this group.
    bool remove(DisplayObject* child);
    bool removeAt(std::size_t index);

    std::size_t numChildren() const { return children_.size(); }
    // Null when out of range.
    std::shared_ptr<DisplayObject> child(std::size_t index) const;
    const Children& children() const { return children_; }
    // Position of the child, or -1.
    long indexOf(const DisplayObject* child) const;

    void toFront(DisplayObject* child);
    void toBack(DisplayObject* child);

    Bounds localBounds() const override;

protected:
    void paint(Painter& painter, const Affine& toContent, double alpha) const override;
    void markRemoved() override;

private:
    // Takes the child out of the list without marking it removed.
    std::shared_ptr<DisplayObject> detach(DisplayObject* child);
    Children children_;
};

} // namespace engine
