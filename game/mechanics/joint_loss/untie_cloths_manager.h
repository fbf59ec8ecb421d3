#pragma once
// UntieClothsManager: takes the dropped cloths of a laundry line into the basket. Each cloth
// takes its look (sprite and colour by cloth number), flies to the basket and fills the next
// folded-cloth slot there; the third cloth in wins the level through finalCol.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/object.h"

namespace tf {
class AudioSource;
class GameObject;
class SpriteRenderer;
class Transform;
}  // namespace tf

class FinalCol;

class UntieClothsManager : public tf::Behaviour {
 public:
  /// Red, green and blue (0..1) of each cloth number.
  std::vector<float> clothColorsCode_1;
  std::vector<float> clothColorsCode_2;
  std::vector<float> clothColorsCode_3;
  /// The folded cloths in the basket, hidden until filled, in arrival order; entry n's sprite is
  /// also the look of cloth number n.
  std::vector<tf::Ref<tf::SpriteRenderer>> clothSprites;
  /// Where dropped cloths fly to.
  tf::Ref<tf::GameObject> basketPos;
  tf::Ref<tf::AudioSource> removeCurtainSound;
  /// Cloths in the basket so far.
  std::int32_t counter = 0;
  tf::Ref<FinalCol> finalCol;

  /// Plays the sound, gives `cloth` the look of `clothNumber` and moves it to the basket over
  /// 1 s, then hides it and fills the next slot. A number or slot beyond the lists logs one
  /// error naming the field and skips that look; the cloth still counts. Main thread.
  void dropCloth(tf::Transform& cloth, int clothNumber);
  /// What keeps `clothNumber` from a look of its own, naming the shortest list it indexes
  /// (as field "clothNumber" of a cloth whose "clothsManager" this is); "" when every list
  /// has the entry.
  std::string ClothNumberProblem(int clothNumber) const;

 private:
  void Arrived(tf::Transform& cloth, int clothNumber);
  /// Colour of `clothNumber`; false (and an error line) when a colour list has no such entry.
  bool ColorOf(int clothNumber, tf::Color& color) const;
  /// clothSprites[index] when present; nullptr and an error line otherwise.
  tf::SpriteRenderer* SlotAt(int index) const;
};
