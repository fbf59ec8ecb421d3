/*
 * Subscribes to the end of the remote fetch and, when the remote switch reads true, calls the
 * ANRSucker plug-in's two static methods through the Java bridge.
 */
#include "game/flow/anr_operation.h"

#include "game/flow/in_game_remote_settings.h"
#include "game/flow/sdk_bridge.h"
#include "platform/android/android_java.h"
#include "platform/engine/game_object.h"
#include "platform/engine/lifecycle.h"
#include "platform/engine/type_registry.h"

void ANROperation::Start() {
  // An object with a parent is not marked, so its lifetime follows the parent's.
  if (!transform().parent()) tf::DontDestroyOnLoad(&gameObject());
  SdkBridge::SubscribeFetchComplete(&ANROperation::OnFetchComplete);
}

void ANROperation::OnFetchComplete() {
  if (!InGameRemoteSettings::ANROperaton.GetValue()) return;
  tf::AndroidJavaClass plugin("ANRSucker");
  plugin.CallStatic("create");
  plugin.CallStatic("start");
}

TF_REGISTER(ANROperation) { type.Base<tf::Behaviour>(); }
