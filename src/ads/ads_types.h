#pragma once

namespace engine {
class TypeRegistry;
}

namespace ads {

// The advertising facade, the native-ad panel and the two test screens.
void registerAdsTypes(engine::TypeRegistry& registry);

}  // namespace ads
