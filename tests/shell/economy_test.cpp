/*
 * Checks the coin wallet, the text that shows its balance and the coins that pay into it. The
 * World scene holds wallet and display, plus a coin if withCoin is set before load. Tests write a
 * balance straight into the stored "Bucks" value, change it through the wallet or a contact, and
 * read the result back. The pickup tests park a car away from the coin, run a frame and then move
 * it over, so that the contact begins while the test is watching.
 */
#include "shell/economy.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <memory>
#include <vector>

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
    // The builder runs at each load and not here, so it sees the value withCoin has at that
    // moment.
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
    // Kinematic and without gravity, the body stays where setPosition puts it, and the test alone
    // decides when it meets the coin.
    rb.isKinematic = true;
    rb.useGravity = false;
    for (const char* part : {"Chassis", "Cabin"}) {
      Object& o = Object::create(part, &body);
      // The layer goes on the two parts while the body keeps its own, so the layer cases turn on
      // the collider that touches the coin.
      o.setLayer(layer);
      o.addComponent<BoxCollider>();
    }
    return body;
  }

  // Declared before h because the harness holds a pointer to it and must be destroyed first.
  SceneRegistry scenes;
  bool withCoin = false;
  std::unique_ptr<Harness> h;
};

TEST_F(EconomyTest, TheWalletSaturatesAndRefusesACharge) {
  struct Case {
    const char* name;
    int balance;
    std::function<int(Economy&)> op;
    int after;
  };
  // Near the limit, INT_MAX - 10 plus 1000 would overflow, so the sum stops at INT_MAX. A charge
  // is all or nothing: 200 from 100 leaves 100, not 0.
  const std::vector<Case> cases = {
      {"add 0 rewrites the same", 100, [](Economy& w) { return w.AddCoins(0); }, 100},
      {"add", 100, [](Economy& w) { return w.AddCoins(50); }, 150},
      {"a reward at the limit stops there", INT_MAX - 10,
       [](Economy& w) { return w.AddCoins(1000); }, INT_MAX},
      {"charge", 100, [](Economy& w) { return w.SubCoins(40); }, 60},
      {"charge all", 100, [](Economy& w) { return w.SubCoins(100); }, 0},
      {"a charge above the balance is refused", 100, [](Economy& w) { return w.SubCoins(200); },
       100},
      {"the largest charge on an empty wallet is refused", 0,
       [](Economy& w) { return w.SubCoins(INT_MAX); }, 0},
  };
  load();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Written after the scene has loaded, so the wallet has to work from the stored value and not
    // from a copy taken at start.
    h->prefs().setInt("Bucks", c.balance);
    EXPECT_EQ(c.op(wallet()), c.after);
    EXPECT_EQ(h->prefs().getInt("Bucks"), c.after);
  }
}

TEST_F(EconomyTest, AbsentWalletReadsZero) {
  h->prefs().deleteKey("Bucks");
  load();
  EXPECT_EQ(wallet().GetCoins(), 0);
  EXPECT_EQ(wallet().AddCoins(0), 0);
  // Adding 0 still writes, which turns the absent key into a stored 0.
  EXPECT_TRUE(h->prefs().hasKey("Bucks"));
}

TEST_F(EconomyTest, DisplayFollowsTheWalletByTheNextFrame) {
  load();
  EXPECT_EQ(shown(), "100");
  wallet().SubCoins(60);
  h->runFrames(1);
  EXPECT_EQ(shown(), "40");
}

TEST_F(EconomyTest, CoinPaysOnceForTheWholeCar) {
  withCoin = true;
  load();
  Object& body = car(13);
  h->runFrames(1);
  body.transform().setPosition({0, 0, 0});
  h->runFrames(3);
  // One payment of 25 on top of 100; paying for both colliders would give 150.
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
  // Both calls come before the next frame, so the coin itself has to remember that it has paid:
  // 125 becomes 150, not 175.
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
  // 13 and 29 pay; 12, 14 and 28 are their neighbours, which would catch a range or an off-by-one
  // mask.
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
    // The store outlasts the scene reload; after layer 13 pays, the next pass would otherwise
    // begin at 125.
    h->prefs().setInt("Bucks", 100);
  }
}

TEST_F(EconomyTest, CoinSpinsAFixedStepPerFrame) {
  withCoin = true;
  load();
  Object& coin = *findObject("Coin");
  const Quat before = coin.transform().rotation();
  h->runFrames(90, 1.0f / 30);  // three times as long per frame: same step
  // 90 frames turn the coin by 90 degrees, which is 1 degree per frame whatever the frame length.
  EXPECT_NEAR(angle(before, coin.transform().rotation()), 90, 0.1);
}

}  // namespace
