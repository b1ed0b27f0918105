#pragma once
#include "engine/core/behaviour.h"

namespace levelplay {

// Marks the end point of a route in scene data; it does nothing by itself.
class EndPoint : public engine::Behaviour {};

}  // namespace levelplay
