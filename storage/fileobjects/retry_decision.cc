/*
 * Decides after each failed engine call whether to repeat it: errors outside class 2 stop, a
 * missing path asks the user at once, and other class-2 errors wait a random time and retry until
 * the silent attempts run out. The shared question_open flag, set around each prompt, turns a
 * nested decision into kReentered.
 */
#include "storage/fileobjects/retry_decision.h"

#include <random>
#include <thread>

#include "storage/fileobjects/error_report.h"
#include "storage/fileobjects/file_status.h"

namespace korvelant {
namespace {

RetrySleep& Sleep() {
  static RetrySleep sleep;
  return sleep;
}

// True while a retry question is on the screen.
bool question_open = false;

std::minstd_rand& Random() {
  static std::minstd_rand random{std::random_device{}()};
  return random;
}

bool Ask(const std::string& alias, int prompt_type) {
  question_open = true;
  bool yes = AskRetry(alias, prompt_type);
  question_open = false;
  return yes;
}

}  // namespace

void SetRetrySleep(RetrySleep sleep) {
  Sleep() = std::move(sleep);
}

int MaxRetryDelayMs(int attempt) {
  // Clamped to 1..32, so attempt 1 allows (32+1-1)*3 = 96 ms and attempt 32 allows 3 ms.
  if (attempt < 1) attempt = 1;
  if (attempt > kSilentRetries) attempt = kSilentRetries;
  return (kSilentRetries + 1 - attempt) * 3;
}

RetryDecision::Verdict RetryDecision::After(int error) {
  if (error == 0 || ErrorClassOf(error) != 2) return Verdict::kStop;
  if (question_open) return Verdict::kReentered;
  if (error == kErrPathNotFound) {
    // A missing path does not come back by waiting: the user has to do something.
    return Ask(alias_, kPromptPathNotFound) ? Verdict::kRetry : Verdict::kStop;
  }
  ++attempts_;
  if (attempts_ > kSilentRetries) {
    if (!Ask(alias_, kPromptLocked)) return Verdict::kStop;
    // Yes resets the count, so another 32 silent attempts follow before the next question.
    attempts_ = 0;
    return Verdict::kRetry;
  }
  std::uniform_int_distribution<int> pick(0, MaxRetryDelayMs(attempts_));
  std::chrono::milliseconds delay{pick(Random())};
  // An empty function, as after SetRetrySleep(nullptr), falls back to the real sleep.
  if (Sleep()) {
    Sleep()(delay);
  } else {
    std::this_thread::sleep_for(delay);
  }
  return Verdict::kRetry;
}

}  // namespace korvelant
