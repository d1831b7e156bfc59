// The encodings from which the key builders of the module's files assemble their key strings.
//
// Keys compare bytewise unsigned, a shorter key before a longer one with the same start, without
// case folding. Every encoding here therefore produces bytes whose order is the order the index
// wants: numbers as the 5-byte number key, dates and times big-endian, texts padded with blanks to
// a fixed width so that a following part always starts at the same position.
//
// The number key itself (NumberToKey, KeyToNumber) is part of the byte encoding in
// storage/coding.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "storage/coding.h"

namespace korvelant {

// Length of a date key and of a time key.
inline constexpr size_t kDateKeyLength = 4;
inline constexpr size_t kTimeKeyLength = 4;
// Width of a base-call key.
inline constexpr size_t kBaseCallKeyWidth = 14;
// The value from which a descending number is subtracted.
inline constexpr int32_t kDescendingBase = 99999999;

// Date key: the stored i32 day number, big-endian (4 bytes). Time key: the stored i32 time value
// (seconds since midnight), big-endian. The stored value is taken as it is; a "none" value of -1
// gives FF FF FF FF and so sorts after every real date or time.
std::string DateKey(int32_t day_number);
std::string TimeKey(int32_t seconds);

// `text` cut to `width` characters or padded with blanks on the right to `width`; no case change.
std::string FixedWidth(std::string_view text, size_t width);

// `text` padded with blanks on the left to `width` characters; a longer text is kept whole.
std::string BlankFilledLeft(std::string_view text, size_t width);

// NumberToKey(99999999 - value): larger values sort first. The subtraction wraps around in 32
// bits, so a value below 99999999 - 2^31 (which no sequence number reaches) still yields a key.
std::string DescendingNumberKey(int32_t value);

}  // namespace korvelant
