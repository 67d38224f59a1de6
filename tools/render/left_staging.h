// The staging folders that runs killed outright (SIGKILL, a crash, a power
// cut) leave beside their targets.
#pragma once

#include <string>

// The file a run makes in each of its staging folders before it places the
// first file there. A folder without it holds only new files that never
// replaced anything.
extern const char kPlacingMark[];

// Looks in `parent` for the staging folders of runs that are gone. Those
// that certainly hold nothing but files never placed are removed; returns
// a sentence saying so and naming the others and what they hold, or empty.
std::string TidyLeftStaging(const std::string& parent);
