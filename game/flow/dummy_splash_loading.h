#pragma once
// DummySplashLoading: a plain loading screen. Once the privacy policy is accepted it fills its
// image over `loadingDuration` seconds and then loads the scene at position 1 of the build.

#include "platform/engine/component.h"
#include "platform/engine/sequence.h"

namespace tf {
class Image;
}

class DummySplashLoading : public tf::Behaviour {
 public:
  tf::Ref<tf::Image> fillImage;
  /// Seconds to fill.
  float loadingDuration = 3;

  void OnEnable() override;
  void OnDisable() override;

 private:
  tf::Sequence Fill();
  int policyToken_ = 0;
};
