#pragma once
// What the updater keeps between runs: its automatic-check setting among the user's defaults,
// and in the program's state the time of the last check, the starts so far and the version the
// user chose to skip.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "updater/version.h"

namespace tw::updates {

// The automatic-check setting as the user chose it, none before they did. A defaults file that
// cannot be read at all counts as a choice of off: no check the user may have declined is made,
// and no question is asked whose answer could not be kept.
std::optional<bool> automaticChecks();

// Stores the setting, leaving every other default as it is (a line that could not be read stays,
// as a comment); a defaults file that cannot be read at all is the user's to mend and is never
// replaced.
void setAutomaticChecks(bool on);

// The channels the user chose beside the default one ("UpdateChannels", a list such as "beta;").
std::vector<std::string> channels();

// This install's phased-rollout group, 0 to 6, drawn once at random and kept.
int rolloutGroup();

// When the last check started, in seconds since 1970, if one ever did.
std::optional<std::int64_t> lastCheck();
void setLastCheck(std::int64_t when);

// Counts this start of the program and answers how many there have been, this one included.
std::int64_t countStart();

// The release the user chose to skip, as the feed wrote it, if any.
std::optional<Release> skipped();
void setSkipped(const Release& release);

}  // namespace tw::updates
