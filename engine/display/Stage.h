#pragma once

// Stage: the root group the runtime draws. It cannot be removed; its touch and tap listeners
// receive every touch no object under the point claimed, wherever it lands.

#include "engine/display/Group.h"

namespace engine {

class Stage final : public Group
{
protected:
    void markRemoved() override {}
};

} // namespace engine
