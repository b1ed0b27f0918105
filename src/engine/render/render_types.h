#pragma once

namespace engine {
class TypeRegistry;
}

namespace engine::render {

// Camera, MeshRenderer, SpriteRenderer, DirectionalLight with their settings.
void registerRenderTypes(TypeRegistry& registry);

}  // namespace engine::render
