// The call's own prefix, which contests that count prefixes store as the QSO's multiplier prefix
// instead of the DXCC prefix of the prefix table.
#pragma once

#include <string>
#include <string_view>

namespace korvelant {

// The first character of the call, then the following characters up to and including the first
// run of digits, stopping at the first non-digit after a digit; at most 6 characters.
// DL1ABC gives DL1, 9A2X gives 9A2, DL10ABC gives DL10. A call without a digit after its first
// character gives its first 6 characters; an empty call an empty prefix.
std::string CallOwnPrefix(std::string_view call);

}  // namespace korvelant
