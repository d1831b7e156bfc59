// The retry decision: whether a failed engine call of a file object is made again.
//
// Only errors of class 2 ("retry may help": locked records and files, a path that is not there)
// are repeated. 9900 (path not found) asks the user at once (prompt type 8). Other class-2 errors
// are repeated silently up to 32 times with a random delay that shrinks as the attempts grow
// (the first waits up to about 100 ms, the last up to about 3 ms), then the user is asked
// (prompt type 1); Yes starts counting again, No gives up.
//
// The question is a modal box: while it is open, window events may run further storage
// operations. A retry decision that is needed while a question is open fails with 0x7058
// instead of asking a second question.
#pragma once

#include <chrono>
#include <functional>
#include <string>

namespace korvelant {

inline constexpr int kSilentRetries = 32;

class RetryDecision {
 public:
  enum class Verdict { kStop, kRetry, kReentered };

  explicit RetryDecision(std::string alias) : alias_(std::move(alias)) {}

  // Called after an engine call failed with `error` (0 = success stops). kRetry: make the call
  // again; kStop: give up with `error`; kReentered: give up with 0x7058.
  Verdict After(int error);

  int attempts() const { return attempts_; }

 private:
  std::string alias_;
  int attempts_ = 0;
};

// The wait between silent attempts; tests install one that does not sleep. nullptr restores
// the real sleep.
using RetrySleep = std::function<void(std::chrono::milliseconds)>;
void SetRetrySleep(RetrySleep sleep);

// Longest delay before silent attempt `attempt` (1..32), in milliseconds.
int MaxRetryDelayMs(int attempt);

}  // namespace korvelant
