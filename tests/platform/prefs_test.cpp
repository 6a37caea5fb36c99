#include "platform/prefs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/log.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {

struct PrefsFile : ::testing::Test {
  fs::path dir;
  void SetUp() override {
    dir = fs::temp_directory_path() /
          ("rudeza-prefs-" +
           std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    Log::clear();
  }
  void TearDown() override { fs::remove_all(dir); }
  std::string path() const { return (dir / "prefs.db").string(); }
};

TEST_F(PrefsFile, ValuesSurviveAReopenWithTheirTypes) {
  {
    auto s = PrefsStore::openSqlite(path());
    s->setInt("Bucks", 150);
    s->setFloat("Sound", 0.75f);
    s->setString("Name", "Ada");
    s->setInt("Gone", 1);
    s->deleteKey("Gone");
    // Durable when the call returns: another connection sees it while this one is open.
    EXPECT_EQ(PrefsStore::openSqlite(path())->getInt("Bucks"), 150);
  }
  auto s = PrefsStore::openSqlite(path());
  EXPECT_EQ(s->getInt("Bucks"), 150);
  EXPECT_FLOAT_EQ(s->getFloat("Sound"), 0.75f);
  EXPECT_EQ(s->getString("Name"), "Ada");
  EXPECT_FALSE(s->hasKey("Gone"));
  EXPECT_EQ(s->getInt("Missing", 7), 7);
  EXPECT_EQ(s->getInt("Sound", 3), 3) << "a value of another type reads as missing";
  EXPECT_TRUE(Log::lines().empty());
}

TEST_F(PrefsFile, ADamagedFileIsKeptAsideAndTheGameStartsFromDefaults) {
  {
    std::ofstream f(path(), std::ios::binary);
    f << "this is not a database, just some bytes that fill a page............................";
  }
  auto s = PrefsStore::openSqlite(path());
  EXPECT_FALSE(s->hasKey("Bucks"));
  EXPECT_TRUE(fs::exists(path() + ".damaged"));
  EXPECT_EQ(Log::lines().size(), 1u);
  EXPECT_TRUE(Log::contains(Log::Level::Error, "damaged"));
  s->setInt("Bucks", 5);
  auto again = PrefsStore::openSqlite(path());
  EXPECT_EQ(again->getInt("Bucks"), 5);
}

TEST_F(PrefsFile, AnUnwritableLocationIsReportedOnceAndPlayGoesOnFromMemory) {
  // A regular file where the folder should be: cannot be created, even as root.
  { std::ofstream(dir / "blocker") << "x"; }
  auto s = PrefsStore::openSqlite((dir / "blocker" / "prefs.db").string());
  s->setInt("Bucks", 10);
  s->setInt("Bucks", 20);
  EXPECT_EQ(s->getInt("Bucks"), 20);
  EXPECT_EQ(Log::lines().size(), 1u);
  EXPECT_TRUE(Log::contains(Log::Level::Error, "cannot be written"));
}

TEST(PrefsMemory, NotifiesEachChange) {
  auto s = PrefsStore::memory();
  std::vector<std::string> seen;
  s->onChange = [&](const std::string& k) { seen.push_back(k); };
  s->setInt("A", 1);
  s->deleteKey("A");
  s->deleteKey("A");
  EXPECT_EQ(seen, (std::vector<std::string>{"A", "A"}));
}

}  // namespace
