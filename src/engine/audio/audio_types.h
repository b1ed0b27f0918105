#pragma once

namespace engine {
class TypeRegistry;
// AudioSource with its settings and bindable operations.
void registerAudioTypes(TypeRegistry& registry);
}  // namespace engine
