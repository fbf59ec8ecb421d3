/*
 * Opens each font once per family, size, bold and italic, and hands out the same pointer until
 * CloseAll. Get picks a file name from the family table, Locate searches the font folders for it,
 * and SDL_ttf opens it. A family or file that fails is cached as null, so it costs one search and,
 * through ReportOnce, one log line. Everything shares the single `fonts` state without a lock. The
 * engine's shutdown reaches CloseAll through FontsModule, and pointers handed out earlier must not
 * be used after that.
 */
#include "platform/ui/font.h"

#include <SDL2/SDL_ttf.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <tuple>

#include "platform/engine/application.h"
#include "platform/engine/content_loader.h"
#include "platform/engine/debug.h"
#include "platform/engine/engine.h"

namespace tf {
namespace {

struct FontState {
  bool initialised = false;
  bool tableRead = false;
  std::map<std::string, std::map<std::string, std::string>> families{
      {"DejaVuSans",
       {{"regular", "DejaVuSans.ttf"},
        {"bold", "DejaVuSans-Bold.ttf"},
        {"italic", "DejaVuSans-Oblique.ttf"},
        {"boldItalic", "DejaVuSans-BoldOblique.ttf"}}}};
  // Owns the open fonts. A null value records a lookup that failed, so Get returns it without
  // searching again.
  std::map<std::tuple<std::string, int, bool, bool>, TTF_Font*> open;
  std::set<std::string> reported;
} fonts;

void ReadTable() {
  fonts.tableRead = true;
  std::filesystem::path file = Application::contentPath() / "fonts.json";
  if (!std::filesystem::is_regular_file(file)) return;
  nlohmann::json doc = ContentLoader::ReadJsonFile(file.string());
  if (!doc.is_object()) return;
  for (auto& [family, styles] : doc.items()) {
    if (!styles.is_object()) {
      Debug::LogError(file.string() + ": /" + family + ": expected {\"regular\": file, ...}");
      continue;
    }
    // Merges style by style: a table that gives DejaVuSans only a "bold" file replaces that one
    // and keeps the other three.
    for (auto& [style, name] : styles.items())
      if (name.is_string()) fonts.families[family][style] = name.get<std::string>();
  }
}

std::filesystem::path Locate(const std::string& name) {
  std::vector<std::filesystem::path> roots{"/usr/share/fonts/truetype/dejavu", "/usr/share/fonts/truetype",
                                           "/usr/share/fonts", "/usr/local/share/fonts"};
  if (const char* home = std::getenv("HOME")) roots.push_back(std::filesystem::path(home) / ".local/share/fonts");
  // The content folder goes first, so a font shipped there wins over a system font with the same
  // file name.
  roots.insert(roots.begin(), Application::contentPath() / "fonts");
  for (const auto& root : roots) {
    std::error_code error;
    if (std::filesystem::is_regular_file(root / name, error)) return root / name;
  }
  // One level of subfolders covers the usual per-package layout.
  for (const auto& root : roots) {
    std::error_code error;
    // With the error code, a folder that is missing ends the loop at once instead of throwing.
    for (auto it = std::filesystem::directory_iterator(root, error); !error && it != std::filesystem::end(it);
         it.increment(error))
      if (it->is_directory() && std::filesystem::is_regular_file(it->path() / name)) return it->path() / name;
  }
  return {};
}

void ReportOnce(const std::string& key, const std::string& text) {
  if (fonts.reported.insert(key).second) Debug::LogError(text);
}

// Fonts stay open from scene to scene; the engine's shutdown closes them and the font renderer,
// so that a run ends with nothing of theirs still allocated.
class FontsModule final : public EngineModule {
 public:
  FontsModule() : EngineModule(0, PhasesOf<FontsModule>()) {}
  void Shutdown() override { Fonts::CloseAll(); }
};
FontsModule module;

}  // namespace

TTF_Font* Fonts::Get(const std::string& family, int size, bool bold, bool italic) {
  auto key = std::make_tuple(family, size, bold, italic);
  if (auto it = fonts.open.find(key); it != fonts.open.end()) return it->second;
  if (!fonts.initialised) {
    // This failure is not cached in `open`, so the next Get tries to start the renderer again,
    // though the error is logged once.
    if (TTF_Init() != 0) {
      ReportOnce("ttf", std::string("Fonts: cannot start the font renderer: ") + TTF_GetError());
      return nullptr;
    }
    fonts.initialised = true;
  }
  if (!fonts.tableRead) ReadTable();
  auto familyIt = fonts.families.find(family);
  if (familyIt == fonts.families.end()) {
    ReportOnce(family, "Fonts: no font family named '" + family + "'");
    return fonts.open[key] = nullptr;
  }
  const char* style = bold && italic ? "boldItalic" : bold ? "bold" : italic ? "italic" : "regular";
  auto fileIt = familyIt->second.find(style);
  // A missing style falls back to the regular file: bold italic without its own file becomes
  // regular with both style flags, even if the family has a bold file.
  bool synthetic = fileIt == familyIt->second.end();
  if (synthetic) fileIt = familyIt->second.find("regular");
  if (fileIt == familyIt->second.end()) {
    ReportOnce(family, "Fonts: family '" + family + "' names no regular file");
    return fonts.open[key] = nullptr;
  }
  std::filesystem::path path = Locate(fileIt->second);
  TTF_Font* font = path.empty() ? nullptr : TTF_OpenFont(path.c_str(), size);
  if (!font) {
    // The key leaves out the size, so a missing bold file asked for at 20 and at 40 points logs
    // once.
    ReportOnce(family + "/" + style, "Fonts: cannot find or open '" + fileIt->second + "' of family '" + family + "'");
    return fonts.open[key] = nullptr;
  }
  // A family without a bold or italic file is drawn with the regular one made bold/slanted.
  if (synthetic) TTF_SetFontStyle(font, (bold ? TTF_STYLE_BOLD : 0) | (italic ? TTF_STYLE_ITALIC : 0));
  return fonts.open[key] = font;
}

void Fonts::CloseAll() {
  // Fonts have to be closed while the renderer is still running, hence before TTF_Quit below.
  for (auto& [key, font] : fonts.open)
    if (font && TTF_WasInit()) TTF_CloseFont(font);
  fonts.open.clear();
  fonts.reported.clear();
  // The next Get reads fonts.json again, on top of the families already merged.
  fonts.tableRead = false;
  if (fonts.initialised) TTF_Quit();
  fonts.initialised = false;
}

}  // namespace tf
