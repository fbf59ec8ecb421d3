/*
 * Checks the typed preference handles against the raw key-value store beneath them. Some tests
 * write through a handle and inspect the stored form with PlayerPrefs, while others plant raw
 * values and read them back through a handle. The fixture empties the store before and after a
 * test, so reads of absent keys can't be answered by leftovers.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "platform/storage/player_prefs.h"
#include "sdk/core/monetization_preferences.h"

namespace Monetization {
namespace {

class PreferencesTest : public ::testing::Test {
 protected:
  void SetUp() override { tf::PlayerPrefs::DeleteAll(); }
  void TearDown() override { tf::PlayerPrefs::DeleteAll(); }
};

TEST_F(PreferencesTest, FreshInstallReadsZeroes) {
  EXPECT_FALSE(MonetizationPreferences::PrivacyPolicy.Get());
  EXPECT_FALSE(MonetizationPreferences::HasUserConsent.Get());
  EXPECT_FALSE(MonetizationPreferences::PersonalizedAds.Get());
  EXPECT_FALSE(MonetizationPreferences::ConsentEuropeanArea.Get());
  EXPECT_EQ(MonetizationPreferences::SessionCount.Get(), 0);
}

TEST_F(PreferencesTest, EachTypeIsStoredInItsOwnForm) {
  Preferences<bool>("b").Set(true);
  // The fallback -9 differs from both stored forms, so a key that was never written can't pass for
  // true or false.
  EXPECT_EQ(tf::PlayerPrefs::GetInt("b", -9), 1);
  Preferences<bool>("b").Set(false);
  EXPECT_EQ(tf::PlayerPrefs::GetInt("b", -9), 0);

  Preferences<int>("i").Set(-42);
  EXPECT_EQ(tf::PlayerPrefs::GetInt("i"), -42);
  Preferences<float>("f").Set(0.15f);
  EXPECT_FLOAT_EQ(tf::PlayerPrefs::GetFloat("f"), 0.15f);
  Preferences<std::string>("s").Set("text");
  EXPECT_EQ(tf::PlayerPrefs::GetString("s"), "text");
  // This is 2^53 + 1, which a double can't hold: a detour through one would come back as
  // 9007199254740992.
  Preferences<std::int64_t>("l").Set(9007199254740993LL);
  EXPECT_EQ(tf::PlayerPrefs::GetString("l"), "9007199254740993");
  EXPECT_EQ(Preferences<std::int64_t>("l").Get(), 9007199254740993LL);

  struct Other {
    int x = 0;
  };
  Preferences<Other>("o").Set(Other{7});
  // A type without a stored form is dropped by Set, so Get gives a default Other with x 0, not the
  // 7 passed in.
  EXPECT_FALSE(tf::PlayerPrefs::HasKey("o"));
  EXPECT_EQ(Preferences<Other>("o").Get().x, 0);
}

TEST_F(PreferencesTest, BoolReadsTrueOnlyAboveZero) {
  struct Case {
    int stored;
    bool expected;
  };
  for (Case c : {Case{5, true}, Case{1, true}, Case{0, false}, Case{-1, false}}) {
    tf::PlayerPrefs::SetInt("TWPrefs_PrivacyPolicy", c.stored);
    EXPECT_EQ(MonetizationPreferences::PrivacyPolicy.Get(), c.expected) << "stored " << c.stored;
  }
  tf::PlayerPrefs::SetString("TWPrefs_PrivacyPolicy", "1");  // another type reads as absent
  EXPECT_FALSE(MonetizationPreferences::PrivacyPolicy.Get());
}

TEST_F(PreferencesTest, Int64ReadsZeroWhenAbsentOrUnparsable) {
  // The whole text must be a number in range: a valid prefix as in "12x" isn't enough, a leading
  // space is refused, and twenty nines exceed the 64-bit maximum of about 9.2e18.
  for (const char* text : {"", "12x", "x12", "99999999999999999999", " 5"}) {
    tf::PlayerPrefs::SetString("l", text);
    EXPECT_EQ(Preferences<std::int64_t>("l").Get(), 0) << '"' << text << '"';
  }
  tf::PlayerPrefs::SetString("l", "-3");
  EXPECT_EQ(Preferences<std::int64_t>("l").Get(), -3);
}

TEST_F(PreferencesTest, HandlesHoldNoCache) {
  Preferences<int> a("TWPrefs_SessionCount");
  a.Set(3);
  tf::PlayerPrefs::SetInt("TWPrefs_SessionCount", 4);
  EXPECT_EQ(a.Get(), 4);
  EXPECT_EQ(MonetizationPreferences::SessionCount.Get(), 4);
}

}  // namespace
}  // namespace Monetization
