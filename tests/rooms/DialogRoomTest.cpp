/*
 * Starts the whole application headless with scripted services and checks the dialogs as they
 * stand in its current room: their paths, their hidden state, their sprites and the font sizes of
 * their labels. The fixture runs one frame after the start, and each test then looks objects up by
 * type or by path. The last test does without the fixture and plays a script through RunScript,
 * checking the exit code and both outputs.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include "app/Application.h"
#include "app/LaunchOptions.h"
#include "persistence/Clock.h"
#include "platform/net/ScriptedNetwork.h"
#include "platform/render/Renderer.h"
#include "platform/render/SpriteLibrary.h"
#include "platform/render/TextRenderer.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Room.h"
#include "platform/services/ScriptedGameServices.h"
#include "platform/services/ScriptedShell.h"
#include "platform/time/SimulatedClock.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "presentation/NoticeView.h"
#include "presentation/NoticeView_Reward.h"
#include "presentation/NoticeView_YorN.h"
#include "presentation/PopControl.h"
#include "presentation/ToastControl.h"
#include "support/ScriptRun.h"
#include "support/TempDir.h"

// The dialogs in the game's own room: where other features find them, and what they are drawn with.
namespace {
namespace fs = std::filesystem;

class DialogRoom : public ::testing::Test {
protected:
  void SetUp() override {
    options_.headless = true;
    options_.dataDir = dir_;
    app_ = std::make_unique<Application>(options_, clock_, network_, shell_, 1);
    // The scripted services are handed over before Start, so the application has them from its
    // first step.
    app_->UseGameServices(std::make_unique<ScriptedGameServices>());
    app_->Start();
    app_->RunFrame(1.0 / 60);
  }
  void TearDown() override {
    // Ends the application while the clock, network and shell passed to its constructor still
    // exist.
    app_.reset();
  }
  Room& GetRoom() { return *app_->GetEngine().CurrentRoom(); }

  TempDir dir_{"dialog-room"};
  LaunchOptions options_;
  SimulatedClock clock_;
  ScriptedNetwork network_;
  ScriptedShell shell_;
  std::unique_ptr<Application> app_;
};

TEST_F(DialogRoom, EveryDialogIsFoundHiddenAtItsPath) {
  Room& room = GetRoom();
  const struct {
    const char* path;
    Component* found;
  } dialogs[] = {{"DialogCanvas/NoticeView", room.Instance<NoticeView>()},
                 {"DialogCanvas/NoticeView_Reward", room.Instance<NoticeView_Reward>()},
                 {"DialogCanvas/NoticeView_YorN", room.Instance<NoticeView_YorN>()},
                 {"DialogCanvas/PopControl", PopControl::Instance(room)}};
  for (const auto& d : dialogs) {
    ASSERT_NE(d.found, nullptr) << d.path;
    // Compares addresses: the lookup by type and the lookup by path must lead to the same object,
    // not merely to two that both exist.
    EXPECT_EQ(&d.found->GetGameObject(), room.Find(d.path)) << d.path;
    EXPECT_FALSE(d.found->GetGameObject().ActiveInHierarchy()) << d.path;
  }
  // The notice is its own object, not the reward notice that derives from it.
  EXPECT_EQ(room.Instance<NoticeView>()->GetGameObject().Name(), "NoticeView");
  ToastControl* toast = ToastControl::Instance(room);
  ASSERT_NE(toast, nullptr);
  EXPECT_TRUE(toast->GetGameObject().ActiveInHierarchy()) << "the toast area runs its display";
  // These paths leave out DialogCanvas, unlike the ones in the table above, so Find must also
  // accept a path that starts below the canvas.
  for (const char* path : {"NoticeView/_Text_Title", "NoticeView/_Text_Description", "NoticeView/OKButton",
                           "NoticeView_Reward/_Image_Icon", "NoticeView_Reward/OKButton", "NoticeView_YorN/_Text_Title",
                           "NoticeView_YorN/_Text_Desc", "NoticeView_YorN/BtnYES", "NoticeView_YorN/BtnNO",
                           "PopControl/img_Background", "PopControl/text_Title", "PopControl/text_Desc",
                           "PopControl/button_OK", "PopControl/button_AD", "PopControl/button_CANCEL",
                           "PopControl/button_NEVER", "ToastControl/img_icon", "ToastControl/text_Title",
                           "ToastControl/text_Desc", "QuitButton", "PopUpView/_Image_Frame/_Btn_Reset"})
    EXPECT_NE(room.Find(path), nullptr) << path;
}

TEST_F(DialogRoom, TheClockTakesItsRoomsOfflineLimit) {
  Clock* clock = GetRoom().Instance<Clock>();
  ASSERT_NE(clock, nullptr);
  // 28800 seconds is eight hours.
  EXPECT_EQ(clock->_Double_OffLineTime_MAX, 28800.0);
}

TEST_F(DialogRoom, EverySpriteTheDialogsShowIsPainted) {
  // Must come before the lookup below, which expects the sprite library to be there.
  app_->EnsureSprites();
  const SpriteLibrary* sprites = app_->Context().Service<SpriteLibrary>();
  ASSERT_NE(sprites, nullptr);
  GameObject* canvas = GetRoom().Find("DialogCanvas");
  ASSERT_NE(canvas, nullptr);
  int images = 0;
  // A std::function, because the lambda has to call itself by name for the children. It does not
  // look at the active state, so the hidden dialogs are searched too, and images without a sprite
  // name are passed over.
  const std::function<void(const GameObject&)> visit = [&](const GameObject& o) {
    if (const Image* img = o.GetComponent<Image>(); img && !img->Sprite().empty()) {
      ++images;
      EXPECT_NE(sprites->Find(img->Sprite()), nullptr) << o.Name() << ": " << img->Sprite();
    }
    for (const GameObject* child : o.Children()) visit(*child);
  };
  visit(*canvas);
  // Without this the test would also pass if the walk met no image with a sprite.
  EXPECT_GT(images, 0);
  // The pictures the dialogs swap in later.
  const NoticeView_Reward* reward = GetRoom().Instance<NoticeView_Reward>();
  // These names are held in fields of the components, so the walk over the images can miss them.
  for (const std::string& name : {reward->_Sprite_Gem, reward->_SPrite_Coin, ToastControl::Instance(GetRoom())->icon})
    EXPECT_NE(sprites->Find(name), nullptr) << name;
}

// The pop-up's buttons are small: their words are drawn smaller than a big button's would be,
// so that "CANCEL" keeps clear of the rounded ends of its face.
TEST_F(DialogRoom, ThePopUpsSmallButtonsDrawTheirWordsSmaller) {
  TextRenderer& labels = app_->GetRenderer().Labels();
  for (const char* path : {"PopControl/button_OK/Label", "PopControl/button_AD/Label", "PopControl/button_CANCEL/Label",
                           "PopControl/button_NEVER/Label"}) {
    GameObject* label = GetRoom().Find(path);
    ASSERT_NE(label, nullptr) << path;
    const Text& text = *label->GetComponent<Text>();
    // The size is worked out from the text and the label's own rectangle. Small buttons only have
    // an upper bound of 24, while the full-size button below must come out at exactly 33.
    EXPECT_LE(labels.FontSizeFor(text, label->GetRectTransform()->Size()), 24) << path;
  }
  // A dialog's full-size button keeps the size that suits its height.
  GameObject* ok = GetRoom().Find("NoticeView/OKButton/Label");
  ASSERT_NE(ok, nullptr);
  EXPECT_EQ(labels.FontSizeFor(*ok->GetComponent<Text>(), ok->GetRectTransform()->Size()), 33);
}

// A script that quits the game through the confirmation, and what the runner makes of it.
TEST(DialogQuitInAScript, TheRunnerTellsOfTheQuitAndRefusesLaterCommands) {
  const TempDir dir("dialog-quit");
  const ScriptResult r =
      RunScript(HeadlessOptions(dir), "set-pref KEY_20 I 1\nlaunch\ntap QuitButton\ntap NoticeView_YorN/BtnYES\nwait 1\nframes 1\n", "q.scn");
  EXPECT_EQ(r.code, 1);
  EXPECT_EQ(r.out, "quit requested\n");
  EXPECT_EQ(r.err, "q.scn:6: \"frames\" needs a running game: the game has quit\n");
}

}  // namespace
