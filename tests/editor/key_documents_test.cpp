// The keys the documents list are the keys of the key table: the README's key table, the
// manual's and the man page's each name every key the editor takes and no other, and the
// manual's legend column holds every legend line. A key added to the table fails here until each
// document has it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "editor/desktop_clipboard.h"
#include "editor/key_bindings.h"
#include "editor/undo_redo.h"
#include "pc/keyboard.h"

namespace {

using zed::editor::KeyBinding;
using zed::editor::KeyKind;
using KeyNames = std::set<std::string>;

// How the documents write a key. A letter is one key whatever its case, so both are its capital.
std::string NameOf(KeyKind kind, std::uint8_t code) {
  namespace scan = pc::scan;
  if (kind == KeyKind::Character) {
    if (code == zed::editor::key_codes::Esc) return "Esc";
    if (code == zed::editor::kUndoKey) return "Ctrl+Z";
    if (code == zed::editor::kRedoKey) return "Ctrl+Y";
    if (code == zed::editor::kDesktopClipboardKey) return "Ctrl+V";
    if (code > ' ' && code < 127) return std::string(1, static_cast<char>(std::toupper(code)));
  } else {
    static const std::map<std::uint8_t, std::string> names = {
        {scan::F1, "F1"},     {scan::F2, "F2"},     {scan::F3, "F3"},   {scan::F4, "F4"},
        {scan::F5, "F5"},     {scan::F6, "F6"},     {scan::F7, "F7"},   {scan::F8, "F8"},
        {scan::F9, "F9"},     {scan::F10, "F10"},   {scan::Up, "Up"},   {scan::Down, "Down"},
        {scan::Left, "Left"}, {scan::Right, "Right"}, {scan::PgUp, "PgUp"}, {scan::PgDn, "PgDn"},
        {scan::Home, "Home"}, {scan::End, "End"},
    };
    if (const auto it = names.find(code); it != names.end()) return it->second;
  }
  throw std::logic_error("no document name for key code " + std::to_string(code) + ": give it one here");
}

KeyNames TableKeys() {
  KeyNames keys;
  for (const KeyBinding& b : zed::editor::KeyBindings())
    for (std::uint8_t code : b.codes)
      if (code != 0) keys.insert(NameOf(b.kind, code));
  return keys;
}

std::vector<std::string> Lines(const std::string& document) {
  std::ifstream in(std::filesystem::path(ZED_SOURCE_ROOT) / document);
  if (!in) throw std::runtime_error(document + " cannot be read");
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The lines after the first that is `heading`, up to the first one `ends` says ends the part.
template <typename Ends>
std::vector<std::string> Section(const std::string& document, std::string_view heading, Ends ends) {
  const std::vector<std::string> lines = Lines(document);
  std::vector<std::string> part;
  bool in = false;
  for (const std::string& line : lines) {
    if (in && ends(line)) return part;
    if (in) part.push_back(line);
    if (line == heading) in = true;
  }
  if (!in) throw std::runtime_error(document + " has no line \"" + std::string(heading) + "\"");
  return part;
}

// The parts of `text` between any of the separators, empty ones left out.
std::vector<std::string> Split(std::string_view text, const std::vector<std::string_view>& separators) {
  std::vector<std::string> parts(1);
  while (!text.empty()) {
    bool separated = false;
    for (std::string_view sep : separators)
      if (text.starts_with(sep)) {
        text.remove_prefix(sep.size());
        parts.emplace_back();
        separated = true;
        break;
      }
    if (separated) continue;
    parts.back() += text.front();
    text.remove_prefix(1);
  }
  std::erase(parts, std::string());
  return parts;
}

// One key name as a document writes it, a letter in either case as its capital.
std::string Normalised(std::string name) {
  if (name.size() == 1) name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
  return name;
}

// The cells of a Markdown table's rows, header and separator left out.
std::vector<std::vector<std::string>> TableRows(const std::vector<std::string>& lines) {
  std::vector<std::vector<std::string>> rows;
  for (const std::string& line : lines) {
    if (!line.starts_with("|")) continue;
    std::vector<std::string> cells = Split(line.substr(1), {" |"});
    for (std::string& c : cells) c.erase(0, c.find_first_not_of(' '));
    rows.push_back(cells);
  }
  if (rows.size() < 2) throw std::runtime_error("no table with rows");
  rows.erase(rows.begin(), rows.begin() + 2);
  return rows;
}

// The keys of a Markdown table's first column: "Down / Up, PgDn / PgUp", "E, e or Esc".
KeyNames MarkdownKeys(const std::vector<std::string>& lines) {
  KeyNames keys;
  for (const auto& row : TableRows(lines))
    for (const std::string& name : Split(row.at(0), {", ", " / ", " or "})) keys.insert(Normalised(name));
  return keys;
}

bool IsHeading(const std::string& line) { return line.starts_with("#"); }

KeyNames ReadmeKeys() { return MarkdownKeys(Section("README.md", "### Keys", IsHeading)); }

KeyNames ManualKeys() { return MarkdownKeys(Section("doc/MANUAL.md", "### Every key", IsHeading)); }

// The man page's key list: the words set in bold by .B and .BR up to the first paragraph after
// the list (.BR PgDn ", " PgUp; \- is a minus).
KeyNames ManPageKeys() {
  const auto lines = Section("man/ZEDcells.1", ".SS Keys",
                             [](const std::string& l) { return l.starts_with(".PP") || l.starts_with(".SS"); });
  KeyNames keys;
  for (const std::string& line : lines) {
    const bool alternating = line.starts_with(".BR ");
    if (!alternating && !line.starts_with(".B ")) continue;
    // The macro's arguments: words, or quoted strings that may hold blanks.
    std::vector<std::string> arguments;
    std::string_view rest = std::string_view(line).substr(alternating ? 4 : 3);
    while (!rest.empty()) {
      if (rest.front() == ' ') {
        rest.remove_prefix(1);
      } else if (rest.front() == '"') {
        const std::size_t end = std::min(rest.find('"', 1), rest.size() - 1);
        arguments.emplace_back(rest.substr(1, end - 1));
        rest.remove_prefix(end + 1);
      } else {
        const std::size_t end = std::min(rest.find(' '), rest.size());
        arguments.emplace_back(rest.substr(0, end));
        rest.remove_prefix(end);
      }
    }
    // .BR sets its arguments in bold and roman by turns, starting in bold.
    for (std::size_t i = 0; i < arguments.size(); i += alternating ? 2 : 1)
      keys.insert(Normalised(arguments[i] == "\\-" ? "-" : arguments[i]));
  }
  return keys;
}

std::string Listed(const KeyNames& keys) {
  std::string text;
  for (const std::string& k : keys) text += (text.empty() ? "" : ", ") + k;
  return text.empty() ? "none" : text;
}

TEST(KeyDocuments, EachDocumentNamesEveryKeyOfTheKeyTableAndNoOther) {
  const KeyNames table = TableKeys();
  ASSERT_GT(table.size(), 20u) << Listed(table);
  const struct {
    const char* document;
    KeyNames keys;
  } documents[] = {
      {"README.md (### Keys)", ReadmeKeys()},
      {"doc/MANUAL.md (### Every key)", ManualKeys()},
      {"man/ZEDcells.1 (.SS Keys)", ManPageKeys()},
  };
  for (const auto& d : documents) {
    KeyNames missing, unknown;
    for (const std::string& k : table)
      if (!d.keys.contains(k)) missing.insert(k);
    for (const std::string& k : d.keys)
      if (!table.contains(k)) unknown.insert(k);
    EXPECT_TRUE(missing.empty()) << d.document << " lacks the keys " << Listed(missing);
    EXPECT_TRUE(unknown.empty()) << d.document << " names keys the editor does not take: " << Listed(unknown);
  }
}

TEST(KeyDocuments, TheManualShowsEveryLegendLineAsTheScreenDoes) {
  std::set<std::string> legends, shown;
  for (const KeyBinding& b : zed::editor::KeyBindings())
    if (b.legend != nullptr) legends.insert(b.legend);
  for (const auto& row : TableRows(Section("doc/MANUAL.md", "### Every key", IsHeading)))
    for (const std::string& legend : Split(row.at(1), {" / "}))
      if (legend != "—") shown.insert(legend);
  EXPECT_EQ(shown, legends);
}

}  // namespace
