#include "platform/ui/toast.h"

#include <algorithm>
#include <deque>
#include <mutex>

#include "platform/engine/camera.h"
#include "platform/engine/time.h"
#include "platform/render/graphics.h"
#include "platform/render/palette.h"
#include "platform/render/texture.h"
#include "platform/ui/label_cache.h"

namespace tf {
namespace {

struct Message {
  std::string text;
  float seconds;
};

struct ToastState {
  std::mutex mutex;  // Show may come from a service's callback thread
  std::deque<Message> waiting;
  bool showing = false;
  Message shown;
  float elapsed = 0;
} toast;

constexpr int FontPixels = 40;
constexpr float FadeSeconds = 0.2f;

void Draw(const Message& m, float elapsed) {
  Texture* t = LabelCache::Get(m.text, FontPixels, Palette::ToastText);
  if (!t) return;
  float alpha = std::clamp(std::min(elapsed + FadeSeconds * 0.5f, m.seconds - elapsed) / FadeSeconds, 0.0f, 1.0f);
  float w = static_cast<float>(t->pixelWidth()), h = static_cast<float>(t->pixelHeight());
  float padX = 48, padY = 26;
  float boxW = std::min(w + padX * 2, Screen::width() * 0.9f), boxH = h + padY * 2;
  float x = (Screen::width() - boxW) * 0.5f, y = Screen::height() * 0.86f - boxH;
  Color back = Palette::ToastBack;
  back.a *= alpha;
  Graphics::FillRoundedRect(x, y, boxW, boxH, boxH * 0.5f, back);
  float tx = x + (boxW - std::min(w, boxW - padX)) * 0.5f;
  Vector2 corners[4] = {{tx, y + padY}, {tx + std::min(w, boxW - padX), y + padY},
                        {tx + std::min(w, boxW - padX), y + padY + h}, {tx, y + padY + h}};
  float uv[4] = {0, 0, std::min(1.0f, (boxW - padX) / w), 1};
  Graphics::DrawQuad(t, corners, uv, {1, 1, 1, alpha});
}

}  // namespace

void Toast::Show(std::string text, bool longDuration) {
  std::lock_guard lock(toast.mutex);
  toast.waiting.push_back({std::move(text), longDuration ? LongSeconds : ShortSeconds});
}

std::string Toast::current() {
  std::lock_guard lock(toast.mutex);
  return toast.showing ? toast.shown.text : std::string();
}

std::size_t Toast::queued() {
  std::lock_guard lock(toast.mutex);
  return toast.waiting.size();
}

void Toast::Clear() {
  std::lock_guard lock(toast.mutex);
  toast.waiting.clear();
  toast.showing = false;
}

void Toast::RunPass() {
  Message drawn;
  float elapsed = 0;
  {
    std::lock_guard lock(toast.mutex);
    // A message counts its time from the frame after the one it first appeared in.
    if (toast.showing) toast.elapsed += Time::unscaledDeltaTime();
    if (toast.showing && toast.elapsed >= toast.shown.seconds - 1e-4f) toast.showing = false;
    if (!toast.showing && !toast.waiting.empty()) {
      toast.shown = std::move(toast.waiting.front());
      toast.waiting.pop_front();
      toast.showing = true;
      toast.elapsed = 0;
    }
    if (!toast.showing) return;
    drawn = toast.shown;
    elapsed = toast.elapsed;
  }
  if (Graphics::IsOpen()) Draw(drawn, elapsed);
}

}  // namespace tf
