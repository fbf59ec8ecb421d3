/*
 * Turns a solution file into a Solution and back. Reading is layered: Load logs what Read reports,
 * Read opens and parses the text and puts the file name before any message, and FromJson checks
 * the structure and hands each half to its own reader. The first failure ends the read, so one
 * message comes back.
 */
#include "game/flow/solution.h"

#include <fstream>
#include <sstream>

#include "platform/engine/application.h"
#include "platform/engine/debug.h"

using nlohmann::json;

std::optional<Solution> Solution::FromJson(const json& document, std::string& error) {
  if (!document.is_object()) {
    error = "/: expected an object with \"steps\" and \"expect\"";
    return std::nullopt;
  }
  // The steps reader gets the whole document, while EndState below gets just the value under
  // "expect".
  auto steps = tf::PointerSteps::FromJson(document, error);
  if (!steps) return std::nullopt;
  // This test must come before the lookup below: on a const json, operator[] with a missing key is
  // undefined behaviour and does not insert a null.
  if (!document.contains("expect")) {
    error = "/expect: expected the end state that shows the level's mechanic worked";
    return std::nullopt;
  }
  auto expect = EndState::FromJson(document["expect"], error);
  if (!expect) return std::nullopt;
  return Solution{std::move(*steps), std::move(*expect)};
}

std::optional<Solution> Solution::Read(const std::filesystem::path& file, std::string& error) {
  std::ifstream in(file);
  if (!in) {
    error = file.string() + ": cannot be read";
    return std::nullopt;
  }
  json document;
  try {
    document = json::parse(in);
  } catch (const json::parse_error& e) {
    error = file.string() + ": byte " + std::to_string(e.byte) +
            ": expected JSON text (the file is cut short or malformed there)";
    return std::nullopt;
  } catch (const json::out_of_range&) {
    // The parser throws this, not a parse error, for a number such as 1e400.
    error = file.string() + ": expected numbers that fit a double";
    return std::nullopt;
  }
  auto solution = FromJson(document, error);
  if (!solution) error = file.string() + ": " + error;
  return solution;
}

std::optional<Solution> Solution::Load(const std::filesystem::path& file) {
  std::string error;
  auto solution = Read(file, error);
  if (!solution) tf::Debug::LogError(error);
  return solution;
}

bool Solution::Save(const std::filesystem::path& file) const {
  // One step and one fact to a line: a recording is read and edited by people.
  auto lines = [](std::ostringstream& text, const auto& list, const char* indent) {
    // JSON allows no comma after the last element, so that one gets a bare line break; an empty
    // list adds no lines.
    for (size_t i = 0; i < list.size(); ++i) text << indent << list[i].dump() << (i + 1 < list.size() ? ",\n" : "\n");
  };
  const nlohmann::ordered_json end = expect.ToJson();
  std::ostringstream text;
  text << "{\n \"steps\": [\n";
  lines(text, steps.ToJson(), "  ");
  text << " ],\n \"expect\": {\n  \"completedBy\": " << end["completedBy"].dump() << ",\n  \"objects\": [\n";
  lines(text, end["objects"], "   ");
  text << "  ]\n }\n}\n";
  // Opening the file empties it, so the whole text is built first.
  std::ofstream out(file);
  if (out) out << text.str();
  // Tested after the write, so one branch covers both a file that did not open and an insertion
  // that failed.
  if (!out) {
    tf::Debug::LogError(file.string() + ": cannot be written");
    return false;
  }
  return true;
}

std::filesystem::path Solution::FileOf(const std::string& level) {
  return tf::Application::contentPath() / "Solutions" / (level + ".json");
}
