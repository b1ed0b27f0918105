/*
 * Tests a native-ad panel from its activation to the texts and images it shows. buildPanel() puts
 * together a panel with the script's references already set; the tests then switch it or destroy
 * it, let time pass, and count requests and loaded ads by their log lines. Loads take 0.5 seconds,
 * so each wait of 0.6 lets the pending replies in.
 */
#include "ads/native_ads_script.h"

#include "ads_fixture.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/text.h"

namespace adstest {
namespace {

using ads::NativeAdsScript;

// A native-ad panel as the prefab lays it out: its own canvas group at alpha 0, an inactive icon and
// labels with the scene data's texts.
struct NativeAdsTest : AdsWorld {
  GameObject* panel = nullptr;
  NativeAdsScript* script = nullptr;

  // `panel` must be set before the call, since it becomes the parent of the new object.
  template <class T>
  engine::Handle<T> part(const std::string& name, bool active = true) {
    GameObject& o = world->createObject(name, panel);
    o.setActive(active);
    return o.addBehaviour<T>().template handle<T>();
  }

  void buildPanel(bool active) {
    // Built detached and given its active state first, so that a panel meant to be inactive is
    // never active in the world.
    auto p = world->createDetached("Native Ad");
    p->setActive(active);
    panel = &world->attach(std::move(p));
    auto& group = panel->addBehaviour<ui::CanvasGroup>();
    group.alpha = 0;
    // The script is filled in before the panel gets it, so it never runs there with unset
    // references.
    auto s = std::make_unique<NativeAdsScript>();
    s->nativeAdCanvas = group.handle<ui::CanvasGroup>();
    NativeAdsScript& ref = *s;
    ref.nativeAdIconImage = part<ui::RawImage>("Icon", false);
    ref.nativeAdChoicesAdImage = part<ui::RawImage>("Ad Choices");
    ref.nativeAdHeadingText = part<ui::Text>("Headline");
    ref.nativeAdAdvertiserText = part<ui::Text>("Advertiser");
    ref.nativeAdStoreText = part<ui::Text>("Store");
    ref.nativeAdBodyText = part<ui::Text>("Body");
    // Stands for the scene data's text, which a failed load must leave in place.
    ref.nativeAdHeadingText->text = "Sponsored";
    script = &panel->addBehaviour(std::move(s));
  }
  int requests() const { return world.logged("ads: load native ad"); }
  int shown() const { return world.logged("****************Native Ad  ----   loaded***********"); }
};

TEST_F(NativeAdsTest, TheFirstActivationAsksTwiceAndEachAdThatLoadsIsLaidIn) {
  buildPanel(false);
  world.frames(1);
  EXPECT_EQ(requests(), 0) << "an inactive panel waits for its first activation";
  panel->setActive(true);
  EXPECT_EQ(requests(), 2);
  world.seconds(0.6);
  EXPECT_EQ(shown(), 2);
  EXPECT_FLOAT_EQ(script->nativeAdCanvas->alpha, 1.0f);
  EXPECT_TRUE(script->nativeAdIconImage->gameObject().activeSelf());
  // The shipped catalogue in turn: the second ad replaced the first.
  const auto& catalogue = config().ads;
  // The two requests take the catalogue's first two ads in order, so the panel ends with index 1.
  EXPECT_EQ(script->nativeAdHeadingText->text, catalogue[1].headline);
  EXPECT_EQ(script->nativeAdAdvertiserText->text, catalogue[1].advertiser);
  EXPECT_EQ(script->nativeAdStoreText->text, catalogue[1].store);
  EXPECT_EQ(script->nativeAdBodyText->text, catalogue[1].body);
  EXPECT_EQ(script->nativeAdIconImage->texture, catalogue[1].icon);
  EXPECT_EQ(script->nativeAdChoicesAdImage->texture, config().adChoicesImage);
  EXPECT_FALSE(script->adWaiting());
}

TEST_F(NativeAdsTest, APanelSwitchedOffAndOnAfterShowingAnAdAsksAgainAtOnce) {
  buildPanel(true);
  world.seconds(0.6);
  ASSERT_EQ(shown(), 2);
  panel->setActive(false);
  EXPECT_FLOAT_EQ(script->nativeAdCanvas->alpha, 1.0f) << "it never hides what it showed";
  panel->setActive(true);
  // Two requests came from the first activation and one from this one.
  EXPECT_EQ(requests(), 3);
  world.seconds(0.6);
  EXPECT_EQ(shown(), 3);
}

TEST_F(NativeAdsTest, APanelWhoseLoadsFailKeepsItsSceneDataLook) {
  facade->setLoadsFail(true);
  buildPanel(true);
  world.seconds(0.6);
  // Both requests of the first activation fail, and each failure is logged.
  EXPECT_EQ(world.logged("Native ad failed to load: "), 2);
  EXPECT_FLOAT_EQ(script->nativeAdCanvas->alpha, 0.0f);
  EXPECT_FALSE(script->nativeAdIconImage->gameObject().activeSelf());
  EXPECT_EQ(script->nativeAdHeadingText->text, "Sponsored");
  EXPECT_EQ(script->nativeAdIconImage->texture, "");
}

TEST_F(NativeAdsTest, APanelGoneBeforeItsAdArrivesIsLeftAlone) {
  buildPanel(true);
  // No frame runs between building and destroying the panel, so no ad can have arrived yet.
  world->destroy(*panel);
  world.seconds(0.6);
  EXPECT_EQ(shown(), 0);
  EXPECT_EQ(world.logged("error"), 0);
}

}  // namespace
}  // namespace adstest
