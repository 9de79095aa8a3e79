/*
 * Keeps the ordered child list and each child's parent pointer in step. Insertion, removal and
 * reordering go through detach(), which unlinks a child without marking it removed; only remove()
 * adds the mark. Drawing and bounds then walk the list, each child applying its own transform.
 */
#include "engine/display/Group.h"

#include <algorithm>

namespace engine {

Group::~Group()
{
    // Children held elsewhere live on, and would otherwise keep a pointer to a destroyed group.
    for (const auto& c : children_) c->parent_ = nullptr;
}

bool Group::insert(std::shared_ptr<DisplayObject> child)
{
    return insert(children_.size() + 1, std::move(child));
}

bool Group::insert(std::size_t index, std::shared_ptr<DisplayObject> child)
{
    if (!child || child->removed() || child.get() == this) return false;
    // Putting an ancestor inside its own descendant would close a loop, and the walks up the
    // parent chain would never end.
    for (const DisplayObject* p = parent(); p; p = p->parent())
        if (p == child.get()) return false;
    if (Group* old = child->parent_) old->detach(child.get());
    // Clamping must follow the detach, which may have shortened this very list: with A, B, C,
    // insert(3, A) leaves two children, clamps to 2 and gives B, C, A.
    index = std::min(index, children_.size());
    // The parent is set before the next line moves the pointer away.
    child->parent_ = this;
    children_.insert(children_.begin() + static_cast<long>(index), std::move(child));
    return true;
}

std::shared_ptr<DisplayObject> Group::detach(DisplayObject* child)
{
    const long i = indexOf(child);
    if (i < 0) return nullptr;
    auto kept = children_[static_cast<std::size_t>(i)];
    children_.erase(children_.begin() + i);
    kept->parent_ = nullptr;
    return kept;
}

bool Group::remove(DisplayObject* child)
{
    auto kept = detach(child); // keeps the child alive while it is marked
    if (!kept) return false;
    kept->markRemoved();
    return true;
}

bool Group::removeAt(std::size_t index)
{
    return index < children_.size() && remove(children_[index].get());
}

std::shared_ptr<DisplayObject> Group::child(std::size_t index) const
{
    return index < children_.size() ? children_[index] : nullptr;
}

long Group::indexOf(const DisplayObject* child) const
{
    for (std::size_t i = 0; i < children_.size(); ++i)
        if (children_[i].get() == child) return static_cast<long>(i);
    return -1;
}

void Group::toFront(DisplayObject* child)
{
    if (auto kept = detach(child)) {
        // detach() cleared the parent, so it has to be set again. A child of another group is not
        // found and nothing changes.
        kept->parent_ = this;
        children_.push_back(std::move(kept));
    }
}

void Group::toBack(DisplayObject* child)
{
    if (auto kept = detach(child)) {
        kept->parent_ = this;
        children_.insert(children_.begin(), std::move(kept));
    }
}

Bounds Group::localBounds() const
{
    Bounds b;
    for (const auto& c : children_) b.add(c->localTransform().apply(c->localBounds()));
    // A group without extent reports a zero-size box at its origin, so callers never see the
    // infinities of an empty box.
    if (b.isEmpty()) return {0, 0, 0, 0};
    return b;
}

void Group::paint(Painter& painter, const Affine& toContent, double alpha) const
{
    // Index loop: a child drawn never changes the list, but stay safe against it.
    for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->render(painter, toContent, alpha);
}

void Group::markRemoved()
{
    DisplayObject::markRemoved();
    // Descendants are marked but stay in their groups; only the top object of a removed subtree
    // loses its parent.
    for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->markRemoved();
}

} // namespace engine
