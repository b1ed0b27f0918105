#pragma once

namespace engine {
class TypeRegistry;
// Animation, Animator and PathMover with their settings and bindable operations.
void registerAnimTypes(TypeRegistry& registry);
}  // namespace engine
