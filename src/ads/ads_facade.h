#pragma once
#include <memory>
#include <string>

#include "ads/ads_backend.h"
#include "engine/core/behaviour.h"
#include "engine/core/event_list.h"

namespace engine {
class World;
}

namespace ads {

// The one advertising facade of a run. Every flow scene carries one (as its first root object, so it
// exists before the menus are created); the first to be created keeps its object across scene loads
// and becomes `instance`, later copies destroy themselves. Screens reach it through `facade(world)`.
//
// It talks to the ad service of the world (the house ads unless a network is bound); every request
// carries its ad unit and the test device of MedaitionSetting. A world without a service (a test
// world) gets a back end that only logs.
class AdsFacade : public engine::Behaviour {
 public:
  static inline AdsFacade* instance = nullptr;
  static constexpr const char* kNoVideoToast = "Sorry! no Video is available Right Now Try again Later";

  // Invoked when the player has earned the reward of a rewarded video.
  engine::EventList rewardedAdCompleted;

  AdsFacade();
  ~AdsFacade() override;

  void onCreated() override;
  void start() override;
  void onDestroyed() override;

  void requestBanner();
  void showBanner();
  void hideBanner();
  void requestRectangle(std::string corner);
  void requestInterstitial();
  // Returns at once, whether or not an ad was ready.
  void showInterstitial();
  void destroyInterstitial();
  void loadRewardedAd();
  // With no video ready: the long toast kNoVideoToast, and a new video is loaded.
  void showRewardedAd();
  void requestSecondInterstitial();
  void showSecondInterstitial();
  // Makes every ad load fail from now on (or not), to play the failure paths.
  void setLoadsFail(bool on);

  // Listeners of the rewarded-ad-completed event, by bound call; adding one that is already there does
  // nothing, so a screen cannot be paid twice for one video.
  void addRewardedListener(const engine::EventCall& call);
  void removeRewardedListener(const engine::GameObject& target, const std::string& operation);
  // Raises the rewarded-ad-completed event, as a video watched to its end does.
  void simulateRewardedCompleted();

  void setBackend(std::unique_ptr<AdsBackend> backend) { own_ = std::move(backend); }

 private:
  AdsBackend& backend();
  std::unique_ptr<AdsBackend> own_;
  bool duplicate_ = false;
};

// The shared facade of this world, or nullptr (with a log line naming the request) when none exists.
AdsFacade* facade(engine::World& world, const char* request);

}  // namespace ads
