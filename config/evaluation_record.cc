/*
 * Zeroes the stored bytes from kStatisticsBegin up to, not including, kStatisticsEnd.
 */
#include "config/evaluation_record.h"

#include <algorithm>

namespace korvelant {

void EvaluationRecord::ClearStatistics() {
  std::fill(bytes_.begin() + evaluation::kStatisticsBegin,
            bytes_.begin() + evaluation::kStatisticsEnd, 0);
}

}  // namespace korvelant
