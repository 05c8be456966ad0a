#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/PrivateXScreen.h"
#include "support/TempDir.h"

namespace {

std::string ReadFile(const std::filesystem::path& p) {
  std::stringstream text;
  text << std::ifstream(p).rdbuf();
  return text.str();
}

// The first start on a 900 x 1500 portrait screen: 9 : 16, 85 % of the height, centred.
const XGeometry kFirstOn900x1500{91, 112, 717, 1275};

std::vector<std::string> GameArgs(const TempDir& dir) { return {"--data-dir", (dir / "data").string(), "--rooms", "test"}; }

// A new player's window is large and centred, with the game's icon and name; the player moves
// and resizes it, closes the game, and the next start puts it back just so.
TEST(RenderWindowPlace, FirstStartFillsMostOfTheScreenAndTheNextStartComesBackWhereItWasLeft) {
  if (!HaveXTools()) GTEST_SKIP() << "Xvfb, xdotool or xprop is not installed";
  const TempDir dir("window-place");
  const PrivateXScreen screen(900, 1500, dir / "xvfb.txt");
  ASSERT_TRUE(screen.Ok()) << screen.Why();
  {
    WindowedGame game(screen, GameArgs(dir), dir / "log.txt");
    const std::string id = game.StartAndWaitForWindow();
    ASSERT_FALSE(id.empty()) << game.Log();
    EXPECT_EQ(game.Geometry(id), kFirstOn900x1500);
    // The same picture the installed desktop entry shows (256 x 256), and the game's name.
    EXPECT_EQ(screen.Tool({"xprop", "-id", id, "-notype", "-f", "_NET_WM_ICON", "32c", " = $0, $1", "_NET_WM_ICON"}),
              "_NET_WM_ICON = 256, 256");
    EXPECT_EQ(screen.Tool({"xprop", "-id", id, "-notype", "_NET_WM_NAME"}), "_NET_WM_NAME = \"Scratch Game\"\n");
    screen.Tool({"xdotool", "windowmove", "--sync", id, "40", "60"});
    screen.Tool({"xdotool", "windowsize", "--sync", id, "500", "900"});
    ASSERT_EQ(game.Geometry(id), (XGeometry{40, 60, 500, 900}));
    ASSERT_EQ(game.Quit(), 0) << game.Log();
  }
  WindowedGame again(screen, GameArgs(dir), dir / "log2.txt");
  const std::string id = again.StartAndWaitForWindow();
  ASSERT_FALSE(id.empty()) << again.Log();
  EXPECT_EQ(again.Geometry(id), (XGeometry{40, 60, 500, 900})) << again.Log();
  EXPECT_EQ(again.Quit(), 0) << again.Log();
}

// A window left on a display that is not there any more (a screen twice as wide, now narrower),
// or a kept place that cannot be read, opens as a first start does: centred, at the first size.
// Either way the game says why in one line and keeps the new place for next time.
TEST(RenderWindowPlace, APlaceOnADisplayThatIsGoneOrUnreadableOpensCentred) {
  if (!HaveXTools()) GTEST_SKIP() << "Xvfb, xdotool or xprop is not installed";
  const TempDir dir("window-gone");
  {
    const PrivateXScreen wide(2000, 1500, dir / "xvfb-wide.txt");
    ASSERT_TRUE(wide.Ok()) << wide.Why();
    WindowedGame game(wide, GameArgs(dir), dir / "log-wide.txt");
    const std::string id = game.StartAndWaitForWindow();
    ASSERT_FALSE(id.empty()) << game.Log();
    wide.Tool({"xdotool", "windowmove", "--sync", id, "1200", "100"});
    ASSERT_EQ(game.Geometry(id).x, 1200);
    ASSERT_EQ(game.Quit(), 0) << game.Log();
  }
  const PrivateXScreen narrow(900, 1500, dir / "xvfb-narrow.txt");
  ASSERT_TRUE(narrow.Ok()) << narrow.Why();
  struct Case {
    const char* what;
    const char* stored;  // null: what the last run left
    const char* says;
  };
  const std::vector<Case> cases = {
      {"left on the gone part of the screen", nullptr, "the window's stored place is not used (the display it was on is gone)"},
      {"cut short", "{\"x\": 40, \"y\": 60, \"wid", "the window's stored place cannot be read"},
      {"not a place", "{\"x\": \"left\", \"y\": 60, \"width\": 500, \"height\": 900}", "the window's stored place cannot be read"},
  };
  int run = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.stored) std::ofstream(dir / "data" / "window.json", std::ios::trunc) << c.stored;
    WindowedGame game(narrow, GameArgs(dir), dir / ("log-narrow" + std::to_string(++run) + ".txt"));
    const std::string id = game.StartAndWaitForWindow();
    ASSERT_FALSE(id.empty()) << game.Log();
    EXPECT_EQ(game.Geometry(id), kFirstOn900x1500) << game.Log();
    ASSERT_EQ(game.Quit(), 0) << game.Log();
    EXPECT_NE(game.Log().find(c.says), std::string::npos) << game.Log();
    EXPECT_NE(ReadFile(dir / "data" / "window.json").find("\"x\": 91"), std::string::npos) << ReadFile(dir / "data" / "window.json");
  }
}

// A game left full screen starts full screen again, and still knows the window it goes back to.
TEST(RenderWindowPlace, FullScreenIsKeptWithTheWindowItGoesBackTo) {
  if (!HaveXTools()) GTEST_SKIP() << "Xvfb, xdotool or xprop is not installed";
  const TempDir dir("window-full");
  const PrivateXScreen screen(900, 1500, dir / "xvfb.txt");
  ASSERT_TRUE(screen.Ok()) << screen.Why();
  std::filesystem::create_directories(dir / "data");
  std::ofstream(dir / "data" / "window.json") << "{\"x\": 40, \"y\": 60, \"width\": 500, \"height\": 900, \"fullScreen\": true}";
  WindowedGame game(screen, GameArgs(dir), dir / "log.txt");
  ASSERT_FALSE(game.StartAndWaitForWindow().empty()) << game.Log();
  ASSERT_EQ(game.Quit(), 0) << game.Log();
  const std::string kept = ReadFile(dir / "data" / "window.json");
  for (const char* field : {"\"fullScreen\": true", "\"x\": 40", "\"y\": 60", "\"width\": 500", "\"height\": 900"})
    EXPECT_NE(kept.find(field), std::string::npos) << field << " in " << kept;
}

// Minimised, the game stops (no frames); given back its window, it goes on where it was: the
// frames it was asked to run are run after all and it ends by itself. With no window manager
// on the screen, the minimising is the state a desktop's manager sets on the window.
TEST(RenderWindowPlace, AMinimisedWindowGoesOnWhenItIsShownAgain) {
  if (!HaveXTools()) GTEST_SKIP() << "Xvfb, xdotool or xprop is not installed";
  const TempDir dir("window-minimised");
  const PrivateXScreen screen(900, 1500, dir / "xvfb.txt");
  ASSERT_TRUE(screen.Ok()) << screen.Why();
  std::vector<std::string> args = GameArgs(dir);
  args.insert(args.end(), {"--quit-after-frames", "240"});
  WindowedGame game(screen, args, dir / "log.txt");
  const std::string id = game.StartAndWaitForWindow();
  ASSERT_FALSE(id.empty()) << game.Log();
  for (const char* state : {"_NET_WM_STATE_HIDDEN", "_NET_WM_STATE_FOCUSED"})
    screen.Tool({"xprop", "-id", id, "-f", "_NET_WM_STATE", "32a", "-set", "_NET_WM_STATE", state});
  EXPECT_EQ(game.WaitForExit(), 0) << game.Log();
}

}  // namespace
