#pragma once
// MilkOutBucket: the bucket of the three-teat level. Each teat's milk adds 0.35 to the bucket's
// fill; once every teat has been milked and the last fill has run, the level is won.

#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/object.h"

namespace tf {
class Image;
}

class MilkOutBucket : public tf::Behaviour {
 public:
  /// One entry per teat, set when that teat has been milked.
  std::vector<bool> isMilkOutFromAllThan;
  /// Target fill of the bucket image, 0..1 (three teats overshoot to 1.05, a full bucket).
  float scaleOfMilk = 0;
  /// The bucket's filled UI image.
  tf::Ref<tf::Image> milkScaleInBucket;

  /// One teat's milk reaches the bucket: fills it a step over 1 s; a bucket that is not active and
  /// enabled takes nothing. Main thread.
  void makeFillBucket();
  /// The completion hand-off. Main thread.
  void CallLevelComplete();

  /// Marks teat `index` milked; false when the bucket is not active and enabled, and false with an
  /// error line when the list has no such entry.
  bool MarkMilked(int index);

 private:
  bool AllMilked() const;
  bool handedOff_ = false;
};
