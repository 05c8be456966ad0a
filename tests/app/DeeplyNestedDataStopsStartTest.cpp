#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/ScriptRun.h"
#include "support/TempDir.h"

// Every file the game reads at start, nested tens of thousands deep, stops the start with one
// short line naming the file and where it goes too deep, instead of running a reader out of
// stack. A headless run paints the art only when it first draws, so the art stops the first
// screenshot instead.
namespace {
namespace fs = std::filesystem;

TEST(DeeplyNestedData, StopsTheStartNamingTheFile) {
  TempDir base("deep");
  const fs::path assets = base / "assets";
  fs::copy(fs::path(SG_SOURCE_DIR) / "data", assets, fs::copy_options::recursive);
  const std::string json = std::string(200000, '[') + std::string(200000, ']');
  std::string xml;
  for (int i = 0; i < 50000; ++i) xml += "<lang>";
  const std::string start = "t.scn:1: the game cannot start: data/";
  const std::string draw = "t.scn:2: data/";
  const struct {
    const char* file;
    const std::string& text;
    const char* fault;
    bool drawn = false;  // read when the first frame is drawn
  } cases[] = {
      {"records/items.json", json, "line 1, column 65: lists and objects nested deeper than 64 levels; not read"},
      {"rooms/room1.json", json, "line 1, column 65: lists and objects nested deeper than 64 levels; not read"},
      {"audio/effects.json", json, "line 1, column 65: lists and objects nested deeper than 64 levels; not read"},
      {"anim/popup.json", json, "line 1, column 65: lists and objects nested deeper than 64 levels; not read"},
      {"art/ui.json", json, "line 1, column 65: lists and objects nested deeper than 64 levels; not read", true},
      {"settings.json", json, "line 1, column 65: lists and objects nested deeper than 64 levels; not read"},
      {"lang/language.xml", xml, "line 1: elements nested deeper than 64 levels (the XML does not read)"},
  };
  for (const auto& c : cases) {
    const fs::path file = assets / c.file;
    const fs::path kept = base / "kept";
    fs::copy_file(file, kept, fs::copy_options::overwrite_existing);
    std::ofstream(file, std::ios::binary | std::ios::trunc) << c.text;
    LaunchOptions options = HeadlessOptions(base / "save");
    options.assets = assets;
    const ScriptResult r = RunScript(options, "launch\nscreenshot " + (base / "shot.png").string() + "\n");
    EXPECT_EQ(r.code, 1) << c.file;
    const std::string line = (c.drawn ? draw : start) + c.file + ": " + c.fault;
    EXPECT_EQ(r.err.substr(0, r.err.find('\n')), line) << r.err.substr(0, 300);
    fs::copy_file(kept, file, fs::copy_options::overwrite_existing);
  }
}

}  // namespace
