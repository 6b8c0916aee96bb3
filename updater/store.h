#pragma once
// What the updater keeps between runs: its automatic-check setting among the user's defaults,
// and the time of the last check in the program's state.

#include <cstdint>
#include <optional>

namespace tw::updates {

// The automatic-check setting; on unless the user switched it off.
bool automaticChecks();

// Stores the setting, leaving every other default as it is; a defaults file that cannot be read
// is the user's to mend and is never replaced.
void setAutomaticChecks(bool on);

// When the last check started, in seconds since 1970, if one ever did.
std::optional<std::int64_t> lastCheck();

void setLastCheck(std::int64_t when);

}  // namespace tw::updates
