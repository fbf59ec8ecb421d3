/*
 * Plays the spray and the sound for a press and passes it on to the bowl. Effects already running
 * are not restarted, yet a linked bowl gets MilkAct for every press.
 */
#include "game/mechanics/scripted/milk_down.h"

#include "game/mechanics/scripted/milk_bowl.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/type_registry.h"
#include "platform/render/particle_system.h"

TF_REGISTER(MilkDown) {
  type.Base<tf::Behaviour>()
      .Field("MilkPar", &MilkDown::MilkPar)
      .Field("_milkbowl", &MilkDown::_milkbowl)
      .Field("MilkSound", &MilkDown::MilkSound);
}

void MilkDown::OnMouseDown() {
  if (MilkPar && !MilkPar->isPlaying()) MilkPar->Play();
  if (MilkSound && !MilkSound->isPlaying() && MilkSound->isActiveAndEnabled()) MilkSound->Play();
  if (_milkbowl) _milkbowl->MilkAct();
}
