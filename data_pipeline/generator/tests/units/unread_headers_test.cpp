#include <gtest/gtest.h>

#include <set>

#include "data_pipeline/generator/units/unread_headers.h"

namespace {

UnitJob jobOf(const std::string& header, bool clean, const std::string& error, const std::string& readThrough = "")
{
    UnitJob job;
    job.header = header;
    job.clean = clean;
    job.error = error;
    job.readThrough = readThrough;
    return job;
}

// A listed header that still fails is listed under its reason with its evidence; one that parses
// now, or is read through another header, keeps its state and is named as a line to go; an
// unlisted one keeps its first error.
TEST(UnreadHeaders, AListedHeaderThatStillFailsGivesItsReasonAndOneThatParsesIsNamedAsStale)
{
    const std::vector<UnreadHeader> unread = {
        {"twice.h", "a name defined twice", "FOO at lines 3 and 9"},
        {"cured.h", "a name defined twice", "BAR at lines 1 and 2"},
        {"through.h", "obsolete", "read by host.h only for an older Windows"},
    };
    std::vector<UnitJob> jobs = {jobOf("twice.h", false, "redefinition of '...'"), jobOf("cured.h", true, ""),
                                 jobOf("through.h", false, "#error", "host.h"), jobOf("other.h", false, "unknown type name '...'")};
    giveUnreadReasons(jobs, unread);
    EXPECT_EQ(jobs[0].error, "a name defined twice");
    EXPECT_EQ(unreadHeaderText(jobs[0], unread), "twice.h (FOO at lines 3 and 9)");
    EXPECT_EQ(jobs[1].error, "");
    EXPECT_EQ(jobs[2].error, "#error");
    EXPECT_EQ(jobs[3].error, "unknown type name '...'");
    EXPECT_EQ(unreadHeaderText(jobs[3], unread), "other.h");
    EXPECT_EQ(unreadHeadersSummary(jobs, unread),
              "Listed as unread but read now (their lines in units/unread_headers go): cured.h through.h\n");
    jobs.erase(jobs.begin() + 1, jobs.begin() + 3);
    EXPECT_EQ(unreadHeadersSummary(jobs, unread), "");
}

// Every line of the reviewed list names a header once, with a reason and its evidence.
TEST(UnreadHeaders, TheReviewedListNamesEachHeaderOnceWithReasonAndEvidence)
{
    std::set<std::string> seen;
    for (const UnreadHeader& unread : unreadHeaders()) {
        EXPECT_TRUE(seen.insert(unread.header).second) << unread.header;
        EXPECT_NE(std::string(unread.reason), "") << unread.header;
        EXPECT_NE(std::string(unread.evidence), "") << unread.header;
    }
}

}  // namespace
