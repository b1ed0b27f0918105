#pragma once
#include <string>

#include "engine/core/handle.h"

namespace ads {

// One loaded native ad: its assets, laid out by the game's own widgets. The panel registers the
// objects that show the icon, the ad-choices logo, the headline and the body, as ad networks ask,
// so that the network knows where its ad is on the screen.
class NativeAd {
 public:
  std::string headline, advertiser, store, body;
  std::string iconImage;       // an image file under the assets
  std::string adChoicesImage;  // likewise
  std::string link;            // where the ad leads

  bool registerIconImageGameObject(engine::ObjectRef o) { return keep(icon_, std::move(o)); }
  bool registerAdChoicesLogoGameObject(engine::ObjectRef o) { return keep(adChoices_, std::move(o)); }
  bool registerHeadlineTextGameObject(engine::ObjectRef o) { return keep(headlineView_, std::move(o)); }
  bool registerBodyTextGameObject(engine::ObjectRef o) { return keep(bodyView_, std::move(o)); }
  const engine::ObjectRef& iconView() const { return icon_; }
  const engine::ObjectRef& adChoicesView() const { return adChoices_; }
  const engine::ObjectRef& headlineView() const { return headlineView_; }
  const engine::ObjectRef& bodyView() const { return bodyView_; }

 private:
  static bool keep(engine::ObjectRef& slot, engine::ObjectRef o) {
    slot = std::move(o);
    return static_cast<bool>(slot);
  }
  engine::ObjectRef icon_, adChoices_, headlineView_, bodyView_;
};

}  // namespace ads
