#pragma once
// The headers that stay unread for a reason no prerequisite, definition or other unit cures, each
// found by hand (the header's unit run with clang and g++ after windows.h, what its first error
// lacks looked for in the whole set, the driver kit's and Wine's headers): the summary lists them
// by that reason, each with what shows it, in place of their first error.

#include <string>
#include <vector>

#include "data_pipeline/generator/units/header_units.h"

struct UnreadHeader {
    const char* header;
    const char* reason;    // the kind the summary lists the header under
    const char* evidence;  // what shows it for this header
};

// The reviewed list.
const std::vector<UnreadHeader>& unreadHeaders();

// Each listed header that still does not parse takes its reason as the kind of its error.
void giveUnreadReasons(std::vector<UnitJob>& jobs, const std::vector<UnreadHeader>& unread = unreadHeaders());

// A header as the summary's list of unread ones names it: with its evidence where it is listed.
std::string unreadHeaderText(const UnitJob& job, const std::vector<UnreadHeader>& unread = unreadHeaders());

// The summary's line of the listed headers that parse now (their lines are to go); empty when none.
std::string unreadHeadersSummary(const std::vector<UnitJob>& jobs, const std::vector<UnreadHeader>& unread = unreadHeaders());
