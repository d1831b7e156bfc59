// The interface language of a first start: taken from the system locale when the suite has no
// settings yet, and from then on from the stored settings.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "base/clock.h"
#include "base/dialogs.h"
#include "base/language.h"
#include "module/contest_module.h"
#include "suite/settings_store.h"

namespace korvelant {
namespace {

TEST(LanguageOfLocale, GermanOnlyForTheLanguageDe) {
  const struct {
    const char* name;
    int language;
  } cases[] = {
      {"de_DE.UTF-8", kLanguageGerman}, {"de", kLanguageGerman},
      {"DE-at", kLanguageGerman},       {"de_CH@euro", kLanguageGerman},
      {"de.UTF-8", kLanguageGerman},    {"en_US.UTF-8", kLanguageEnglish},
      {"nl_DE", kLanguageEnglish},      {"dsb_DE", kLanguageEnglish},
      {"d", kLanguageEnglish},          {"C", kLanguageEnglish},
      {"", kLanguageEnglish},
  };
  for (const auto& c : cases) EXPECT_EQ(LanguageOfLocale(c.name), c.language) << c.name;
}

class FirstStartLanguageTest : public ::testing::Test {
 protected:
  FirstStartLanguageTest()
      : clock_(FixedClock::At(2026, 9, 1, 12)),
        clock_scope_(&clock_),
        dialogs_(true),
        dialog_scope_(&dialogs_),
        language_(kLanguageGerman) {}

  void SetUp() override {
    std::string tmpl = (std::filesystem::temp_directory_path() / "kvlang-XXXXXX").string();
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    dir_ = tmpl + "/";
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  // Starts the module with `locale` (none when empty) and returns the language it runs in; the
  // module is shut down again (which stores the settings).
  int StartWith(const std::string& locale) {
    ContestModule module(dir_);
    if (!locale.empty()) module.SetSystemLocale(locale);
    EXPECT_EQ(module.Start(), StartOutcome::kRunning);
    const int language = InterfaceLanguage();
    EXPECT_EQ(WorkingSettings().language, language);
    module.Shutdown();
    return language;
  }

  FixedClock clock_;
  ScopedClock clock_scope_;
  ScriptedDialogs dialogs_;
  ScopedDialogs dialog_scope_;
  ScopedInterfaceLanguage language_;
  std::string dir_;
};

TEST_F(FirstStartLanguageTest, AGermanLocaleGivesGermanAndTheChoiceIsStored) {
  EXPECT_EQ(StartWith("de_DE.UTF-8"), kLanguageGerman);
  // The prefix warning of the fresh folder is worded in the chosen language.
  ASSERT_FALSE(dialogs_.Texts().empty());
  EXPECT_NE(dialogs_.Texts().front().find("Achtung"), std::string::npos);
  // The settings exist now: their language wins over another locale.
  EXPECT_EQ(StartWith("en_US.UTF-8"), kLanguageGerman);
  EXPECT_EQ(StartWith(""), kLanguageGerman);
}

TEST_F(FirstStartLanguageTest, AnotherLocaleGivesEnglish) {
  EXPECT_EQ(StartWith("en_GB.UTF-8"), kLanguageEnglish);
  EXPECT_EQ(StartWith("de_DE.UTF-8"), kLanguageEnglish);
}

TEST_F(FirstStartLanguageTest, StoredSettingsKeepTheirLanguage) {
  // A suite that ran before in English, without the module.
  OwnStationSettings settings;
  {
    ContestModule module(dir_);
    ASSERT_EQ(module.Start(), StartOutcome::kRunning);
    ASSERT_TRUE(ReadOwnStationSettings(dir_, &settings).ok());
    settings.language = kLanguageEnglish;
    ASSERT_TRUE(WriteOwnStationSettings(dir_, settings).ok());
  }
  EXPECT_EQ(StartWith("de_AT.UTF-8"), kLanguageEnglish);
}

TEST_F(FirstStartLanguageTest, WithoutALocaleAFirstStartKeepsTheEmptyRecordsLanguage) {
  EXPECT_EQ(StartWith(""), kLanguageEnglish);
}

}  // namespace
}  // namespace korvelant
