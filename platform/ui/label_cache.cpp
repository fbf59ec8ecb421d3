#include "platform/ui/label_cache.h"

#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <map>
#include <memory>
#include <tuple>

#include "platform/engine/time.h"
#include "platform/render/graphics.h"
#include "platform/render/texture.h"
#include "platform/ui/ui_module.h"
#include "platform/ui/font.h"

namespace tf {
namespace {

struct Entry {
  std::unique_ptr<Texture> texture;
  int lastFrame = 0;
};
using Key = std::tuple<std::string, int, bool, int, int, int>;
std::map<Key, Entry>& Entries() {
  static std::map<Key, Entry> entries;
  return entries;
}
int Byte(float v) { return static_cast<int>(std::clamp(v, 0.0f, 1.0f) * 255 + 0.5f); }

// A caption is dropped once it has gone this many frames undrawn.
constexpr int KeptFrames = 300;
// No frame before this one has a caption to drop: the oldest kept caption's expiry as of the
// last sweep (drawing a caption again only puts its expiry later). A failed render, whose
// entry goes at the frame's end, brings it forward.
int sweepDue = 0;

}  // namespace

Texture* LabelCache::Get(const std::string& text, int pixels, Color color, bool bold) {
  if (text.empty() || !Graphics::IsOpen()) return nullptr;
  Key key{text, pixels, bold, Byte(color.r), Byte(color.g), Byte(color.b)};
  Entry& e = Entries()[key];
  e.lastFrame = Time::frameCount();
  if (!e.texture) {
    TTF_Font* font = Fonts::Get(Fonts::Default, pixels, bold);
    SDL_Color c{static_cast<Uint8>(Byte(color.r)), static_cast<Uint8>(Byte(color.g)), static_cast<Uint8>(Byte(color.b)),
                255};
    SDL_Surface* s = font ? TTF_RenderUTF8_Blended(font, text.c_str(), c) : nullptr;
    if (s) e.texture = Texture::FromSurface("label", s);
    if (!e.texture) sweepDue = 0;  // the failed entry goes at this frame's end
    WakeUIModule();  // whose frame end sweeps the cache
  }
  return e.texture.get();
}

namespace {

// Apart from Sweep, so that the frames before anything can expire pay one test.
[[gnu::noinline]] void SweepAt(int now) {
  auto& entries = Entries();
  int oldest = now;
  for (auto it = entries.begin(); it != entries.end();) {
    if (now - it->second.lastFrame > KeptFrames || !it->second.texture) {
      it = entries.erase(it);
      continue;
    }
    oldest = std::min(oldest, it->second.lastFrame);
    ++it;
  }
  sweepDue = oldest + KeptFrames + 1;
}

}  // namespace

void LabelCache::Sweep() {
  if (const int now = Time::frameCount(); now >= sweepDue) SweepAt(now);
}

size_t LabelCache::Size() { return Entries().size(); }

void LabelCache::Clear() {
  Entries().clear();
  sweepDue = 0;
}

}  // namespace tf
