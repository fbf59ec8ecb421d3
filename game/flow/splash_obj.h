#pragma once
// SplashObj: the splash scene. It registers the game's remote defaults, subscribes the level
// catalogue and the frame-rate rule to the remote fetch, waits for the privacy policy to be
// accepted, plays its 7.3 s logo and loading-bar sequence and loads "Gameplay".

#include "platform/engine/component.h"
#include "platform/engine/sequence.h"

namespace tf {
class Canvas;
class Image;
class Transform;
}  // namespace tf
class GetRemoteLevels;

class SplashObj : public tf::Behaviour {
 public:
  tf::Ref<tf::Canvas> loadingCanvas;
  tf::Ref<tf::Transform> logo;
  tf::Ref<tf::Transform> bar;
  tf::Ref<tf::Image> fillbar;
  /// True between a pick on the selection screen and the completion of that level.
  static inline bool FromSelection = false;
  tf::Ref<GetRemoteLevels> getRemote;

  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void OnDestroy() override;

  /// The rule run on every completed fetch: extend the interstitial time, then 60 fps when
  /// HighTargetFrameRate is on and the device has more than 3072 MB. Main thread.
  static void ApplyFrameRateRule();

 private:
  tf::Sequence SplashSequence();
  int fetchToken_ = 0;
  int policyToken_ = 0;
};
