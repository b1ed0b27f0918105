#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "ads/ads_backend.h"
#include "ads/house_ads_config.h"
#include "engine/core/main_thread_queue.h"
#include "engine/core/system.h"
#include "engine/core/worker_thread.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_overlay.h"

namespace engine {
class World;
}
namespace engine::ui {
class UiSystem;
}

namespace ads {

// The offline ad network: our own house ads, served from a catalogue in the assets and drawn over
// the game as a network's SDK would draw its views. A request is answered like a network's: the ad is
// fetched on a worker thread and the reply arrives on the main thread `loadSeconds` of real time
// later (or fails, with `failLoads`). Shown ads:
//   banner       a strip at the bottom centre (or a rectangle at a corner), while shown;
//   interstitial full screen; its close button appears after `interstitialCloseAfter` seconds;
//   rewarded     a full-screen video with a countdown; watching it to the end calls the reward
//                once, closing it early (possible after `rewardedCloseAfter`) pays nothing.
// A full-screen ad takes every tap until it is closed; a shown ad is used up and must be loaded again.
// Headless runs close full-screen ads themselves as soon as a player could (an interstitial when its
// close button shows, a video when it has played to its end), as they answer dialogs: playthroughs
// wait out an ad instead of tapping it away.
class HouseAds : public engine::System, public engine::ui::UiOverlay, public AdsBackend {
 public:
  enum class Slot { Banner, Interstitial, Second, Rewarded };

  HouseAds(engine::World& world, engine::MainThreadQueue& queue, engine::ui::UiSystem* ui, HouseAdsConfig config,
           std::filesystem::path assetsDir, std::string secondNetworkName, bool headless = false);
  ~HouseAds() override;

  void start(const std::string& applicationId) override;
  void requestBanner(const AdRequest& request) override;
  void showBanner() override;
  void hideBanner() override;
  void requestRectangle(const AdRequest& request, const std::string& corner) override;
  void requestInterstitial(const AdRequest& request) override;
  bool showInterstitial() override;
  void destroyInterstitial() override;
  void loadRewardedAd(const AdRequest& request) override;
  bool showRewardedAd(Earned earned) override;
  void requestSecondInterstitial() override;
  bool showSecondInterstitial() override;
  void loadNativeAd(const AdRequest& request, NativeLoaded loaded, NativeFailed failed) override;
  void setLoadsFail(bool on) override { config_.failLoads = on; }

  // What the player sees, for tests and scripts.
  bool ready(Slot slot) const;
  bool bannerShowing() const;
  bool fullScreenShowing() const { return showing_ != nullptr; }
  bool closeButtonShowing() const;
  double rewardedSecondsLeft() const;
  // Where the close button of a full-screen ad is, and the ad's action button (screen pixels).
  engine::ui::ScreenRect closeButtonRect(glm::vec2 screen) const;
  engine::ui::ScreenRect actionButtonRect(glm::vec2 screen) const;

  void onInput(engine::World& world) override;

  bool capturesPointer() const override { return fullScreenShowing(); }
  void pointer(engine::World& world, const engine::ui::PointerEvent& e, glm::vec2 screen) override;
  void draw(engine::World& world, const engine::ui::DrawContext& ctx) override;
  void detachedFromUi() override { ui_ = nullptr; }

 private:
  enum class State { Empty, Loading, Ready, Showing };
  struct AdSlot {
    explicit AdSlot(const char* n) : name(n) {}
    const char* name;
    State state = State::Empty;
    std::uint64_t generation = 0;
    HouseAd ad;
    double shownAt = 0;
  };
  // The worker's answer to one load: the ad, or why there is none.
  struct Fetched {
    HouseAd ad;
    std::string error;
  };

  AdSlot& slot(Slot s);
  const AdSlot& slot(Slot s) const;
  void load(AdSlot& slot, const AdRequest& request);
  // Fetches the next catalogue ad on the worker and hands the reply to `reply` on the main thread.
  void fetch(const AdRequest& request, std::function<void(Fetched)> reply);
  bool show(AdSlot& slot);
  void close();
  void note(const std::string& what);
  double now() const;

  void drawBanner(const engine::ui::DrawContext& ctx) const;
  void drawFullScreen(const engine::ui::DrawContext& ctx) const;

  engine::World& world_;
  engine::MainThreadQueue& queue_;
  engine::ui::UiSystem* ui_;
  HouseAdsConfig config_;
  std::shared_ptr<const std::vector<HouseAd>> catalogue_;
  std::filesystem::path assetsDir_;
  std::string secondNetworkName_;
  std::size_t nextAd_ = 0;
  AdSlot banner_{"banner"}, interstitial_{"interstitial"}, second_{"second-network interstitial"},
      rewarded_{"rewarded ad"};
  bool bannerWanted_ = false;
  std::string rectangleCorner_;  // empty: the banner strip
  AdSlot* showing_ = nullptr;
  Earned earned_;
  bool rewardPaid_ = false;
  bool closePressed_ = false, actionPressed_ = false;
  bool headless_;
  engine::WorkerThread worker_;
};

}  // namespace ads
