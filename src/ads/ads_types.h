#pragma once

namespace engine {
class TypeRegistry;
}

namespace ads {

// AdsFacade with its settings, its requests and the rewarded-ad-completed event.
void registerAdsTypes(engine::TypeRegistry& registry);

}  // namespace ads
