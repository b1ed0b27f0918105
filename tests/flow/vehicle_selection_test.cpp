/*
 * Tests the vehicle showroom: browsing, locks and prices, buying, the reward for a video, and the
 * switches forward to the levels and back to the menu. Money and ownership live in the store, and
 * the showroom copies them to its labels and lock image on a later frame, so tests run a frame
 * before they read the screen. The offer to buy and the purchase itself are separate steps with
 * slightly different limits, and they are tested apart.
 */
#include <climits>

#include "menu_fixture.h"

namespace {

using flowtest::MenuWorld;

struct Showroom : MenuWorld {
  void SetUp() override {
    MenuWorld::SetUp();
    build();
  }
  void openShowroom() {
    open(*showroomPanel, *showroomScript);
    world.frames(1);
  }
  // Steps right until the one-based number is shown. RightFun() wraps after the last vehicle, so a
  // number outside 1 to 8 would loop forever. The frame at the end brings the lock state up to
  // date.
  void showVehicle(int number) {
    while (showroom->activeObjectIdx != number - 1) showroom->RightFun();
    world.frames(1);
  }
  void closeDialogs() {
    unlockDialog->setActive(false);
    cashDialog->setActive(false);
  }
};

TEST_F(Showroom, FreshStoreOwnsTheFirstVehicleAndShowsNoMoney) {
  openShowroom();
  EXPECT_EQ(store->getInt("Vehicle1"), 1);
  EXPECT_EQ(store->getInt("texture"), 0);
  EXPECT_EQ(money->text, " $ 0");
  EXPECT_FALSE(lockedImage->activeSelf());
  EXPECT_FALSE(buyBtn->activeSelf());
  EXPECT_FALSE(left->activeSelf());
  EXPECT_TRUE(right->activeSelf());
  EXPECT_TRUE(world.logged("ads: load rewarded ad"));
}

TEST_F(Showroom, BuyOfferNeedsMoreThanThePriceWhileTheBuyNeedsAsMuch) {
  struct Case {
    int money;
    bool offered;
  };
  // Vehicle 3 costs 500. Exactly 500 leads to the cash dialog and 501 to the offer, so the offer
  // compares with "greater than".
  for (Case c : {Case{500, false}, Case{501, true}}) {
    store->setInt("TotalEarning", c.money);
    openShowroom();
    showVehicle(3);
    EXPECT_TRUE(showroom->isLocked);
    EXPECT_TRUE(lockedImage->activeSelf());
    showroom->NextBtnFun();
    EXPECT_EQ(unlockDialog->activeSelf(), c.offered) << c.money;
    EXPECT_EQ(cashDialog->activeSelf(), !c.offered) << c.money;
    EXPECT_FALSE(overlay->activeSelf()) << "a locked vehicle never goes on";
    closeDialogs();
    // Switched off so that the next openShowroom() enables the script again.
    showroomScript->setActive(false);
  }
  // 501: yes buys it; the lock goes on the next frame and next confirms it.
  openShowroom();
  showroom->UnlockYesFun();
  EXPECT_EQ(store->getInt("TotalEarning"), 1);
  EXPECT_EQ(store->getInt("Vehicle3"), 1);
  // The purchase writes the amount before the sign; the refresh on the next frame writes it after.
  EXPECT_EQ(money->text, " 1 $");
  world.frames(1);
  EXPECT_EQ(money->text, " $ 1");
  EXPECT_FALSE(lockedImage->activeSelf());
  EXPECT_FALSE(showroom->isLocked);
  // The buy step alone accepts money equal to the price.
  store->setInt("TotalEarning", 600);
  // Vehicle 4 costs exactly 600, so the purchase goes through and leaves 0.
  showVehicle(4);
  showroom->unlockFunction();
  EXPECT_EQ(store->getInt("Vehicle4"), 1);
  EXPECT_EQ(store->getInt("TotalEarning"), 0);
}

TEST_F(Showroom, EachVehicleIsComparedWithItsOwnPrice) {
  // Lies between the price of vehicle 5, 800, and that of vehicle 6, 1200, so the offers must stop
  // after 5.
  store->setInt("TotalEarning", 1000);
  openShowroom();
  const struct {
    int vehicle;
    bool offered;
  } cases[] = {{2, true}, {3, true}, {4, true}, {5, true}, {6, false}, {7, false}, {8, false}};
  for (auto c : cases) {
    showVehicle(c.vehicle);
    showroom->NextBtnFun();
    EXPECT_EQ(unlockDialog->activeSelf(), c.offered) << "vehicle " << c.vehicle;
    closeDialogs();
  }
  showVehicle(6);
  // Skips the offer: the purchase checks the money itself and changes nothing when it falls short.
  showroom->unlockFunction();
  EXPECT_EQ(store->getInt("Vehicle6"), 0);
  EXPECT_EQ(store->getInt("TotalEarning"), 1000);
}

TEST_F(Showroom, ArrowsHideAtTheEndsAndADirectRightCallWraps) {
  openShowroom();
  showVehicle(8);
  EXPECT_FALSE(right->activeSelf());
  EXPECT_TRUE(left->activeSelf());
  EXPECT_TRUE(vehicles[7]->activeSelf());
  EXPECT_TRUE(stats[7]->activeSelf());
  // The label shows the list entry 7 * 1000, not the purchase price of 2000.
  EXPECT_EQ(priceLabel->text, "7000");
  // The right arrow is hidden at the last vehicle, so only a direct call reaches the wrap to index
  // 0.
  showroom->RightFun();
  EXPECT_EQ(showroom->activeObjectIdx, 0);
  EXPECT_TRUE(vehicles[0]->activeSelf());
  EXPECT_FALSE(vehicles[7]->activeSelf());
  EXPECT_FALSE(stats[7]->activeSelf());
  EXPECT_EQ(priceLabel->text, "0");
  showroom->LeftFun();
  EXPECT_EQ(showroom->activeObjectIdx, 7);
}

TEST_F(Showroom, ConfirmingStoresTheVehicleBeforeTheLevelSelectionOpens) {
  // Owned in advance, so the next button goes on to the levels and offers no purchase.
  store->setInt("Vehicle4", 1);
  vehicleCam->setActive(true);
  openShowroom();
  showVehicle(4);
  showroom->NextBtnFun();
  EXPECT_TRUE(overlay->activeSelf());
  // 1.9 and then 2.1 seconds enclose the two-second switch.
  world.seconds(1.9);
  EXPECT_FALSE(levelPanel->activeSelf());
  world.seconds(0.2);
  // "Vehicle" counts from 1 and "texture" from 0, so vehicle 4 is stored as 4 and 3.
  EXPECT_EQ(store->getInt("Vehicle"), 4);
  EXPECT_EQ(store->getInt("texture"), 3);
  EXPECT_TRUE(levelPanel->activeSelf());
  EXPECT_TRUE(levelScript->activeSelf());
  EXPECT_FALSE(showroomPanel->activeSelf());
  EXPECT_FALSE(showroomScript->activeSelf());
  EXPECT_TRUE(vehicleCam->activeSelf()) << "forward keeps the showroom camera";
}

TEST_F(Showroom, NextRightAfterOpeningOnALockedVehicleStillOffersTheBuy) {
  openShowroom();
  showVehicle(2);
  showroomScript->setActive(false);
  showroomScript->setActive(true);  // opening clears the lock until the next refresh
  showroom->NextBtnFun();
  // The store holds no money, so the 200 for vehicle 2 leads to the cash dialog. The lock flag
  // alone would have let the player go on.
  EXPECT_TRUE(cashDialog->activeSelf());
  EXPECT_FALSE(overlay->activeSelf());
}

TEST_F(Showroom, RewardPaysOnceWhileOpenHoweverOftenOpenedAndNothingWhileClosed) {
  auto* ads = ads::AdsFacade::instance;
  ASSERT_NE(ads, nullptr);
  // If each closing left a reward registration behind, the closed showroom would pay 400 and the
  // open one 500, where 0 and 100 are expected.
  for (int i = 0; i < 4; ++i) {
    openShowroom();
    showroomScript->setActive(false);
  }
  ads->simulateRewardedCompleted();
  EXPECT_EQ(store->getInt("TotalEarning"), 0) << "closed: nothing";
  openShowroom();
  ads->simulateRewardedCompleted();
  EXPECT_EQ(store->getInt("TotalEarning"), 100);
  world.frames(1);
  EXPECT_EQ(money->text, " $ 100");
  // The offer dialog shows the video; with none ready the facade says so and loads another.
  showroom->RewardedAdDiaglogue();
  EXPECT_TRUE(rewardOffer->activeSelf());
  showroom->showAd();
  EXPECT_FALSE(rewardOffer->activeSelf());
  EXPECT_TRUE(world.logged("Sorry! no Video is available Right Now Try again Later"));
}

TEST_F(Showroom, MoneySaturatesInsteadOfTurningNegative) {
  // The reward of 100 would pass INT_MAX by 50, and overflow of a signed int is undefined, so the
  // sum has to be capped before it is stored.
  store->setInt("TotalEarning", INT_MAX - 50);
  openShowroom();
  showroom->GiveReward();
  EXPECT_EQ(store->getInt("TotalEarning"), INT_MAX);
  world.frames(1);
  EXPECT_EQ(money->text, " $ " + std::to_string(INT_MAX));
}

TEST_F(Showroom, BackReturnsToTheMainMenuAndItsCamera) {
  openShowroom();
  // open() does not touch the cameras, so they are set here as the way in from the main menu
  // leaves them.
  vehicleCam->setActive(true);
  menuCam->setActive(false);
  showroom->BackButtonFun();
  // Just past the two-second switch.
  world.seconds(2.05);
  EXPECT_TRUE(menuPanel->activeSelf());
  EXPECT_TRUE(menuScript->activeSelf());
  EXPECT_TRUE(menuCam->activeSelf());
  EXPECT_FALSE(vehicleCam->activeSelf());
  EXPECT_FALSE(showroomPanel->activeSelf());
  EXPECT_FALSE(overlay->activeSelf());
  EXPECT_FLOAT_EQ(loadingbar->value, 0.0f);
}

}  // namespace
