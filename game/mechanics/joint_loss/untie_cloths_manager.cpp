/*
 * Dresses a dropped cloth, tweens it to the basket and, on landing, swaps it for a slot renderer
 * there. Control runs from dropCloth through the tween's completion to Arrived, so a cloth still
 * in flight is not yet in counter. Two indexes are in play: clothNumber picks a look, while
 * counter picks the slot to fill, in landing order. SlotAt and ColorOf do the bounds checks for
 * both steps and log what they miss, and the caller then carries on without that part.
 */
#include "game/mechanics/joint_loss/untie_cloths_manager.h"

#include <string>

#include "game/mechanics/goal_zones/final_col.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/debug.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/engine/type_registry.h"
#include "platform/render/sprite_renderer.h"
#include "platform/tween/tween.h"

namespace {
constexpr float FlySeconds = 1;
constexpr int ClothsToWin = 3;
}  // namespace

TF_REGISTER(UntieClothsManager) {
  type.Base<tf::Behaviour>()
      .Field("clothColorsCode_1", &UntieClothsManager::clothColorsCode_1)
      .Field("clothColorsCode_2", &UntieClothsManager::clothColorsCode_2)
      .Field("clothColorsCode_3", &UntieClothsManager::clothColorsCode_3)
      .Field("clothSprites", &UntieClothsManager::clothSprites)
      .Field("basketPos", &UntieClothsManager::basketPos)
      .Field("removeCurtainSound", &UntieClothsManager::removeCurtainSound)
      .Field("counter", &UntieClothsManager::counter)
      .Field("finalCol", &UntieClothsManager::finalCol)
      .Check([](const UntieClothsManager& manager) {
        // Every cloth that wins the level fills a slot of its own.
        if (manager.clothSprites.size() >= static_cast<size_t>(ClothsToWin)) return std::string();
        return "expected at least " + std::to_string(ClothsToWin) + " entries in \"clothSprites\", found " +
               std::to_string(manager.clothSprites.size());
      });
}

void UntieClothsManager::dropCloth(tf::Transform& cloth, int clothNumber) {
  if (removeCurtainSound) removeCurtainSound->Play();
  if (auto* look = cloth.GetComponent<tf::SpriteRenderer>()) {
    if (tf::SpriteRenderer* model = SlotAt(clothNumber)) look->sprite = model->sprite;
    tf::Color color;
    if (ColorOf(clothNumber, color)) look->color = color;
  }
  // Without a basketPos the cloth tweens to where it already is, so Arrived still runs after
  // FlySeconds and the cloth is still counted.
  tf::Vector3 basket = basketPos ? basketPos->transform().position() : cloth.position();
  // The callback runs a second later, when either object may be gone, so both Refs are tested
  // there; a cloth lost in flight is not counted.
  tf::Ref<UntieClothsManager> self = this;
  tf::Ref<tf::Transform> flying = &cloth;
  tf::Tweens::Move(cloth, basket, FlySeconds).OnComplete([self, flying, clothNumber] {
    if (self && flying) self->Arrived(*flying, clothNumber);
  });
}

void UntieClothsManager::Arrived(tf::Transform& cloth, int clothNumber) {
  cloth.gameObject().SetActive(false);
  // counter is read here before it is raised below, so the first cloth to land fills slot 0 and
  // the third fills slot 2.
  if (tf::SpriteRenderer* slot = SlotAt(counter)) {
    tf::Color color;
    if (ColorOf(clothNumber, color)) slot->color = color;
    slot->gameObject().SetActive(true);
  }
  // Raised even when the slot was missing, so a bad entry cannot hold back the win: landings bring
  // it to 1, 2 and 3, and the third calls finalCol.
  if (++counter >= ClothsToWin && finalCol) finalCol->CallLevelComplete();
}

std::string UntieClothsManager::ClothNumberProblem(int clothNumber) const {
  const struct {
    const char* field;
    size_t size;
  } lists[] = {{"clothSprites", clothSprites.size()},
               {"clothColorsCode_1", clothColorsCode_1.size()},
               {"clothColorsCode_2", clothColorsCode_2.size()},
               {"clothColorsCode_3", clothColorsCode_3.size()}};
  // Only a strictly smaller size replaces the current pick, so a tie keeps the earlier list. Sizes
  // 5, 4, 4, 5 name clothColorsCode_1 and give the range 0 to 3.
  const auto* shortest = &lists[0];
  for (const auto& list : lists)
    if (list.size < shortest->size) shortest = &list;
  if (clothNumber >= 0 && static_cast<size_t>(clothNumber) < shortest->size) return "";
  // The cast to a signed type comes before the subtraction, so an empty list gives -1 and does not
  // wrap to a huge unsigned number.
  return "expected \"clothNumber\" from 0 to " + std::to_string(static_cast<long long>(shortest->size) - 1) +
         ", the entries in \"" + shortest->field + "\" of \"clothsManager\", found " + std::to_string(clothNumber);
}

bool UntieClothsManager::ColorOf(int clothNumber, tf::Color& color) const {
  const std::vector<float>* channels[] = {&clothColorsCode_1, &clothColorsCode_2, &clothColorsCode_3};
  // All three lists are checked before the colour is written, so on false `color` is untouched and
  // the error names the first list that falls short.
  for (int i = 0; i < 3; ++i) {
    if (clothNumber < 0 || clothNumber >= static_cast<int>(channels[i]->size())) {
      tf::Debug::LogError(gameObject().name() + ": UntieClothsManager.clothColorsCode_" + std::to_string(i + 1) +
                          " has no entry " + std::to_string(clothNumber));
      return false;
    }
  }
  color = {clothColorsCode_1[clothNumber], clothColorsCode_2[clothNumber], clothColorsCode_3[clothNumber], 1};
  return true;
}

tf::SpriteRenderer* UntieClothsManager::SlotAt(int index) const {
  // The entry itself is tested too, so an unset reference within range is reported like an index
  // past the end.
  if (index >= 0 && index < static_cast<int>(clothSprites.size()) && clothSprites[index]) return clothSprites[index];
  tf::Debug::LogError(gameObject().name() + ": UntieClothsManager.clothSprites has no entry " + std::to_string(index));
  return nullptr;
}
