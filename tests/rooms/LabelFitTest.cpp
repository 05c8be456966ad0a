#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "app/Application.h"
#include "app/LaunchOptions.h"
#include "core/GameManager.h"
#include "core/PrefKeys.h"
#include "platform/net/ScriptedNetwork.h"
#include "platform/render/Renderer.h"
#include "platform/render/TextRenderer.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Room.h"
#include "platform/services/ScriptedGameServices.h"
#include "platform/services/ScriptedShell.h"
#include "platform/store/PreferenceStore.h"
#include "platform/time/SimulatedClock.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "tabs/Tap.h"
#include "tabs/TapView.h"

// Late in the game the figures are long: 10^40 money is a 54-character wallet and every price
// carries a two-letter unit. The labels of the top bar, the tab panel and the spin button are
// each one line, and at such figures that line still fits its rectangle.
namespace {
namespace fs = std::filesystem;

class LabelFit : public ::testing::Test {
protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("sg-label-fit-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    options_.headless = true;
    options_.dataDir = dir_;
  }
  void TearDown() override {
    app_.reset();
    fs::remove_all(dir_);
  }

  void Launch() {
    app_ = std::make_unique<Application>(options_, clock_, network_, shell_, 1);
    app_->UseGameServices(std::make_unique<ScriptedGameServices>());
    app_->Start();
    app_->RunFrame(1.0 / 60);
  }
  Room& GetRoom() { return *app_->GetEngine().CurrentRoom(); }

  // Every shown label under `root`, with the path it is found at.
  void ForEachShownLabel(const GameObject& root, const std::function<void(const Text&, const std::string&)>& visit) {
    const std::function<void(const GameObject&, const std::string&)> walk = [&](const GameObject& o, const std::string& path) {
      if (!o.ActiveInHierarchy()) return;
      if (const Text* t = o.GetComponent<Text>(); t && !t->GetText().empty()) visit(*t, path);
      for (const GameObject* child : o.Children()) walk(*child, path + "/" + child->Name());
    };
    walk(root, root.Name());
  }

  fs::path dir_;
  LaunchOptions options_;
  SimulatedClock clock_;
  ScriptedNetwork network_;
  ScriptedShell shell_;
  std::unique_ptr<Application> app_;
};

TEST_F(LabelFit, AtTenToTheFortyWithEveryTicketOwnedEveryLabelIsOneLineInsideItsRectangle) {
  Launch();
  const int tickets = static_cast<int>(GetRoom().Instance<GameManager>()->_Arr_LotteryInfo.size());
  PreferenceStore& prefs = app_->Prefs();
  prefs.SetString(PrefKeys::Money, "1E+40");
  for (int i = 0; i < tickets; ++i) prefs.SetInt(PrefKeys::Indexed(PrefKeys::LotteryLevelPrefix, i), 1);
  prefs.SetInt(PrefKeys::Gem, 2000000000);
  app_->Quit();
  Launch();

  // The lottery tab at its end, where the dearest prices are.
  TapView* view = GetRoom().Instance<TapView>();
  ASSERT_NE(view, nullptr);
  view->OnClickedTapButton(TapView::_INDEX_LOTTERY);
  for (int i = 0; i < 30; ++i) app_->RunFrame(1.0 / 60);
  ASSERT_GT(view->_Arr_Tap[0]->_Int_CurrentIndex, 0);

  TextRenderer& labels = app_->GetRenderer().Labels();
  int checked = 0;
  for (const char* rootPath : {"TopBar", "TapView", "RotatingPlateButton"}) {
    const GameObject* root = GetRoom().Find(rootPath);
    ASSERT_NE(root, nullptr) << rootPath;
    ForEachShownLabel(*root, [&](const Text& text, const std::string& path) {
      ++checked;
      const Vec2 box = text.GetGameObject().GetRectTransform()->Size();
      EXPECT_TRUE(text.SingleLine()) << path << " \"" << text.GetText() << "\" may wrap";
      const LabelImage* image = labels.Prepare(text, box);
      ASSERT_NE(image, nullptr) << path;
      EXPECT_LE(image->width, box.x) << path << " \"" << text.GetText() << "\" is wider than its rectangle";
      EXPECT_LE(image->height, box.y) << path << " \"" << text.GetText() << "\" is taller than its rectangle";
    });
  }
  ASSERT_GT(checked, 0);
  // The figures this is about are really shown.
  EXPECT_EQ(GetRoom().Find("TopBar/T_Money")->GetComponent<Text>()->GetText().size(), 54u);
}

}  // namespace
