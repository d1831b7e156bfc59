// Where the window tests start: the contest module started on a fresh data folder, at a fixed
// clock, with scripted dialogs and the German interface.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "base/clock.h"
#include "base/dialogs.h"
#include "base/language.h"
#include "module/contest_module.h"

namespace korvelant {

class ModuleWindowTest : public ::testing::Test {
 protected:
  explicit ModuleWindowTest(FixedClock clock = FixedClock::At(2026, 9, 1, 12))
      : clock_(clock),
        clock_scope_(&clock_),
        dialogs_(true),
        dialog_scope_(&dialogs_),
        language_(kLanguageGerman) {}

  void SetUp() override {
    std::string tmpl = (std::filesystem::temp_directory_path() / "kvwin-XXXXXX").string();
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    dir_ = tmpl + "/";
    module_ = std::make_unique<ContestModule>(dir_);
    ASSERT_EQ(module_->Start(), StartOutcome::kRunning);
    // A fresh suite record takes the language of the test machine's locale; the tests read the
    // German texts.
    SetInterfaceLanguage(kLanguageGerman);
  }
  void TearDown() override {
    module_.reset();
    std::filesystem::remove_all(dir_);
  }

  FixedClock clock_;
  ScopedClock clock_scope_;
  ScriptedDialogs dialogs_;
  ScopedDialogs dialog_scope_;
  ScopedInterfaceLanguage language_;
  std::string dir_;
  std::unique_ptr<ContestModule> module_;
};

}  // namespace korvelant
