#pragma once
// When to ask for a checkpoint of a write-ahead log, from its size after each commit. A checkpoint
// that runs while commits go on cannot copy what they add meanwhile, so under steady writes the
// log stays over any fixed size until the writes pause; asking again only once the log has grown
// by a further step keeps checkpoints from running back to back and taking the disk from the
// writes they are meant to spare.

namespace tf {

class CheckpointSchedule {
 public:
  /// Asks every `pagesPerCheckpoint` pages (at least 1) of growth.
  explicit CheckpointSchedule(int pagesPerCheckpoint)
      : step_(pagesPerCheckpoint > 0 ? pagesPerCheckpoint : 1), askAt_(step_) {}

  /// Takes the log's size in pages after a commit; true when a checkpoint should be asked for.
  /// A log smaller than the last one has started again from its beginning. Not thread-safe.
  bool LogWritten(int pages) {
    if (pages < lastPages_) askAt_ = step_;
    lastPages_ = pages;
    if (pages < askAt_) return false;
    askAt_ = pages + step_;
    return true;
  }

 private:
  int step_;
  int askAt_;
  int lastPages_ = 0;
};

}  // namespace tf
