/*
 * Relays the engine's pause changes to subscribed handlers as Background or Foreground. One engine
 * listener serves all subscribers: the first Subscribe adds it, and the Unsubscribe that empties
 * the map removes it.
 */
#include <map>

#include "platform/engine/application.h"
#include "platform/services/admob_sdk.h"
#include "platform/services/journal.h"

namespace tf {
namespace {

struct Subscribers {
  std::map<int, std::function<void(AdmobAppState)>> handlers;
  int next = 1;
  int pauseListener = 0;
};
Subscribers& S() {
  static Subscribers s;
  return s;
}

void Raise(bool paused) {
  const AdmobAppState state = paused ? AdmobAppState::Background : AdmobAppState::Foreground;
  Journal::Append("AdMob", "AppStateChanged", paused ? "Background" : "Foreground");
  // Walks a copy of the map, so a handler may subscribe or unsubscribe without breaking the loop.
  // One removed during the round is still called in it.
  for (auto& [token, handler] : std::map(S().handlers)) handler(state);
}

}  // namespace

int AdmobAppStateEventNotifier::Subscribe(std::function<void(AdmobAppState)> handler) {
  Subscribers& s = S();
  if (s.pauseListener == 0) s.pauseListener = Application::AddPauseListener(Raise);
  int token = s.next++;
  s.handlers[token] = std::move(handler);
  return token;
}

void AdmobAppStateEventNotifier::Unsubscribe(int token) {
  Subscribers& s = S();
  s.handlers.erase(token);
  if (s.handlers.empty() && s.pauseListener != 0) {
    Application::RemovePauseListener(s.pauseListener);
    s.pauseListener = 0;
  }
}

}  // namespace tf
