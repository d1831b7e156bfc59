// The retry decision: which errors are repeated, how often silently, when the user is asked.
#include "storage/fileobjects/retry_decision.h"

#include <gtest/gtest.h>

#include <vector>

#include "base/dialogs.h"
#include "base/language.h"
#include "storage/fileobjects/file_status.h"

namespace korvelant {
namespace {

using Verdict = RetryDecision::Verdict;

class RetryDecisionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetRetrySleep([this](std::chrono::milliseconds d) { delays_.push_back(d.count()); });
  }
  // Restores the real sleep, so no later code records into this fixture's vector after it is
  // destroyed.
  void TearDown() override { SetRetrySleep(nullptr); }

  std::vector<int64_t> delays_;
  ScriptedDialogs dialogs_{false};
  ScopedDialogs scope_{&dialogs_};
  ScopedInterfaceLanguage english_{kLanguageEnglish};
};

TEST_F(RetryDecisionTest, OnlyClassTwoErrorsAreRepeated) {
  // Each of these codes, 0 included, stops at once with no sleep and no question; each code gets a
  // fresh decision.
  for (int error : {0, 10200, 9903, 10070, 10140, 0x7011}) {
    RetryDecision retry("KVKK");
    EXPECT_EQ(retry.After(error), Verdict::kStop) << error;
  }
  EXPECT_TRUE(delays_.empty());
  EXPECT_TRUE(dialogs_.shown().empty());
}

TEST_F(RetryDecisionTest, ThirtyTwoSilentAttemptsThenQuestion) {
  RetryDecision retry("KVKK");
  // kSilentRetries (32) retries with no question, each with a recorded delay between 0 and
  // MaxRetryDelayMs for its attempt number counted from 1.
  for (int i = 0; i < kSilentRetries; ++i) ASSERT_EQ(retry.After(10065), Verdict::kRetry) << i;
  EXPECT_TRUE(dialogs_.shown().empty());
  ASSERT_EQ(delays_.size(), 32u);
  for (size_t i = 0; i < delays_.size(); ++i) {
    EXPECT_GE(delays_[i], 0);
    EXPECT_LE(delays_[i], MaxRetryDelayMs(static_cast<int>(i) + 1));
  }
  // Yes: the count starts again, 32 further silent attempts before the next question.
  dialogs_.QueueAnswer(true);
  EXPECT_EQ(retry.After(10065), Verdict::kRetry);
  ASSERT_EQ(dialogs_.shown().size(), 1u);
  // The text has two spaces after the alias and a space before and after the question mark.
  EXPECT_EQ(dialogs_.shown()[0].text, "KVKK:  Record or file locked. Retry ? ");
  for (int i = 0; i < kSilentRetries; ++i) ASSERT_EQ(retry.After(10065), Verdict::kRetry);
  EXPECT_EQ(dialogs_.shown().size(), 1u);
  // No: give up.
  EXPECT_EQ(retry.After(10065), Verdict::kStop);
  EXPECT_EQ(dialogs_.shown().size(), 2u);
}

TEST_F(RetryDecisionTest, DelayShrinksAsAttemptsGrow) {
  // The cap falls strictly with each attempt up to 32, yet stays above zero at the last one.
  for (int a = 2; a <= kSilentRetries; ++a) EXPECT_LT(MaxRetryDelayMs(a), MaxRetryDelayMs(a - 1));
  EXPECT_GT(MaxRetryDelayMs(kSilentRetries), 0);
}

TEST_F(RetryDecisionTest, PathNotFoundAsksAtOnce) {
  RetryDecision retry("KVLK0007");
  dialogs_.QueueAnswer(true);
  // kErrPathNotFound skips the silent phase: the first call asks and the queued yes retries; the
  // second asks again and the default no stops it. No delay is recorded.
  EXPECT_EQ(retry.After(kErrPathNotFound), Verdict::kRetry);
  EXPECT_EQ(retry.After(kErrPathNotFound), Verdict::kStop);
  ASSERT_EQ(dialogs_.shown().size(), 2u);
  EXPECT_EQ(dialogs_.shown()[0].text, "KVLK0007:  undefined Error. Retry ? ");
  EXPECT_TRUE(delays_.empty());
}

// A dialogue that runs another storage operation while its question is open, as a window event
// could.
class ReenteringDialogs : public Dialogs {
 public:
  void ShowInfo(std::string_view) override {}
  bool AskYesNo(std::string_view, std::string_view) override {
    RetryDecision inner("KVKZ");
    inner_verdict = inner.After(kErrPathNotFound);
    return false;
  }
  Verdict inner_verdict = Verdict::kRetry;
};

TEST_F(RetryDecisionTest, DecisionInsideOpenQuestionIsRefused) {
  ReenteringDialogs dialogs;
  ScopedDialogs scope(&dialogs);
  RetryDecision retry("KVKK");
  // The outer decision stops because the dialog answered no; the inner one, made while the
  // question was open, gets kReentered.
  EXPECT_EQ(retry.After(kErrPathNotFound), Verdict::kStop);
  EXPECT_EQ(dialogs.inner_verdict, Verdict::kReentered);
  // After the question is closed, decisions work again.
  RetryDecision later("KVKK");
  EXPECT_EQ(later.After(10065), Verdict::kRetry);
}

}  // namespace
}  // namespace korvelant
