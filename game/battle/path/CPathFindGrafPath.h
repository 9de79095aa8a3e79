#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

// A road through the path graph: node ids from start to goal with its cost, the sum of the
// squared lengths of its hops. The no-path object has no ids and length and estimate -1.
class CPathFindGrafPath
{
public:
    CPathFindGrafPath() = default;
    CPathFindGrafPath(double length, double bestCase, std::vector<std::string> ids);

    // The path itself; callers read and may shorten it.
    std::vector<std::string> ids;

    double getLength() const { return length_; }
    void setLength(double length) { length_ = length; }
    // Length plus the squared straight-line distance from the last node to the goal.
    double getBestCase() const { return bestCase_; }
    void setBestCase(double bestCase) { bestCase_ = bestCase; }
    bool hasLength() const { return length_ + bestCase_ >= 0; }

    CPathFindGrafPath clone() const { return *this; }
    std::optional<std::string> lastElement() const;
    bool containsNode(std::string_view id) const;
    // Appends the id unless the path already holds it.
    void addNode(const std::string& id);

private:
    double length_ = -1;
    double bestCase_ = -1;
};

} // namespace game
