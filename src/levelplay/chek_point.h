#pragma once
#include "engine/core/behaviour.h"

namespace levelplay {

// Marks a checkpoint object in scene data; it does nothing by itself.
class ChekPoint : public engine::Behaviour {};

}  // namespace levelplay
