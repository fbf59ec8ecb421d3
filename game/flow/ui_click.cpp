/*
 * Plays button sounds through one audio source shared by all UiClick components, made on the first
 * click that has a clip and kept across scene loads.
 */
#include "game/flow/ui_click.h"

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/game_object.h"
#include "platform/engine/lifecycle.h"
#include "platform/engine/type_registry.h"

namespace {
// Reads as null after the engine shuts down, so each run makes its own.
tf::Ref<tf::AudioSource> clickPlayer;
}  // namespace

tf::AudioSource* UiClick::player() { return clickPlayer.get(); }

void UiClick::Play() {
  // Leaving before the source is made means a button without a clip does not create it.
  if (!clip) return;
  if (!clickPlayer) {
    tf::GameObject* object = tf::GameObject::Create("UiClickSound");
    tf::AudioSource* source = object->AddComponent<tf::AudioSource>();
    source->playOnAwake = false;
    tf::DontDestroyOnLoad(object);
    clickPlayer = source;
  }
  // Clip and volume go with the call, so buttons with different sounds can share the source.
  clickPlayer->PlayOneShot(clip, volume);
}

TF_REGISTER(UiClick) {
  type.Base<tf::Behaviour>()
      .Field("clip", &UiClick::clip)
      .Field("volume", &UiClick::volume)
      .Operation("Play", &UiClick::Play);
}
