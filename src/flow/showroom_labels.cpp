/*
 * Fills the showroom's extra texts and markers each frame from the vehicle selection's current
 * position and the stored preferences. Positions count from 0 while stored vehicle numbers count
 * from 1, so update converts between the two. Names come from the stats panels and prices from
 * buyingPrice, so no copies are kept here.
 */
#include "flow/showroom_labels.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/prefs/preferences.h"
#include "engine/ui/text.h"
#include "flow/flow_services.h"
#include "flow/pref_keys.h"
#include "flow/vehicle_selection.h"

namespace flow {

int ShowroomLabels::shortfall(int money, int price) {
  // Widened before the + 1, because a price at the top of the int range would overflow. Price 500
  // with money 450 gives 51.
  const long long missing = static_cast<long long>(price) + 1 - money;
  return missing > 0 ? static_cast<int>(missing) : 0;
}

std::string ShowroomLabels::vehicleName(const VehicleSelection& shop, int k) const {
  // A bad position, an empty reference, a missing child or an empty text all end in the fallback
  // word "vehicle".
  const engine::GameObject* stats = k >= 0 && k < static_cast<int>(shop.Car_Specs.size())
                                        ? shop.Car_Specs[static_cast<std::size_t>(k)].get()
                                        : nullptr;
  const engine::GameObject* label = stats ? stats->findChild(nameLabel) : nullptr;
  const auto* text = label ? label->getBehaviour<engine::ui::Text>() : nullptr;
  return text && !text->text.empty() ? text->text : "vehicle";
}

void ShowroomLabels::update() {
  const VehicleSelection* shop = VehicleSelection::instance;
  // The instance is shared by the whole process, so a selection belonging to another world is
  // ignored.
  if (!shop || &shop->world() != &world()) return;
  const int k = shop->activeObjectIdx;
  const int count = static_cast<int>(shop->vehicleList.size());
  engine::Preferences& store = prefs(world());
  // The levels drive vehicle 1 when the stored choice is none of the list.
  const int stored = store.getInt(keys::kVehicle);
  const int chosen = stored >= 1 && stored <= count ? stored - 1 : 0;
  // Positions from kVehicleCount up have no ownership check and count as owned, as in
  // VehicleSelection::setLocks.
  const bool owned = k >= 0 && (k >= keys::kVehicleCount || store.getInt(keys::ownedVehicle(k + 1)) != 0);
  setActive(selectedLabel, owned && k == chosen);
  setActive(ownedLabel, owned && k != chosen);

  const std::string name = vehicleName(*shop, k);
  const int price = shop->buyingPrice(k);
  if (offerText) offerText->text = name + " for $ " + std::to_string(price);
  if (shortfallText) {
    const int missing = shortfall(store.getInt(keys::kTotalEarning), price);
    shortfallText->text = missing > 0 ? name + ": you need $ " + std::to_string(missing) + " more" : "";
  }
}

}  // namespace flow
