/*
 * Runs adds and removes against a list of recent projects, newest first, where letter case does
 * not count in a match. The steps of a sequence share one list, so each starts from what the step
 * before left. Both the returned flag and the whole list are checked after every step.
 */
#include "core/RecentProjects.h"

#include <gtest/gtest.h>

namespace core {
namespace {

using List = std::vector<std::wstring>;

// A step that reports no change must also leave the list as it was, spelling included.
struct Step {
    bool add;  // otherwise remove
    std::wstring path;
    bool changed;
    List after;
};

struct Sequence {
    const char* name;
    List start;
    std::vector<Step> steps;
};

// The expected lists follow from one order: an add takes out the first match, then the fifth entry
// if five or more remain, then puts the path in front. With 1 to 6 stored, adding N drops 5 and
// keeps 6; adding 4 next takes out the old 4, then 6, and leaves five.
TEST(RecentProjects, SequencesOfAddsAndRemoves) {
    const Sequence sequences[] = {
        {"first add into an empty list", {}, {{true, L"A", true, {L"A"}}}},
        {"move up, then a new entry pushes the fifth out",
         {L"A", L"B", L"C", L"D", L"E"},
         {{true, L"C", true, {L"C", L"A", L"B", L"D", L"E"}},
          {true, L"F", true, {L"F", L"C", L"A", L"B", L"D"}}}},
        {"the first entry in other letter case keeps its spelling",
         {L"c:\\p\\one.vlpj", L"B"},
         {{true, L"C:\\P\\ONE.vlpj", false, {L"c:\\p\\one.vlpj", L"B"}}}},
        {"a lower entry in other letter case moves up with the new spelling",
         {L"A", L"c:\\p\\two.vlpj", L"B"},
         {{true, L"C:\\P\\Two.VLPJ", true, {L"C:\\P\\Two.VLPJ", L"A", L"B"}}}},
        {"letter case beyond ASCII",
         {L"x", L"C:\\\u00e4rger\\\u0434.vlpj"},
         {{true, L"C:\\\u00c4RGER\\\u0414.vlpj", true, {L"C:\\\u00c4RGER\\\u0414.vlpj", L"x"}}}},
        {"a longer stored list loses one entry per addition",
         {L"1", L"2", L"3", L"4", L"5", L"6"},
         {{true, L"N", true, {L"N", L"1", L"2", L"3", L"4", L"6"}},
          {true, L"4", true, {L"4", L"N", L"1", L"2", L"3"}}}},
        {"empty entries are entries like any other",
         {L"a", L"b", L"", L"c", L""},
         {{true, L"", true, {L"", L"a", L"b", L"c", L""}},
          {false, L"", true, {L"a", L"b", L"c", L""}}}},
        {"remove ignores letter case, takes the first match only, and misses quietly",
         {L"A", L"b", L"B"},
         {{false, L"B", true, {L"A", L"B"}},
          {false, L"zzz", false, {L"A", L"B"}},
          {false, L"a", true, {L"B"}},
          {false, L"b", true, {}},
          {false, L"b", false, {}}}},
    };
    for (const Sequence& sequence : sequences) {
        SCOPED_TRACE(sequence.name);
        List list = sequence.start;
        int n = 0;
        for (const Step& step : sequence.steps) {
            // Numbers the steps from 1, so a failure tells which one of the sequence broke.
            SCOPED_TRACE(++n);
            const bool changed =
                step.add ? AddRecentProject(list, step.path) : RemoveRecentProject(list, step.path);
            EXPECT_EQ(changed, step.changed);
            EXPECT_EQ(list, step.after);
        }
    }
}

}  // namespace
}  // namespace core
