/*
 * Runs short scripts through the headless runner and checks what the screenshot command leaves
 * behind: the exit code, the error text and the picture file. Scripts and files live under a
 * temporary folder that belongs to the test. A good run is checked by loading the PNG again and
 * reading single pixels, a failed one by the script line number and message in the collected
 * errors.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/ScriptRun.h"
#include "support/TempDir.h"

namespace {

// The headless runner on the runtime's test rooms, writing into a fresh folder.
class RenderScreenshot : public ::testing::Test {
protected:
  // Returns the exit code and appends the error text to err_, so a test that runs twice must clear
  // err_ in between to tell the messages apart.
  int Run(const std::string& script) {
    const ScriptResult r = RunScript(HeadlessOptions(dir_ / "data", "test"), script);
    err_ << r.err;
    return r.code;
  }

  static SDL_Color PixelOf(SDL_Surface* s, int x, int y) {
    // A loaded PNG may have another pixel layout. RGBA32 puts the bytes in the order r, g, b, a on
    // any machine, four per pixel; the converted copy is freed here, while the caller keeps `s`.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    const uint8_t* p = static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch + x * 4;
    const SDL_Color c{p[0], p[1], p[2], p[3]};
    SDL_FreeSurface(rgba);
    return c;
  }

  TempDir dir_{"shot"};
  std::ostringstream err_;
};

TEST_F(RenderScreenshot, WritesTheFrameAsAPngMakingItsFolder) {
  const auto file = dir_ / "deep" / "er" / "shot.png";
  ASSERT_EQ(Run("launch\nframes 1\nscreenshot " + file.string() + "\n"), 0) << err_.str();
  SDL_Surface* png = IMG_Load(file.string().c_str());
  ASSERT_NE(png, nullptr) << IMG_GetError();
  EXPECT_EQ(png->w, 720);
  EXPECT_EQ(png->h, 1280);
  // The middle of the test room's first button, in its orange, on the cream background.
  const SDL_Color button = PixelOf(png, 250, 340);
  EXPECT_EQ(button.r, 250);
  EXPECT_EQ(button.g, 158);
  EXPECT_EQ(button.b, 64);
  const SDL_Color background = PixelOf(png, 10, 1270);
  EXPECT_EQ(background.r, 0xFF);
  EXPECT_EQ(background.g, 0xF4);
  EXPECT_EQ(background.b, 0xE0);
  SDL_FreeSurface(png);
}

TEST_F(RenderScreenshot, ARelativePathIsTakenFromTheWorkingDirectory) {
  // The working directory belongs to the whole process. It is put back before the assertion,
  // because a failing ASSERT leaves the test at once and would skip the restore.
  const auto before = std::filesystem::current_path();
  std::filesystem::current_path(dir_);
  // The space in the name shows that the command takes the rest of the line as one path.
  const int code = Run("launch\nscreenshot shots/a b.png\n");
  std::filesystem::current_path(before);
  ASSERT_EQ(code, 0) << err_.str();
  EXPECT_TRUE(std::filesystem::exists(dir_ / "shots" / "a b.png"));
}

TEST_F(RenderScreenshot, AFileThatCannotBeWrittenStopsTheRun) {
  // A plain file stands where the folder would have to be. The temporary stream closes at the end
  // of this statement, so the file is in place before the run.
  std::ofstream(dir_ / "plain-file") << "not a folder";
  const auto file = dir_ / "plain-file" / "shot.png";
  EXPECT_EQ(Run("launch\nscreenshot " + file.string() + "\nframes 1\n"), 1);
  EXPECT_NE(err_.str().find("t.scn:2: cannot make the folder"), std::string::npos) << err_.str();
}

TEST_F(RenderScreenshot, NeedsARunningGameAndAFile) {
  EXPECT_EQ(Run("screenshot x.png\n"), 1);
  EXPECT_NE(err_.str().find("t.scn:1: \"screenshot\" needs a running game"), std::string::npos) << err_.str();
  // Empties the log, so the next search can only match the second run's message.
  err_.str("");
  EXPECT_EQ(Run("launch\nscreenshot\n"), 1);
  EXPECT_NE(err_.str().find("t.scn:2: usage: screenshot FILE.png"), std::string::npos) << err_.str();
}

}  // namespace
