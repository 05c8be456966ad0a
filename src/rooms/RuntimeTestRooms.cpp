/*
 * Builds two test rooms with the same content, which differ only in the number in their title.
 * Each holds a falling coin, an animated badge, a scrolling list and a column of buttons whose
 * taps go to one RuntimeProbe, which shows the count on a label. Listeners hold references to
 * components made in the same build, so those must live as long as the buttons do. The overlapping
 * buttons at the bottom depend on creation order: what is made later lies on top and meets the tap
 * first.
 */
#include "rooms/RuntimeTestRooms.h"

#include <cmath>
#include <string>

#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorLibrary.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/runtime/AppContext.h"
#include "platform/runtime/Camera.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/Room.h"
#include "platform/runtime/RoomLoader.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Text.h"
#include "rooms/RuntimeProbe.h"

namespace {

// Position and size are relative to the parent; the anchors and the pivot stay at their defaults.
GameObject& Element(Room& room, GameObject& parent, const char* name, Vec2 pos, Vec2 size) {
  GameObject& o = room.CreateObject(name, &parent);
  RectTransform& rt = o.AddComponent<RectTransform>();
  rt.SetAnchoredPosition(pos);
  rt.SetSizeDelta(size);
  return o;
}

// A coloured box of 300 by 90 with a text child of the same size. The main column places these 110
// apart, which leaves 20 between them.
Button& MakeButton(Room& room, GameObject& parent, const char* name, Vec2 pos, const char* label) {
  GameObject& o = Element(room, parent, name, pos, {300, 90});
  o.AddComponent<Image>().SetColor({0.98f, 0.62f, 0.25f, 1});
  Button& b = o.AddComponent<Button>();
  GameObject& t = Element(room, o, "Label", {0, 0}, {300, 90});
  t.AddComponent<Text>().SetText(label);
  return b;
}

// A badge that pops when its button is pressed, driven by a shipped animation controller.
void BuildPulseBadge(Room& room, GameObject& canvas) {
  GameObject& badge = Element(room, canvas, "PulseBadge", {-250, 300}, {90, 90});
  badge.AddComponent<Image>().SetSprite("UI/Alert");
  GameObject& flash = Element(room, badge, "Flash", {0, 0}, {120, 120});
  Image& glow = flash.AddComponent<Image>();
  glow.SetColor({1.0f, 0.83f, 0.23f, 0.8f});
  // The flash is larger than the badge, and without this it could take taps meant for what lies
  // beneath it.
  glow.SetRaycastTarget(false);
  flash.SetActive(false);
  Animator& anim = badge.AddComponent<Animator>();
  // Without an animation library the badge keeps an animator that has no controller.
  if (const auto* lib = room.GetEngine().Context().Service<AnimatorLibrary>()) anim.SetController(lib->Find("example_pulse"));
  Button& pulse = MakeButton(room, canvas, "PulseButton", {-250, 190}, "Pulse");
  // Narrower than the usual 300: this button stands 250 left of the main column and would
  // otherwise overlap it by 50.
  pulse.GetGameObject().GetRectTransform()->SetSizeDelta({180, 80});
  pulse.AddListener([&anim] { anim.SetTrigger("Pulse"); });
}

// A coin that drops onto a shelf under gravity, seen through the room's camera.
void BuildFallingCoin(Room& room) {
  GameObject& cam = room.CreateObject("Main Camera");
  cam.SetTag("MainCamera");
  cam.AddComponent<Camera>();

  GameObject& shelf = room.CreateObject("Shelf");
  shelf.GetTransform().SetLocalPosition({2.6f, -1.0f});
  shelf.GetTransform().SetLocalScale({1.6f, 0.75f});
  shelf.AddComponent<SpriteRenderer>().SetSprite("UI/Bar_Back");
  // Scaled, the box is 1.28 * 1.6 = 2.048 wide and 0.4 * 0.75 = 0.3 high, so its top lies at -1.0
  // + 0.15 = -0.85. The coin, with a radius of 0.3, comes to rest with its centre near -0.55.
  shelf.AddComponent<BoxCollider2D>().SetSize({1.28f, 0.4f});  // the bar's own size; the scale applies

  GameObject& coin = room.CreateObject("FallingCoin");
  coin.GetTransform().SetLocalPosition({2.6f, 3.0f});
  coin.AddComponent<SpriteRenderer>().SetSprite("Sprite/Coin");
  // The body type is left at its default, so that gravity pulls the coin down.
  coin.AddComponent<Rigidbody2D>();
  coin.AddComponent<CircleCollider2D>().SetRadius(0.3f);
}

// A list of ten rows in a window that shows five, for drags, glides and the wheel. One label
// shows how far it is scrolled (what its listeners hear), the other the row tapped last.
void BuildScrollList(Room& room, GameObject& canvas) {
  constexpr int kRows = 10;
  constexpr float kRowHeight = 80.0f;
  GameObject& window = Element(room, canvas, "ScrollList", {-255, -250}, {200, 400});
  window.AddComponent<Image>().SetColor({0.86f, 0.88f, 0.9f, 1});
  ScrollView& scroll = window.AddComponent<ScrollView>();
  GameObject& viewport = room.CreateObject("Viewport", &window);
  RectTransform& view = viewport.AddComponent<RectTransform>();
  view.SetAnchors({0, 0}, {1, 1});
  GameObject& content = room.CreateObject("Content", &viewport);
  RectTransform& contentRect = content.AddComponent<RectTransform>();
  contentRect.SetAnchors({0, 1}, {1, 1});
  // Pinned by its top edge, so the list starts at row 0 and grows downwards.
  contentRect.SetPivot({0.5f, 1});
  // The width follows the viewport. The height is 10 * 80 = 800, which in a window of 400 leaves
  // 400 to scroll.
  contentRect.SetSizeDelta({0, kRows * kRowHeight});
  scroll.SetViewport(&view);
  scroll.SetContent(&contentRect);

  GameObject& at = Element(room, canvas, "_Text_ListAt", {-255, 80}, {200, 36});
  Text& atText = at.AddComponent<Text>();
  atText.SetFontSize(22);
  atText.SetColor({0.2f, 0.23f, 0.25f, 1});
  atText.SetText("scrolled 0");
  GameObject& picked = Element(room, canvas, "_Text_ListPicked", {-255, 40}, {200, 36});
  Text& pickedText = picked.AddComponent<Text>();
  pickedText.SetFontSize(22);
  pickedText.SetColor({0.2f, 0.23f, 0.25f, 1});
  pickedText.SetText("picked none");

  for (int i = 0; i < kRows; ++i) {
    const std::string name = "Row" + std::to_string(i);
    GameObject& row = room.CreateObject(name, &content);
    RectTransform& rt = row.AddComponent<RectTransform>();
    rt.SetAnchors({0, 1}, {1, 1});
    rt.SetPivot({0.5f, 1});
    // Row 3 starts 240 below the top and is 70 high, so it ends at 310, and row 4 starts at 320.
    rt.SetAnchoredPosition({0, -kRowHeight * static_cast<float>(i)});
    rt.SetSizeDelta({-20, kRowHeight - 10});  // a gap between rows, where only the list is
    row.AddComponent<Image>().SetColor({0.98f, 0.62f, 0.25f, 1});
    GameObject& label = Element(room, row, "Label", {0, 0}, {180, 70});
    label.AddComponent<Text>().SetText("Row " + std::to_string(i));
    // The index is captured by value, because the loop variable is gone by the time a row is
    // tapped.
    row.AddComponent<Button>().AddListener([&pickedText, i] { pickedText.SetText("picked Row " + std::to_string(i)); });
  }
  // Ignores the value it is passed and reads the content's position instead, rounded to a whole
  // number so that the label is easy to compare.
  scroll.AddListener([&scroll, &atText](Vec2) {
    atText.SetText("scrolled " + std::to_string(std::lround(scroll.ContentPosition().y)));
  });
}

void BuildRoom(Room& room, int index) {
  GameObject& canvasObj = room.CreateObject("Canvas");
  canvasObj.AddComponent<RectTransform>();
  canvasObj.AddComponent<Canvas>();

  BuildFallingCoin(room);
  BuildPulseBadge(room, canvasObj);
  BuildScrollList(room, canvasObj);

  GameObject& probeObj = room.CreateObject("RuntimeProbe");
  RuntimeProbe& probe = probeObj.AddComponent<RuntimeProbe>();

  GameObject& counter = Element(room, canvasObj, "_Text_Counter", {0, 500}, {600, 80});
  // The probe's Show does nothing while this pointer is null.
  probe._Text_Counter = &counter.AddComponent<Text>();
  probe._Text_Counter->SetColor({0.2f, 0.23f, 0.25f, 1});

  GameObject& title = Element(room, canvasObj, "RoomTitle", {0, 580}, {600, 60});
  Text& titleText = title.AddComponent<Text>();
  titleText.SetText("room " + std::to_string(index));
  titleText.SetColor({0.2f, 0.23f, 0.25f, 1});

  MakeButton(room, canvasObj, "CountButton", {0, 300}, "Count").AddListener([&probe] { probe.OnClickedCount(); });
  MakeButton(room, canvasObj, "WriteButton", {0, 190}, "Write").AddListener([&probe] { probe.OnClickedWrite(); });
  MakeButton(room, canvasObj, "FlushButton", {0, 80}, "Flush").AddListener([&probe] { probe.OnClickedFlush(); });
  MakeButton(room, canvasObj, "NextRoomButton", {0, -30}, "Next room").AddListener([&probe] {
    probe.OnClickedNextRoom();
  });
  MakeButton(room, canvasObj, "QuitButton", {0, -140}, "Quit").AddListener([&probe] { probe.OnClickedQuit(); });

  // A button behind a cover: the cover takes the tap.
  MakeButton(room, canvasObj, "CoveredButton", {0, -250}, "Covered").AddListener([&probe] { probe.OnClickedCount(); });
  // Made after the button and 10 larger on each side, so no edge of the button is left to tap. The
  // count must not change here.
  GameObject& cover = Element(room, canvasObj, "Cover", {0, -250}, {320, 110});
  cover.AddComponent<Image>().SetColor({0.2f, 0.2f, 0.3f, 0.6f});

  // A disabled button lying over a working one: the tap is swallowed.
  MakeButton(room, canvasObj, "UnderButton", {0, -360}, "Under").AddListener([&probe] { probe.OnClickedCount(); });
  // Same place and size as the button before it, and made later, so it lies on top.
  Button& disabled = MakeButton(room, canvasObj, "DisabledButton", {0, -360}, "Disabled");
  disabled.AddListener([&probe] { probe.OnClickedCount(); });
  disabled.SetInteractable(false);

  // Hidden buttons are not there for taps: the one below answers.
  MakeButton(room, canvasObj, "BelowHiddenButton", {0, -470}, "Below").AddListener([&probe] {
    probe.OnClickedCount();
  });
  Button& hidden = MakeButton(room, canvasObj, "HiddenButton", {0, -470}, "Hidden");
  // Counts twice, so that a wrong tap can be told apart: the label goes up by 1 if the button
  // below answered and by 2 if this one did.
  hidden.AddListener([&probe] {
    probe.OnClickedCount();
    probe.OnClickedCount();
  });
  hidden.GetGameObject().SetActive(false);
}

}  // namespace

// The indices must stay 0 and 1, as the probe's "Next room" button switches between exactly these
// two.
void RuntimeTestRooms::RegisterAll(RoomLoader& rooms) {
  rooms.Register(0, "Test0", [](Room& room) { BuildRoom(room, 0); });
  rooms.Register(1, "Test1", [](Room& room) { BuildRoom(room, 1); });
}
