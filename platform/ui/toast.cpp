#include "platform/ui/toast.h"

#include <algorithm>
#include <atomic>
#include <deque>
#include <mutex>

#include "platform/engine/camera.h"
#include "platform/engine/time.h"
#include "platform/render/graphics.h"
#include "platform/render/palette.h"
#include "platform/render/texture.h"
#include "platform/ui/font.h"
#include "platform/ui/label_cache.h"

#include <SDL2/SDL_ttf.h>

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
  // Written only by the main thread's pass, so that pass reads it without the lock.
  Message shown;
  float elapsed = 0;
  // A message shows or waits: kept in step with the two under the lock, so that a frame without
  // a toast costs one load. A message queued by another thread as the frame tests shows from
  // the next frame.
  std::atomic<bool> any{false};
} toast;

void PublishAnyLocked() { toast.any.store(toast.showing || !toast.waiting.empty(), std::memory_order_release); }

constexpr int FontPixels = 40;
constexpr float FadeSeconds = 0.2f;
constexpr float PadX = 48, PadY = 26;

int Measure(TTF_Font* font, const std::string& s) {
  int w = 0, h = 0;
  if (!s.empty()) TTF_SizeUTF8(font, s.c_str(), &w, &h);
  return w;
}

// The longest prefix of `word` that fits `maxWidth`, cut between UTF-8 characters; at least
// one character, so that a line always moves on.
size_t FittingPrefix(TTF_Font* font, const std::string& word, int maxWidth) {
  size_t best = 0;
  for (size_t end = 1; end <= word.size(); ++end) {
    if (end < word.size() && (static_cast<unsigned char>(word[end]) & 0xC0) == 0x80) continue;
    if (best > 0 && Measure(font, word.substr(0, end)) > maxWidth) break;
    best = end;
  }
  return best;
}

void Draw(const Message& m, float elapsed) {
  std::vector<Texture*> lines;
  float w = 0, h = 0;
  for (const std::string& line : Toast::Lines(m.text)) {
    Texture* t = LabelCache::Get(line, FontPixels, Palette::ToastText);
    if (!t) return;
    lines.push_back(t);
    w = std::max(w, static_cast<float>(t->pixelWidth()));
    h += static_cast<float>(t->pixelHeight());
  }
  if (lines.empty()) return;
  float alpha = std::clamp(std::min(elapsed + FadeSeconds * 0.5f, m.seconds - elapsed) / FadeSeconds, 0.0f, 1.0f);
  float boxW = w + PadX * 2, boxH = h + PadY * 2;
  // The pill's bottom stays where a one-line toast sits; more lines grow it upwards.
  float x = (Screen::width() - boxW) * 0.5f, y = Screen::height() * 0.86f - boxH;
  Color back = Palette::ToastBack;
  back.a *= alpha;
  const float lineHeight = h / static_cast<float>(lines.size());
  Graphics::FillRoundedRect(x, y, boxW, boxH, std::min(boxH, lineHeight + PadY * 2) * 0.5f, back);
  float ty = y + PadY;
  for (Texture* t : lines) {
    const float lw = static_cast<float>(t->pixelWidth()), lh = static_cast<float>(t->pixelHeight());
    const float tx = (Screen::width() - lw) * 0.5f;
    Vector2 corners[4] = {{tx, ty}, {tx + lw, ty}, {tx + lw, ty + lh}, {tx, ty + lh}};
    float uv[4] = {0, 0, 1, 1};
    Graphics::DrawQuad(t, corners, uv, {1, 1, 1, alpha});
    ty += lh;
  }
}

}  // namespace

void Toast::Show(std::string text, bool longDuration) {
  std::lock_guard lock(toast.mutex);
  toast.waiting.push_back({std::move(text), longDuration ? LongSeconds : ShortSeconds});
  PublishAnyLocked();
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
  PublishAnyLocked();
}

void Toast::RunPass() {
  if (!toast.any.load(std::memory_order_acquire)) return;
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
    PublishAnyLocked();
    if (!toast.showing) return;
    elapsed = toast.elapsed;
  }
  // Only this pass writes `shown`; other threads only read it, under the lock.
  if (Graphics::IsOpen()) Draw(toast.shown, elapsed);
}

float Toast::MaxLineWidth() { return std::max(1.0f, Screen::width() * 0.9f - PadX * 2); }

std::vector<std::string> Toast::Lines(const std::string& text) {
  TTF_Font* font = Fonts::Get(Fonts::Default, FontPixels);
  if (!font) return {text};
  const int maxWidth = static_cast<int>(MaxLineWidth());
  std::vector<std::string> lines(1);
  auto place = [&](std::string word) {
    while (!word.empty()) {
      std::string& line = lines.back();
      const std::string joined = line.empty() ? word : line + " " + word;
      if (Measure(font, joined) <= maxWidth) {
        line = joined;
        return;
      }
      if (!line.empty()) {
        lines.emplace_back();
        continue;
      }
      const size_t cut = FittingPrefix(font, word, maxWidth);
      line = word.substr(0, cut);
      word.erase(0, cut);
      if (!word.empty()) lines.emplace_back();
    }
  };
  std::string word;
  for (char c : text) {
    if (c == ' ' || c == '\n') {
      place(std::move(word));
      word.clear();
      if (c == '\n') lines.emplace_back();
    } else {
      word += c;
    }
  }
  place(std::move(word));
  return lines;
}

}  // namespace tf
