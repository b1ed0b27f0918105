#pragma once
#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/handle.h"

namespace engine::ui {
class Text;
}

namespace flow {

class VehicleSelection;

// What the showroom tells beside the vehicle selection's own texts, for the vehicle it shows: "Selected"
// on the vehicle the levels will use, "Owned" on the others the player has bought, the vehicle's name and
// buying price in the buy confirmation, and how much money is missing in the not-enough-money dialog.
// Reads VehicleSelection::instance and the store every frame; changes nothing. The vehicle's name is the
// text of the child `nameLabel` of its stats panel, so it is written once, on the panel.
class ShowroomLabels : public engine::Behaviour {
 public:
  std::string nameLabel = "Name";
  engine::ObjectRef ownedLabel;
  engine::ObjectRef selectedLabel;
  engine::Handle<engine::ui::Text> offerText;
  engine::Handle<engine::ui::Text> shortfallText;

  void update() override;

  // The money still missing before the buy confirmation opens: the confirmation asks for more than the
  // price, so at exactly the price 1 is still missing. 0 when nothing is missing.
  static int shortfall(int money, int price);

 private:
  std::string vehicleName(const VehicleSelection& shop, int k) const;
};

}  // namespace flow
