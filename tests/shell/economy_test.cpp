#include "shell/economy.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/physics.h"
#include "platform/ui.h"
#include "shell/coin_model.h"
#include "shell/coins.h"
#include "tests/support/harness.h"

using namespace platform;
using testing_support::Harness;
using Zorvat::RudezaGame::CoinModel;
using Zorvat::RudezaGame::Coins;
using Zorvat::RudezaGame::Economy;

namespace {

class EconomyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    scenes.add("World", 0, [this] {
      Object::create("Economy").addComponent<Economy>();
      Object& display = Object::create("Coins");
      display.addComponent<Text>();
      display.addComponent<Coins>();
      if (withCoin) {
        Object& coin = Object::create("Coin");
        coin.addComponent<SphereCollider>().isTrigger = true;
        auto& model = coin.addComponent<CoinModel>();
        model.coinAmount = 25;
      }
    });
    h = std::make_unique<Harness>(&scenes);
    h->prefs().setInt("Bucks", 100);
  }
  void load() {
    h->app().loadSceneNow("World");
    h->runFrames(1);
  }
  Economy& wallet() { return *Economy::instance; }
  std::string shown() { return findObject("Coins")->getComponent<Text>()->text(); }

  // A car whose body carries two colliders on `layer`, parked away from the
  // coin; moving it onto the coin brings both into the trigger in one step.
  Object& car(int layer) {
    Object& body = Object::create("Car");
    body.transform().setPosition({0, 1, 20});
    auto& rb = body.addComponent<Rigidbody>();
    rb.isKinematic = true;
    rb.useGravity = false;
    for (const char* part : {"Chassis", "Cabin"}) {
      Object& o = Object::create(part, &body);
      o.setLayer(layer);
      o.addComponent<BoxCollider>();
    }
    return body;
  }

  SceneRegistry scenes;
  bool withCoin = false;
  std::unique_ptr<Harness> h;
};

TEST_F(EconomyTest, AddAndSubReturnTheStoredBalanceWithNoFloor) {
  load();
  EXPECT_EQ(wallet().AddCoins(0), 100);
  EXPECT_EQ(wallet().AddCoins(50), 150);
  EXPECT_EQ(wallet().SubCoins(200), -50);
  EXPECT_EQ(h->prefs().getInt("Bucks"), -50);
  EXPECT_EQ(wallet().GetCoins(), -50);
}

TEST_F(EconomyTest, AbsentWalletReadsZero) {
  h->prefs().deleteKey("Bucks");
  load();
  EXPECT_EQ(wallet().GetCoins(), 0);
  EXPECT_EQ(wallet().AddCoins(0), 0);
  EXPECT_TRUE(h->prefs().hasKey("Bucks"));
}

TEST_F(EconomyTest, DisplayFollowsTheWalletByTheNextFrame) {
  load();
  EXPECT_EQ(shown(), "100");
  wallet().SubCoins(150);
  h->runFrames(1);
  EXPECT_EQ(shown(), "-50");
}

TEST_F(EconomyTest, CoinPaysOnceForTheWholeCar) {
  withCoin = true;
  load();
  Object& body = car(13);
  h->runFrames(1);
  body.transform().setPosition({0, 0, 0});
  h->runFrames(3);
  EXPECT_EQ(wallet().GetCoins(), 125);
  EXPECT_EQ(findObject("Coin"), nullptr);

  // The physics may already drop the second part's contact once the coin is
  // going; a coin must not count on it: two contacts in one step pay once.
  Object& second = Object::create("Coin");
  second.addComponent<SphereCollider>().isTrigger = true;
  auto& coin = second.addComponent<CoinModel>();
  coin.coinAmount = 25;
  Collider& chassis = *body.findDescendant("Chassis")->getComponent<BoxCollider>();
  Collider& cabin = *body.findDescendant("Cabin")->getComponent<BoxCollider>();
  coin.onTriggerEnter(chassis);
  coin.onTriggerEnter(cabin);
  h->runFrames(1);
  EXPECT_EQ(wallet().GetCoins(), 150);
}

TEST_F(EconomyTest, CoinPaysOnlyThePlayersVehicleLayers) {
  struct Case {
    int layer;
    bool pays;
  };
  for (const Case c : {Case{13, true}, Case{29, true}, Case{0, false}, Case{12, false},
                       Case{14, false}, Case{28, false}}) {
    SCOPED_TRACE(c.layer);
    withCoin = true;
    load();
    Object& body = car(c.layer);
    h->runFrames(1);
    body.transform().setPosition({0, 0, 0});
    h->runFrames(3);
    EXPECT_EQ(wallet().GetCoins(), c.pays ? 125 : 100);
    EXPECT_EQ(findObject("Coin") != nullptr, !c.pays);
    h->prefs().setInt("Bucks", 100);
  }
}

TEST_F(EconomyTest, CoinSpinsAFixedStepPerFrame) {
  withCoin = true;
  load();
  Object& coin = *findObject("Coin");
  const Quat before = coin.transform().rotation();
  h->runFrames(90, 1.0f / 30);  // three times as long per frame: same step
  EXPECT_NEAR(angle(before, coin.transform().rotation()), 90, 0.1);
}

}  // namespace
