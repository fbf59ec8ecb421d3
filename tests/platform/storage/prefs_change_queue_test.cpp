#include "platform/storage/prefs_change_queue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace tf {
namespace {

using Op = PrefsChange::Op;

TEST(PrefsChangeQueueTest, TheWriterTakesEverythingThatArrivedInOrderWithGroupsWhole) {
  PrefsChangeQueue queue;
  queue.Push({Op::kUpsert, 1, "a", 1});
  queue.PushGroup({{"x", 2}, {"y", 3}, {"z", 4}});
  queue.Push({Op::kErase, 1, "a", {}});
  queue.PushGroup({});  // nothing to write, and no group of none
  queue.Push({Op::kEraseAll, 1, {}, {}});

  std::vector<PrefsChange> batch;
  ASSERT_TRUE(queue.Take(batch));
  struct Expected {
    Op op;
    int groupSize;
    const char* key;
  };
  const Expected expected[] = {{Op::kUpsert, 1, "a"}, {Op::kUpsert, 3, "x"}, {Op::kUpsert, 0, "y"},
                               {Op::kUpsert, 0, "z"}, {Op::kErase, 1, "a"},  {Op::kEraseAll, 1, ""}};
  ASSERT_EQ(batch.size(), std::size(expected));
  for (size_t i = 0; i < batch.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(batch[i].op, expected[i].op);
    EXPECT_EQ(batch[i].groupSize, expected[i].groupSize);
    EXPECT_EQ(batch[i].key, expected[i].key);
  }
  EXPECT_EQ(std::get<int>(batch[3].value), 4);

  // What arrives later is the next batch; after a stop the writer still gets what is left.
  queue.Push({Op::kUpsert, 1, "late", 5});
  queue.Stop();
  ASSERT_TRUE(queue.Take(batch));
  ASSERT_EQ(batch.size(), 1u);
  EXPECT_EQ(batch[0].key, "late");
  EXPECT_FALSE(queue.Take(batch));
  EXPECT_TRUE(batch.empty());
}

// A saver's own change is in the batch the writer takes, so the saver is past its push when the
// writer marks the batch written: a wait that returned early would see the file without it.
TEST(PrefsChangeQueueTest, AWaitReturnsOnlyAfterTheWriterHasWrittenWhatCameBefore) {
  PrefsChangeQueue queue;
  std::atomic<bool> inFile{false};
  bool sawItInFile = false;
  std::thread saver([&] {
    queue.Push({Op::kUpsert, 1, "saved", 1});
    queue.WaitForWritten();
    sawItInFile = inFile.load();
  });
  std::vector<PrefsChange> batch;
  ASSERT_TRUE(queue.Take(batch));
  ASSERT_EQ(batch.size(), 1u);
  inFile = true;
  queue.Written();
  saver.join();
  EXPECT_TRUE(sawItInFile);

  // With everything written, a wait has nothing to wait for.
  queue.WaitForWritten();
}

}  // namespace
}  // namespace tf
