#include "platform/ui/label_cache.h"

#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <map>
#include <memory>
#include <tuple>

#include "platform/engine/time.h"
#include "platform/render/graphics.h"
#include "platform/render/texture.h"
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

}  // namespace

Texture* LabelCache::Get(const std::string& text, int pixels, Color color, bool bold) {
  if (text.empty() || !Graphics::IsOpen()) return nullptr;
  Key key{text, pixels, bold, Byte(color.r), Byte(color.g), Byte(color.b)};
  Entry& e = Entries()[key];
  e.lastFrame = Time::frameCount();
  if (!e.texture) {
    TTF_Font* font = Fonts::Get(Fonts::Default, pixels, bold);
    if (!font) return nullptr;
    SDL_Color c{static_cast<Uint8>(Byte(color.r)), static_cast<Uint8>(Byte(color.g)), static_cast<Uint8>(Byte(color.b)),
                255};
    SDL_Surface* s = TTF_RenderUTF8_Blended(font, text.c_str(), c);
    if (!s) return nullptr;
    e.texture = Texture::FromSurface("label", s);
  }
  return e.texture.get();
}

void LabelCache::Sweep() {
  auto& entries = Entries();
  for (auto it = entries.begin(); it != entries.end();)
    it = Time::frameCount() - it->second.lastFrame > 300 || !it->second.texture ? entries.erase(it) : std::next(it);
}

void LabelCache::Clear() { Entries().clear(); }

}  // namespace tf
