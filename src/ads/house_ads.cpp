/*
 * Serves ads from a local catalogue and draws them over the game. A request moves a slot from
 * Empty to Loading, and the delayed reply makes it Ready or Empty again. The banner is drawn while
 * it is Ready and wanted, whereas the other slots must be shown explicitly and share one pointer,
 * showing_, to the ad that fills the screen. While that pointer is set, onInput pays the reward
 * and handles headless closing, pointer handles taps, and draw paints the ad. Closing empties the
 * slot, so it needs a new load.
 */
#include "ads/house_ads.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/core/world.h"
#include "engine/device/device.h"
#include "engine/ui/ui_system.h"

namespace ads {

namespace {

using engine::ui::DrawContext;
using engine::ui::ScreenRect;

// Sizes in reference pixels (800 x 480), scaled to the screen like the widgets.
constexpr float kBannerW = 320, kBannerH = 50;
constexpr float kRectangleW = 300, kRectangleH = 250;
constexpr float kCloseSide = 44, kCloseMargin = 12;
constexpr float kActionW = 220, kActionH = 56;

// The smaller ratio wins, so layouts keep their proportions and fit both ways: 1600 x 720 gives
// min(2, 1.5) = 1.5.
float scaleOf(glm::vec2 screen) { return std::min(screen.x / 800.0f, screen.y / 480.0f); }

ImU32 rgba(float r, float g, float b, float a = 1.0f) { return ImGui::ColorConvertFloat4ToU32(ImVec4(r, g, b, a)); }
// Scales the ad's colour by f, where above 1 brightens, and caps each channel at 1. The colour's
// own alpha is ignored in favour of a.
ImU32 tone(const glm::vec4& c, float f, float a = 1.0f) {
  return rgba(std::min(1.0f, c.r * f), std::min(1.0f, c.g * f), std::min(1.0f, c.b * f), a);
}

ImVec2 at(float x, float y) { return ImVec2(x, y); }

void text(const DrawContext& ctx, float size, float x, float y, ImU32 color, const std::string& s, float wrap = 0) {
  ctx.drawList->AddText(ctx.font, size, at(x, y), color, s.c_str(), nullptr, wrap);
}

void centredText(const DrawContext& ctx, float size, float cx, float y, ImU32 color, const std::string& s) {
  const ImVec2 ext = ctx.font->CalcTextSizeA(size, FLT_MAX, 0.0f, s.c_str());
  text(ctx, size, cx - ext.x * 0.5f, y, color, s);
}

// A texture handle of 0 draws nothing, so the rest of the ad still appears without its picture.
void image(const DrawContext& ctx, const std::string& file, float x, float y, float side) {
  if (const unsigned tex = ctx.texture(file))
    ctx.drawList->AddImage(reinterpret_cast<ImTextureID>(static_cast<std::uintptr_t>(tex)), at(x, y),
                           at(x + side, y + side));
}

// The small "Ad" mark every ad view carries.
void adBadge(const DrawContext& ctx, float x, float y, float s, const std::string& label = "Ad") {
  // The badge grows with its label: the box is the measured text width plus 4 scaled pixels of
  // padding on either side.
  const float size = 12 * s;
  const ImVec2 ext = ctx.font->CalcTextSizeA(size, FLT_MAX, 0.0f, label.c_str());
  ctx.drawList->AddRectFilled(at(x, y), at(x + ext.x + 8 * s, y + size + 4 * s), rgba(0.98f, 0.78f, 0.1f), 3 * s);
  text(ctx, size, x + 4 * s, y + 2 * s, rgba(0.1f, 0.1f, 0.1f), label);
}

}  // namespace

// config_ is declared before catalogue_, so the moved configuration is already in place when its
// ads are copied. The copy is shared and const, so worker jobs can read it while the main thread
// changes config_.
HouseAds::HouseAds(engine::World& world, engine::MainThreadQueue& queue, engine::ui::UiSystem* ui,
                   HouseAdsConfig config, std::filesystem::path assetsDir, std::string secondNetworkName, bool headless)
    : world_(world),
      queue_(queue),
      ui_(ui),
      config_(std::move(config)),
      catalogue_(std::make_shared<const std::vector<HouseAd>>(config_.ads)),
      assetsDir_(std::move(assetsDir)),
      secondNetworkName_(std::move(secondNetworkName)),
      headless_(headless) {
  if (ui_) ui_->addOverlay(*this);
}

// detachedFromUi clears ui_, so a UI system that has already let go of this overlay is not called
// here.
HouseAds::~HouseAds() {
  if (ui_) ui_->removeOverlay(*this);
}

void HouseAds::note(const std::string& what) { world_.log().write("ads: " + what); }
double HouseAds::now() const { return world_.time().realTime; }

HouseAds::AdSlot& HouseAds::slot(Slot s) {
  switch (s) {
    case Slot::Banner:
      return banner_;
    case Slot::Interstitial:
      return interstitial_;
    case Slot::Second:
      return second_;
    case Slot::Rewarded:
      return rewarded_;
  }
  // Reached just for a value outside the enumeration; it gives the function a result on that path
  // too.
  return banner_;
}
// Reuses the switch above. The cast writes nothing, and the result is const again for the caller.
const HouseAds::AdSlot& HouseAds::slot(Slot s) const { return const_cast<HouseAds*>(this)->slot(s); }

bool HouseAds::ready(Slot s) const { return slot(s).state == State::Ready; }
// Hiding leaves the slot Ready, so showBanner brings the same ad back without a new load. A banner
// hidden while loading stays hidden when its reply comes.
bool HouseAds::bannerShowing() const { return bannerWanted_ && banner_.state == State::Ready; }

void HouseAds::start(const std::string& applicationId) { note("start ad service " + applicationId + " (house ads)"); }

// --- loading ---

void HouseAds::fetch(const AdRequest& request, std::function<void(Fetched)> reply) {
  // The index is taken before the job is posted, so ads rotate in request order. With three ads,
  // pick 4 gives entry 1. Failed requests use up a turn as well.
  const std::size_t pick = nextAd_++;
  // The due time counts from the request, not from the end of the worker's job: a request at 12.0
  // with a delay of 0.6 is due at 12.6.
  const double due = now() + config_.loadSeconds;
  engine::MainThreadQueue::Delivery delivery = queue_.reserve(due);
  // The job works on its own copies and reads no member of this object. The reply, which may touch
  // slots, runs inside the delivery.
  worker_.post([catalogue = catalogue_, pick, request, assets = assetsDir_, delivery, reply = std::move(reply)] {
    Fetched f;
    if (request.unitId.empty())
      f.error = "no ad unit identifier";
    else if (catalogue->empty())
      f.error = "no house ads in the catalogue";
    else {
      f.ad = (*catalogue)[pick % catalogue->size()];
      // The error_code form makes a file system error count as a missing image instead of throwing
      // on the worker.
      std::error_code ec;
      if (!std::filesystem::is_regular_file(assets / f.ad.icon, ec)) f.error = "missing image " + f.ad.icon;
    }
    delivery.fulfil([reply, f](engine::World&) { reply(f); });
  });
}

void HouseAds::load(AdSlot& s, const AdRequest& request) {
  // A new request replaces whatever the slot held, as a network's load does; an ad on screen stays up.
  if (&s == showing_) {
    note(std::string(s.name) + " is on screen: request ignored");
    return;
  }
  // Makes earlier replies for this slot stale. After two quick requests the generation is 2, so
  // the reply carrying 1 is dropped and the one carrying 2 fills the slot.
  const std::uint64_t generation = ++s.generation;
  s.state = State::Loading;
  AdSlot* target = &s;
  fetch(request, [this, target, generation](Fetched f) {
    if (target->generation != generation) return;  // replaced or destroyed meanwhile
    // Checked when the reply arrives, so flipping the switch also affects requests already under
    // way, and this text replaces any error from the fetch.
    if (config_.failLoads) f.error = "no fill (ad loads are switched off)";
    if (!f.error.empty()) {
      target->state = State::Empty;
      note(std::string(target->name) + " failed to load: " + f.error);
      return;
    }
    target->ad = std::move(f.ad);
    target->state = State::Ready;
    note(std::string(target->name) + " loaded: " + target->ad.headline);
  });
}

// Native ads use no slot or generation. Overlapping requests therefore don't replace each other,
// and each reply goes to its own callbacks. The caller receives a fresh NativeAd and does the
// drawing.
void HouseAds::loadNativeAd(const AdRequest& request, NativeLoaded loaded, NativeFailed failed) {
  note("load native ad");
  const std::string adChoices = config_.adChoicesImage;
  fetch(request, [this, loaded = std::move(loaded), failed = std::move(failed), adChoices](Fetched f) {
    if (config_.failLoads) f.error = "no fill (ad loads are switched off)";
    if (!f.error.empty()) {
      if (failed) failed(f.error);
      return;
    }
    auto ad = std::make_shared<NativeAd>();
    ad->headline = f.ad.headline;
    ad->advertiser = f.ad.advertiser;
    ad->store = f.ad.store;
    ad->body = f.ad.body;
    ad->iconImage = f.ad.icon;
    ad->adChoicesImage = adChoices;
    ad->link = f.ad.link;
    if (loaded) loaded(std::move(ad));
  });
}

void HouseAds::requestBanner(const AdRequest& request) {
  note("request banner");
  // The strip and the rectangle share one slot, and an empty corner selects the strip. Either
  // request replaces the other's ad.
  rectangleCorner_.clear();
  bannerWanted_ = true;  // a banner view shows as soon as it has loaded, until hidden
  load(banner_, request);
}

void HouseAds::requestRectangle(const AdRequest& request, const std::string& corner) {
  note("request rectangle at " + corner);
  // An empty corner must not be stored, since drawBanner would then draw the strip.
  rectangleCorner_ = corner.empty() ? "BottomLeft" : corner;
  bannerWanted_ = true;
  load(banner_, request);
}

void HouseAds::showBanner() {
  note("show banner");
  bannerWanted_ = true;
}

void HouseAds::hideBanner() {
  note("hide banner");
  bannerWanted_ = false;
}

void HouseAds::requestInterstitial(const AdRequest& request) {
  note("request interstitial");
  load(interstitial_, request);
}

// Works in any state, even with the ad on screen. Raising the generation also drops a reply still
// on its way, which would otherwise make the slot Ready again.
void HouseAds::destroyInterstitial() {
  note("destroy interstitial");
  if (showing_ == &interstitial_) showing_ = nullptr;
  ++interstitial_.generation;
  interstitial_.state = State::Empty;
}

void HouseAds::loadRewardedAd(const AdRequest& request) {
  note("load rewarded ad");
  load(rewarded_, request);
}

void HouseAds::requestSecondInterstitial() {
  note("request second-network interstitial");
  load(second_, {secondNetworkName_, ""});
}

// --- showing ---

bool HouseAds::show(AdSlot& s) {
  // One full-screen ad at a time across all slots. A refusal leaves a Ready slot as it was, so it
  // can be shown later.
  if (s.state != State::Ready || showing_) return false;
  s.state = State::Showing;
  s.shownAt = now();
  showing_ = &s;
  // A press that began before this ad appeared must not count as a tap on its buttons.
  closePressed_ = actionPressed_ = false;
  note(std::string(s.name) + " on screen: " + s.ad.headline);
  return true;
}

bool HouseAds::showInterstitial() {
  note("show interstitial");
  return show(interstitial_);
}

bool HouseAds::showSecondInterstitial() {
  note("show second-network interstitial");
  return show(second_);
}

bool HouseAds::showRewardedAd(Earned earned) {
  note("show rewarded ad");
  if (!show(rewarded_)) return false;
  // Stored after show has succeeded, so a refused call cannot overwrite the reward of a video that
  // is already running.
  earned_ = std::move(earned);
  rewardPaid_ = false;
  return true;
}

double HouseAds::rewardedSecondsLeft() const {
  // Zero also means that no video is on screen, so callers must check showing_ before they take it
  // as finished.
  if (showing_ != &rewarded_) return 0;
  return std::max(0.0, config_.rewardedSeconds - (now() - rewarded_.shownAt));
}

bool HouseAds::closeButtonShowing() const {
  if (!showing_) return false;
  const double shownFor = now() - showing_->shownAt;
  // A paid reward shows the button even if the configured wait is longer than the video: with a
  // length of 10 and a wait of 15, it appears at payout.
  if (showing_ == &rewarded_) return rewardPaid_ || shownFor >= config_.rewardedCloseAfter;
  return shownFor >= config_.interstitialCloseAfter;
}

// Dropping earned_ is what forfeits the reward on an early close. The name and state are handled
// through showing_ before it is cleared.
void HouseAds::close() {
  if (!showing_) return;
  const bool early = showing_ == &rewarded_ && !rewardPaid_;
  note(std::string(showing_->name) + (early ? " closed before its end: no reward" : " closed"));
  showing_->state = State::Empty;
  showing_ = nullptr;
  earned_ = nullptr;
}

void HouseAds::onInput(engine::World&) {
  // A headless video waits for rewardPaid_, which is set further down, so it closes on a later
  // call than the one that pays.
  if (headless_ && showing_ && (showing_ == &rewarded_ ? rewardPaid_ : closeButtonShowing())) {
    note("headless: the player closes the " + std::string(showing_->name));
    close();
  }
  if (showing_ != &rewarded_ || rewardPaid_ || rewardedSecondsLeft() > 0) return;
  // Set before the callback runs, so a nested call cannot pay twice. The ad itself stays on screen
  // until it is closed.
  rewardPaid_ = true;
  note("rewarded ad watched to the end");
  // Taken out first: the reward may show another ad or close this one.
  Earned pay = std::move(earned_);
  earned_ = nullptr;
  if (pay) pay();
}

// Used for both drawing and hit testing, so the two agree. On 800 x 480 the square starts at x =
// 800 - 12 - 44 = 744, y = 12.
ScreenRect HouseAds::closeButtonRect(glm::vec2 screen) const {
  const float s = scaleOf(screen), side = kCloseSide * s, m = kCloseMargin * s;
  return {screen.x - m - side, m, side, side};
}

// On 800 x 480 this is 220 x 56 at x = 290, y = 480 - 56 - 40 = 384.
ScreenRect HouseAds::actionButtonRect(glm::vec2 screen) const {
  const float s = scaleOf(screen);
  const float w = kActionW * s, h = kActionH * s;
  return {(screen.x - w) * 0.5f, screen.y - h - 40 * s, w, h};
}

// A tap counts when both press and release land on the same button. The close button must already
// be showing at the press, so holding a finger there until it appears does not close the ad. A
// video has no action button.
void HouseAds::pointer(engine::World& world, const engine::ui::PointerEvent& e, glm::vec2 screen) {
  if (!showing_) return;
  const bool onClose = closeButtonShowing() && closeButtonRect(screen).contains(e.position);
  const bool onAction = showing_ != &rewarded_ && actionButtonRect(screen).contains(e.position);
  if (e.phase == engine::ui::PointerPhase::Down) {
    closePressed_ = onClose;
    actionPressed_ = onAction;
    return;
  }
  if (e.phase != engine::ui::PointerPhase::Up) return;
  const bool close = closePressed_ && onClose, action = actionPressed_ && onAction;
  closePressed_ = actionPressed_ = false;
  // Must return at once, because closing clears showing_, which the next lines read.
  if (close) return this->close();
  if (action && !showing_->ad.link.empty()) {
    note("ad opened: " + showing_->ad.link);
    if (auto* device = world.system<engine::Device>()) device->openUrl(showing_->ad.link);
  }
}

// --- drawing ---

void HouseAds::draw(engine::World&, const DrawContext& ctx) {
  if (!ctx.drawList || !ctx.font) return;
  // The banner goes first so that a full-screen ad covers it.
  if (bannerShowing()) drawBanner(ctx);
  if (showing_) drawFullScreen(ctx);
}

void HouseAds::drawBanner(const DrawContext& ctx) const {
  const float s = scaleOf(ctx.screen);
  const HouseAd& ad = banner_.ad;
  const bool rect = !rectangleCorner_.empty();
  const float w = (rect ? kRectangleW : kBannerW) * s, h = (rect ? kRectangleH : kBannerH) * s;
  float x = (ctx.screen.x - w) * 0.5f, y = ctx.screen.y - h;
  if (rect) {
    // The corner is matched by substring: "TopRight" gives x = width - w and y = 0. Text with
    // neither "Right" nor "Top" lands at the bottom left.
    x = rectangleCorner_.find("Right") != std::string::npos ? ctx.screen.x - w : 0.0f;
    y = rectangleCorner_.find("Top") != std::string::npos ? 0.0f : ctx.screen.y - h;
  }
  ImDrawList* dl = ctx.drawList;
  dl->AddRectFilled(at(x, y), at(x + w, y + h), tone(ad.color, 0.45f));
  dl->AddRect(at(x, y), at(x + w, y + h), tone(ad.color, 1.3f), 0, 0, 2 * s);
  if (!rect) {
    const float pad = 5 * s, side = h - 2 * pad;
    image(ctx, ad.icon, x + pad, y + pad, side);
    text(ctx, 16 * s, x + side + 3 * pad, y + pad, rgba(1, 1, 1), ad.headline);
    text(ctx, 11 * s, x + side + 3 * pad, y + pad + 20 * s, rgba(0.85f, 0.85f, 0.85f), ad.body, x + w - pad);
    adBadge(ctx, x + w - 26 * s, y + 2 * s, s);
    return;
  }
  const float pad = 12 * s, side = 96 * s;
  image(ctx, ad.icon, x + (w - side) * 0.5f, y + pad + 14 * s, side);
  centredText(ctx, 20 * s, x + w * 0.5f, y + side + 34 * s, rgba(1, 1, 1), ad.headline);
  text(ctx, 13 * s, x + pad, y + side + 62 * s, rgba(0.9f, 0.9f, 0.9f), ad.body, x + w - pad);
  text(ctx, 12 * s, x + pad, y + h - 24 * s, rgba(0.8f, 0.8f, 0.8f), ad.advertiser + "  \xc2\xb7  " + ad.store);
  adBadge(ctx, x + 4 * s, y + 4 * s, s);
}

void HouseAds::drawFullScreen(const DrawContext& ctx) const {
  const float s = scaleOf(ctx.screen), W = ctx.screen.x, H = ctx.screen.y;
  const HouseAd& ad = showing_->ad;
  const bool video = showing_ == &rewarded_;
  ImDrawList* dl = ctx.drawList;
  // Colours go clockwise from the upper left, so the background fades from bright at the top to
  // dark at the bottom.
  dl->AddRectFilledMultiColor(at(0, 0), at(W, H), tone(ad.color, 0.9f), tone(ad.color, 0.9f), tone(ad.color, 0.3f),
                              tone(ad.color, 0.3f));
  const double shownFor = now() - showing_->shownAt;
  if (video) {
    // Light bands sweeping across: the "video" is playing.
    const float phase = static_cast<float>(std::fmod(shownFor * 0.35, 1.0));
    for (int i = 0; i < 3; ++i) {
      const float bx = (phase + static_cast<float>(i) / 3.0f) * (W + 200 * s) - 200 * s;
      dl->AddRectFilled(at(bx, 0), at(bx + 90 * s, H), rgba(1, 1, 1, 0.07f));
    }
  }
  const float side = 128 * s;
  image(ctx, ad.icon, (W - side) * 0.5f, H * 0.14f, side);
  centredText(ctx, 40 * s, W * 0.5f, H * 0.14f + side + 14 * s, rgba(1, 1, 1), ad.headline);
  centredText(ctx, 18 * s, W * 0.5f, H * 0.14f + side + 64 * s, rgba(0.92f, 0.92f, 0.92f), ad.body);
  centredText(ctx, 14 * s, W * 0.5f, H * 0.14f + side + 94 * s, rgba(0.85f, 0.85f, 0.85f),
              ad.advertiser + "  \xc2\xb7  " + ad.store);
  adBadge(ctx, 12 * s, 12 * s, s, showing_ == &second_ ? "Ad \xc2\xb7 " + secondNetworkName_ : "Ad");

  if (video) {
    // Rounded up below, so 9.2 seconds left reads "10 s" and the text does not reach 0 while time
    // remains.
    const double left = rewardedSecondsLeft();
    const std::string line =
        rewardPaid_ ? "Reward earned!" : "Reward in " + std::to_string(static_cast<int>(std::ceil(left))) + " s";
    text(ctx, 20 * s, 12 * s, 36 * s, rgba(1, 1, 1), line);
    // The filled share of the progress bar: 4 of 10 seconds left gives 0.6. A video of zero length
    // counts as full, which avoids dividing by zero.
    const float f = config_.rewardedSeconds > 0 ? static_cast<float>(1.0 - left / config_.rewardedSeconds) : 1.0f;
    dl->AddRectFilled(at(0, H - 8 * s), at(W, H), rgba(0, 0, 0, 0.5f));
    dl->AddRectFilled(at(0, H - 8 * s), at(W * f, H), rgba(0.98f, 0.78f, 0.1f));
  } else {
    const ScreenRect b = actionButtonRect(ctx.screen);
    dl->AddRectFilled(at(b.x, b.y), at(b.x + b.w, b.y + b.h), rgba(0.2f, 0.7f, 0.3f), 10 * s);
    centredText(ctx, 22 * s, b.x + b.w * 0.5f, b.y + (b.h - 22 * s) * 0.5f, rgba(1, 1, 1), "Install");
  }

  const ScreenRect c = closeButtonRect(ctx.screen);
  const ImVec2 centre(c.x + c.w * 0.5f, c.y + c.h * 0.5f);
  if (closeButtonShowing()) {
    dl->AddCircleFilled(centre, c.w * 0.5f, rgba(0, 0, 0, 0.6f));
    const float r = c.w * 0.22f;
    dl->AddLine(at(centre.x - r, centre.y - r), at(centre.x + r, centre.y + r), rgba(1, 1, 1), 3 * s);
    dl->AddLine(at(centre.x - r, centre.y + r), at(centre.x + r, centre.y - r), rgba(1, 1, 1), 3 * s);
  } else if (!video) {
    // Until it can be closed, the corner counts down.
    const int wait = static_cast<int>(std::ceil(config_.interstitialCloseAfter - shownFor));
    dl->AddCircle(centre, c.w * 0.45f, rgba(1, 1, 1, 0.7f), 0, 2 * s);
    const std::string n = std::to_string(std::max(1, wait));
    centredText(ctx, 18 * s, centre.x, centre.y - 9 * s, rgba(1, 1, 1, 0.8f), n);
  }
}

}  // namespace ads
