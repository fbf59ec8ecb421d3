#pragma once
// InAppReviewManager: the rating panel's behaviour. The player picks one to five stars (or, after
// 2 s, "No thanks"); every rating is reported to analytics, four or five stars go on to the
// store's own review sheet, and any press keeps the panel from coming back ("IsRating" = 1).
// It lives beside the panel, not on it, so that the store review outlives the panel closing.

#include <memory>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/sequence.h"
#include "platform/services/store_review.h"

namespace tf {
class GameObject;
class Image;
class Sprite;
}  // namespace tf

class InAppReviewManager : public tf::Behaviour {
 public:
  /// The star buttons' images, first star first.
  std::vector<tf::Ref<tf::Image>> AllStars;
  /// The look of a chosen star.
  const tf::Sprite* GoldStar = nullptr;
  /// Shown in place of the stars after a rating.
  tf::Ref<tf::GameObject> ThanksText;
  tf::Ref<tf::GameObject> _Panel;

 private:
  std::unique_ptr<tf::StoreReviewClient> _myReviewManager;
  tf::ReviewTicket _myPlayReviewInfo;

 public:
  /// The refusal button, revealed 2 s after this behaviour starts.
  tf::Ref<tf::GameObject> NoThanksBtn;

  /// Schedules ShowNoThanksBtn 2 s later.
  void Start() override;
  /// A star press; `a` is the star's 0-based index. Gilds stars 0..a, takes the refusal away,
  /// thanks the player and closes the panel 1.3 s later; from the fourth star on it asks for the
  /// store's review. Presses after the first rating, and an index outside AllStars (logged),
  /// are ignored. Main thread, as are all below.
  void StarsClick(int a);
  /// The refusal: stores "IsRating" = 1 and lets drags through again (the button's own wiring
  /// hides the panel).
  void Nothanks();
  /// Asks for the store's review at once, without stars, event or "IsRating".
  void CallRateUs();
  void ShowNoThanksBtn();

 private:
  tf::Sequence ThankYou(int a);
  tf::Sequence RequestReview();
  tf::Sequence LaunchReview();

  bool rated_ = false;
};
