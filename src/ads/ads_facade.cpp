/*
 * Passes the ad requests of screens on to a back end, adding the ad unit and test device where a
 * request needs them, and turns a failed show into a log line or a toast. The first facade created
 * claims the static instance, which facade() hands out, and starts the back end. A rewarded video
 * watched to its end comes back through a callback that raises the event for the registered
 * listeners.
 */
#include "ads/ads_facade.h"

#include <algorithm>

#include "ads/log_only_ads_backend.h"
#include "ads/medaition_setting.h"
#include "engine/core/world.h"
#include "engine/ui/dialogs.h"

namespace ads {

namespace {
AdRequest requestFor(const std::string& unit) { return {unit, MedaitionSetting::testAdDeviceId()}; }
}  // namespace

AdsFacade::AdsFacade() = default;
AdsFacade::~AdsFacade() = default;

// destroy() is followed by a flag because start() may still be called on the copy; the flag keeps
// it from starting the back end a second time.
void AdsFacade::onCreated() {
  if (instance && instance != this) {
    duplicate_ = true;
    world().destroy(gameObject());
    return;
  }
  instance = this;
  world().keepAcrossLoads(gameObject());
}

void AdsFacade::start() {
  if (duplicate_) return;
  if (!MedaitionSetting::problem().empty()) world().log().write("ads: " + MedaitionSetting::problem());
  backend().start(MedaitionSetting::zorvoApId());
}

// A duplicate is destroyed too, and must not clear the pointer to the facade that stays.
void AdsFacade::onDestroyed() {
  if (instance == this) instance = nullptr;
}

// A back end given through setBackend comes first, then the world's service, then one that only
// logs. That last one is kept in own_, so a service added after the first call here is not picked
// up.
AdsBackend& AdsFacade::backend() {
  if (own_) return *own_;
  if (auto* service = world().system<AdsBackend>()) return *service;
  own_ = std::make_unique<LogOnlyAdsBackend>(world().log());
  return *own_;
}

void AdsFacade::requestBanner() { backend().requestBanner(requestFor(MedaitionSetting::zorvoBannerAdId())); }
void AdsFacade::showBanner() { backend().showBanner(); }
void AdsFacade::hideBanner() { backend().hideBanner(); }

void AdsFacade::requestRectangle(std::string corner) {
  // The rectangle is a banner of another size: same unit.
  backend().requestRectangle(requestFor(MedaitionSetting::zorvoBannerAdId()), corner);
}

void AdsFacade::requestInterstitial() {
  backend().requestInterstitial(requestFor(MedaitionSetting::zorvoIntertetitalAdId()));
}

void AdsFacade::showInterstitial() {
  if (!backend().showInterstitial()) world().log().write("ads: no interstitial ready");
}

void AdsFacade::destroyInterstitial() { backend().destroyInterstitial(); }
void AdsFacade::loadRewardedAd() { backend().loadRewardedAd(requestFor(MedaitionSetting::zorvoRewardedAdId())); }

// When a video is shown this returns at once and the reward follows later, if at all. Only when
// none was ready does it show the toast, or log it in a world without dialogs, and load a video
// for the next try.
void AdsFacade::showRewardedAd() {
  // The facade may be gone (end of the run) by the time the video ends.
  auto self = handle<AdsFacade>();
  if (backend().showRewardedAd([self] {
        if (self) self->simulateRewardedCompleted();
      }))
    return;
  if (auto* dialogs = world().system<engine::ui::Dialogs>())
    dialogs->longToast(world(), kNoVideoToast);
  else
    world().log().write(std::string("toast: ") + kNoVideoToast);
  loadRewardedAd();
}

void AdsFacade::requestSecondInterstitial() { backend().requestSecondInterstitial(); }

void AdsFacade::showSecondInterstitial() {
  if (!backend().showSecondInterstitial()) world().log().write("ads: no second-network interstitial ready");
}

void AdsFacade::setLoadsFail(bool on) {
  world().log().write(on ? "ads: loads fail from now on" : "ads: loads succeed again");
  backend().setLoadsFail(on);
}

// Target, type and operation together identify a listener, so two operations on the same object
// count as two listeners.
void AdsFacade::addRewardedListener(const engine::EventCall& call) {
  auto& calls = rewardedAdCompleted.calls;
  const bool present = std::any_of(calls.begin(), calls.end(), [&](const engine::EventCall& c) {
    return c.target == call.target && c.type == call.type && c.operation == call.operation;
  });
  if (!present) calls.push_back(call);
}

// The type is not compared: calls of this operation on the target are removed whatever component
// type they name.
void AdsFacade::removeRewardedListener(const engine::GameObject& target, const std::string& operation) {
  auto& calls = rewardedAdCompleted.calls;
  std::erase_if(calls,
                [&](const engine::EventCall& c) { return c.target.get() == &target && c.operation == operation; });
}

void AdsFacade::simulateRewardedCompleted() {
  world().log().write("ads: rewarded ad completed");
  // A listener may unsubscribe while the event runs; invoke a copy.
  const engine::EventList listeners = rewardedAdCompleted;
  listeners.invoke();
}

// instance is shared by the whole process, so a facade that belongs to another world counts as
// absent here. Callers must handle nullptr.
AdsFacade* facade(engine::World& world, const char* request) {
  if (AdsFacade::instance && &AdsFacade::instance->world() == &world) return AdsFacade::instance;
  world.log().write(std::string("ads: no advertising facade for ") + request);
  return nullptr;
}

}  // namespace ads
