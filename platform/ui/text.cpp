/*
 * Draws a caption from a cached texture. Draw builds a key from the inputs of the layout, and when
 * it differs from the last one, Layout breaks the styled runs into lines of pieces, which are then
 * rendered into one surface that becomes the texture. Other frames only place that texture as a
 * quad. Layout works in whole screen pixels, with font sizes already scaled by the canvas.
 */
#include "platform/ui/text.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/engine/camera.h"
#include "platform/engine/type_registry.h"
#include "platform/render/graphics.h"
#include "platform/render/texture.h"
#include "platform/ui/canvas.h"
#include "platform/ui/font.h"
#include "platform/ui/rich_text.h"

namespace tf {
namespace {

// One word or one single space in a single style; x counts from the start of its line. The font
// comes from Fonts and is not closed here.
struct Piece {
  std::string text;
  TTF_Font* font;
  SDL_Color color;
  int width = 0;
  int x = 0;
};

struct Line {
  std::vector<Piece> pieces;
  int width = 0;
  int height = 0;
};

// Alpha is fixed at full here because Draw applies the text's opacity to the finished quad. Adding
// 0.5 rounds to the nearest step, so 0.5 becomes 128.
SDL_Color ToSdl(Color c) {
  auto ch = [](float v) { return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255 + 0.5f); };
  return {ch(c.r), ch(c.g), ch(c.b), 255};
}

int Measure(TTF_Font* font, const std::string& s) {
  int w = 0, h = 0;
  if (!s.empty()) TTF_SizeUTF8(font, s.c_str(), &w, &h);
  return w;
}

// Splits runs into lines: at newlines, and before a word that would cross `maxWidth`.
std::vector<Line> Layout(const std::vector<TextRun>& runs, const Text& t, int basePixels, float scale,
                         Color base, int maxWidth) {
  // There is at least one line from the start, so an empty result can only mean a missing font.
  std::vector<Line> lines(1);
  // Appends one word or space, breaking first if a word would cross the width. At a limit of 100,
  // a line of 60 plus a space of 10 cannot take a word of 40: the space goes, the line ends at 60
  // and the word opens the next. A word too wide for an empty line stays whole and is cut by the
  // rectangle.
  auto place = [&](const std::string& word, TTF_Font* font, SDL_Color color) {
    if (word.empty()) return;
    int w = Measure(font, word);
    Line* line = &lines.back();
    bool isSpace = word == " ";
    if (!isSpace && line->width > 0 && line->width + w > maxWidth) {
      // Drop the trailing space before breaking so alignment stays centred.
      if (!line->pieces.empty() && line->pieces.back().text == " ") {
        line->width -= line->pieces.back().width;
        line->pieces.pop_back();
      }
      lines.emplace_back();
      line = &lines.back();
    }
    // Spaces at the start of any line but the first are dropped, so that a wrapped line begins
    // flush.
    if (isSpace && line->width == 0 && lines.size() > 1) return;
    line->pieces.push_back({word, font, color, w, line->width});
    line->width += w;
    line->height = std::max(line->height, TTF_FontLineSkip(font));
  };
  for (const TextRun& run : runs) {
    int pixels = run.size > 0 ? std::max(1, static_cast<int>(std::lround(run.size * scale))) : basePixels;
    TTF_Font* font = Fonts::Get(t.font, pixels, run.bold, run.italic);
    if (!font) return {};
    SDL_Color color = ToSdl(run.color.value_or(base));
    std::string word;
    // Going byte by byte is fine for UTF-8, as a space or newline byte never occurs inside a
    // longer character.
    for (char c : run.text) {
      if (c == '\n') {
        place(word, font, color);
        word.clear();
        // An empty line has no piece to give it a height and would otherwise collapse.
        if (lines.back().height == 0) lines.back().height = TTF_FontLineSkip(font);
        lines.emplace_back();
      } else if (c == ' ') {
        place(word, font, color);
        word.clear();
        place(" ", font, color);
      } else {
        word.push_back(c);
      }
    }
    // A piece has one font and colour, so the word ends with its run even when the next run
    // carries on without a space.
    place(word, font, color);
  }
  // Covers a last line left empty, as after a closing newline.
  if (lines.back().height == 0) {
    if (TTF_Font* font = Fonts::Get(t.font, basePixels)) lines.back().height = TTF_FontLineSkip(font);
  }
  return lines;
}

}  // namespace

// Defined here, where Texture is a complete type, because the unique_ptr member has to be able to
// delete it.
Text::Text() = default;
Text::~Text() = default;

void Text::Draw(const UIRect& rect) {
  if (text.empty() || rect.width <= 0 || rect.height <= 0) return;
  Canvas* canvas = rectTransform().canvas();
  float scale = canvas ? canvas->scaleFactor() : 1;
  Color base = drawColor();
  int basePixels = std::max(1, static_cast<int>(std::lround(fontSize * scale)));
  int w = static_cast<int>(std::ceil(rect.width)), h = static_cast<int>(std::ceil(rect.height));

  // The separators keep neighbouring fields from running together. Alpha is left out on purpose: a
  // fade changes only the quad's tint and reuses the texture.
  std::string key = text + '\x1f' + font + '\x1f' + std::to_string(basePixels) + '\x1f' + std::to_string(w) + 'x' +
                    std::to_string(h) + '\x1f' + std::to_string(static_cast<int>(alignment)) + (richText ? "r" : "p") +
                    std::to_string(lineSpacing) + '\x1f' + std::to_string(ToSdl(base).r) + ',' +
                    std::to_string(ToSdl(base).g) + ',' + std::to_string(ToSdl(base).b);
  if (key != cacheKey_) {
    // Stored before the work, so a failed layout or surface is not tried again every frame, only
    // once the key changes.
    cacheKey_ = key;
    texture_.reset();
    renderedSize_ = {};
    std::vector<TextRun> runs = richText ? ParseRichText(text) : std::vector<TextRun>{TextRun{text}};
    std::vector<Line> lines = Layout(runs, *this, basePixels, scale, base, w);
    if (lines.empty()) return;
    int total = 0, widest = 0;
    for (const Line& l : lines) {
      // Cut to whole pixels exactly as in the drawing loop below, so the total matches the steps
      // between lines.
      total += static_cast<int>(l.height * lineSpacing);
      widest = std::max(widest, l.width);
    }
    renderedSize_ = {static_cast<float>(widest), static_cast<float>(total)};
    // Relies on the order of TextAnchor, three columns to a row: MiddleRight is 5, which gives
    // column 2 and row 1.
    int column = static_cast<int>(alignment) % 3, row = static_cast<int>(alignment) / 3;
    int blockX = column == 0 ? 0 : column == 1 ? (w - widest) / 2 : w - widest;
    int blockY = row == 0 ? 0 : row == 1 ? (h - total) / 2 : h - total;
    // The texture holds only the inked block (cut to the rectangle): blending the clear rest of
    // the rectangle every frame would cost more than the text itself.
    int x0 = std::max(0, blockX), y0 = std::max(0, blockY);
    // The block can be larger than the rectangle, which makes blockX or blockY negative when
    // centred or aligned to the far side, hence the clamping on both ends.
    int x1 = std::min(w, blockX + widest), y1 = std::min(h, blockY + total);
    if (x1 <= x0 || y1 <= y0) return;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, x1 - x0, y1 - y0, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) return;
    SDL_FillRect(surface, nullptr, 0);
    int y = blockY;
    for (const Line& line : lines) {
      // Each line is aligned by its own width against the full rectangle; x0 is taken off only
      // when blitting.
      int x = column == 0 ? 0 : column == 1 ? (w - line.width) / 2 : w - line.width;
      for (const Piece& p : line.pieces) {
        if (p.text == " ") continue;
        SDL_Surface* glyphs = TTF_RenderUTF8_Blended(p.font, p.text.c_str(), p.color);
        if (!glyphs) continue;
        // Copy rather than blend: pieces sit side by side on a clear surface, and blending
        // onto clear pixels would darken the glyph edges.
        SDL_SetSurfaceBlendMode(glyphs, SDL_BLENDMODE_NONE);
        SDL_Rect at{x + p.x - x0, y + (line.height - TTF_FontLineSkip(p.font)) - y0, glyphs->w, glyphs->h};
        SDL_BlitSurface(glyphs, nullptr, surface, &at);
        SDL_FreeSurface(glyphs);
      }
      y += static_cast<int>(line.height * lineSpacing);
    }
    inkOffset_ = {static_cast<float>(x0), static_cast<float>(y0)};
    texture_ = Texture::FromSurface("text", surface);
  }
  if (!texture_) return;
  // The rectangle's y counts up from the bottom of the screen while drawing counts down from the
  // top. On a screen 1080 high, a rectangle at 100 with height 50 has its top at 930.
  float left = rect.x + inkOffset_.x, top = Screen::height() - (rect.y + rect.height) + inkOffset_.y;
  float iw = static_cast<float>(texture_->pixelWidth()), ih = static_cast<float>(texture_->pixelHeight());
  Vector2 corners[4] = {{left, top}, {left + iw, top}, {left + iw, top + ih}, {left, top + ih}};
  static const float uv[4] = {0, 0, 1, 1};
  Graphics::DrawQuad(texture_.get(), corners, uv, {1, 1, 1, base.a});
}

TF_REGISTER_ENUM(TextAnchor, {"UpperLeft", TextAnchor::UpperLeft}, {"UpperCenter", TextAnchor::UpperCenter},
                 {"UpperRight", TextAnchor::UpperRight}, {"MiddleLeft", TextAnchor::MiddleLeft},
                 {"MiddleCenter", TextAnchor::MiddleCenter}, {"MiddleRight", TextAnchor::MiddleRight},
                 {"LowerLeft", TextAnchor::LowerLeft}, {"LowerCenter", TextAnchor::LowerCenter},
                 {"LowerRight", TextAnchor::LowerRight});

// A new field that affects the look must also enter the key in Draw, or changing it would leave
// the old texture on screen.
TF_REGISTER(Text) {
  type.Base<Graphic>()
      .Field("text", &Text::text)
      .Field("font", &Text::font)
      .Field("fontSize", &Text::fontSize)
      .Field("alignment", &Text::alignment)
      .Field("richText", &Text::richText)
      .Field("lineSpacing", &Text::lineSpacing);
}

}  // namespace tf
