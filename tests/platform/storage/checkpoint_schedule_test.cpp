#include "platform/storage/checkpoint_schedule.h"

#include <gtest/gtest.h>

#include <vector>

namespace tf {
namespace {

struct ScheduleCase {
  const char* name;
  std::vector<int> logSizes;  // pages after each commit
  std::vector<bool> asks;
};

TEST(CheckpointScheduleTest, AsksOncePerStepOfGrowthAndAfreshWhenTheLogStartsAgain) {
  const ScheduleCase cases[] = {
      {"below the step", {1, 50, 99}, {false, false, false}},
      {"at the step, then not again until a further step", {99, 100, 101, 150, 199, 200}, {false, true, false, false, false, true}},
      // A checkpoint running while commits go on leaves the log over the step: that alone must
      // not ask again at every commit.
      {"stuck over the step", {120, 121, 122, 123}, {true, false, false, false}},
      {"a commit that jumps several steps asks once", {350, 360, 449, 450}, {true, false, false, true}},
      {"the log started again", {100, 150, 3, 99, 100}, {true, false, false, false, true}},
  };
  for (const ScheduleCase& c : cases) {
    SCOPED_TRACE(c.name);
    CheckpointSchedule schedule(100);
    std::vector<bool> asks;
    for (int pages : c.logSizes) asks.push_back(schedule.LogWritten(pages));
    EXPECT_EQ(asks, c.asks);
  }
}

}  // namespace
}  // namespace tf
