#include <gtest/gtest.h>

#include <string>

#include "core/RoomTuning.h"
#include "platform/runtime/AppContext.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Room.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "presentation/FlowTextView.h"
#include "rooms/BannerBuilder.h"
#include "rooms/UiBuilder.h"

namespace {

// The banner as the room builds it, with three messages moving 10 a frame and a rest of half a
// second (8 frames of 1/16 s). The labels are 660 wide: each comes in at 660 and the next one
// follows once it is at -330, 99 frames later.
class FlowTextViewTest : public ::testing::Test {
protected:
  static constexpr double kFrame = 1.0 / 16;

  void SetUp() override {
    RoomTuning tuning;
    tuning.flowText._Arr_FlowString = {"A", "B", "C"};
    tuning.flowText._Float_FlowSpeed = 10.0f;
    tuning.flowText._Float_Interval = 0.5f;
    engine_.Rooms().Register(0, "R", [this, tuning](Room& room) {
      UiBuilder ui(room);
      view_ = &BannerBuilder::Build(ui, ui.Canvas("Canvas"), tuning);
    });
    engine_.LoadRoomNow(0);
    Run(1);
  }
  void Run(int frames) {
    for (int i = 0; i < frames; ++i) engine_.RunFrame(kFrame);
  }
  float X(int label) const {
    const Text* t = label == 0 ? view_->_Text_FlowText_0 : view_->_Text_FlowText_1;
    return t->GetGameObject().GetRectTransform()->AnchoredPosition().x;
  }
  const std::string& Shows(int label) const {
    return (label == 0 ? view_->_Text_FlowText_0 : view_->_Text_FlowText_1)->GetText();
  }

  AppContext ctx_;
  Engine engine_{ctx_};
  FlowTextView* view_ = nullptr;
};

TEST_F(FlowTextViewTest, MessagesTakeTheLabelsInTurnAndTheCycleStartsAgainAfterTheRest) {
  EXPECT_EQ(Shows(0), "A");
  EXPECT_FLOAT_EQ(X(0), 660);
  Run(98);
  EXPECT_FLOAT_EQ(X(0), -320);
  EXPECT_EQ(Shows(1), "") << "the second message waits for the first to reach -330";
  Run(1);
  EXPECT_FLOAT_EQ(X(0), -330);
  EXPECT_EQ(Shows(1), "B");
  EXPECT_FLOAT_EQ(X(1), 660);
  EXPECT_EQ(view_->CurrentIndex(), 1);
  // The first keeps moving out with the second; the third comes back on the first label.
  Run(99);
  EXPECT_FLOAT_EQ(X(1), -330);
  EXPECT_EQ(Shows(0), "C");
  EXPECT_FLOAT_EQ(X(0), 660);
  Run(99);
  EXPECT_FLOAT_EQ(X(0), -330);
  EXPECT_FLOAT_EQ(X(1), -1320);
  // The rest: only the last message moves on; then the first message starts again on label 0.
  Run(7);
  EXPECT_FLOAT_EQ(X(0), -400);
  EXPECT_FLOAT_EQ(X(1), -1320);
  EXPECT_EQ(Shows(0), "C");
  Run(1);
  EXPECT_EQ(Shows(0), "A");
  EXPECT_FLOAT_EQ(X(0), 660);
  EXPECT_EQ(view_->CurrentIndex(), 0);
  // And the whole cycle again, the same length.
  Run(3 * 99 + 8);
  EXPECT_EQ(Shows(0), "A");
  EXPECT_FLOAT_EQ(X(0), 660);
}

TEST_F(FlowTextViewTest, TheBannerTakesNoTap) {
  const GameObject* frame = view_->_Rtr_Frame ? &view_->_Rtr_Frame->GetGameObject() : nullptr;
  ASSERT_NE(frame, nullptr);
  for (const Text* t : {view_->_Text_FlowText_0, view_->_Text_FlowText_1}) EXPECT_FALSE(t->RaycastTarget());
}

}  // namespace
