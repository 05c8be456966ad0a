#include "rooms/UiBuilder.h"

#include "platform/runtime/Room.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace {
// The share of a button's width its label keeps clear of on each side.
constexpr float kButtonLabelInset = 0.125f;
}  // namespace

GameObject& UiBuilder::Canvas(const std::string& name, int sortingOrder) {
  GameObject& o = room_.CreateObject(name);
  o.AddComponent<RectTransform>();
  o.AddComponent<::Canvas>().SetSortingOrder(sortingOrder);
  return o;
}

GameObject& UiBuilder::Rect(GameObject& parent, const std::string& name, Vec2 pos, Vec2 size, Vec2 anchor) {
  GameObject& o = room_.CreateObject(name, &parent);
  RectTransform& rt = o.AddComponent<RectTransform>();
  rt.SetAnchors(anchor, anchor);
  rt.SetAnchoredPosition(pos);
  rt.SetSizeDelta(size);
  return o;
}

GameObject& UiBuilder::Fill(GameObject& parent, const std::string& name) {
  GameObject& o = room_.CreateObject(name, &parent);
  RectTransform& rt = o.AddComponent<RectTransform>();
  rt.SetAnchors({0, 0}, {1, 1});
  rt.SetSizeDelta({0, 0});
  return o;
}

Image& UiBuilder::AddImage(GameObject& obj, const std::string& sprite, Color color) {
  Image& img = obj.AddComponent<Image>();
  img.SetSprite(sprite);
  img.SetColor(color);
  return img;
}

Text& UiBuilder::AddText(GameObject& obj, const std::string& text, int size, Color color, const std::string& font) {
  Text& t = obj.AddComponent<Text>();
  t.SetText(text);
  t.SetFontSize(size);
  t.SetColor(color);
  t.SetFont(font);
  return t;
}

Text& UiBuilder::AddLabel(GameObject& parent, const TextDef& def) {
  GameObject& o = Rect(parent, def.name, def.pos, def.size, def.anchor);
  o.GetRectTransform()->SetPivot(def.pivot);
  Text& t = AddText(o, def.text, def.fontSize, def.color, def.font);
  t.SetAlignment(def.alignment);
  t.SetLineSpacing(def.lineSpacing);
  // A single-line label shrinks to keep its one line inside the rectangle.
  t.SetSingleLine(def.singleLine);
  if (def.bestFit || def.singleLine) {
    t.SetBestFit(true);
    t.SetBestFitMaxSize(def.fontSize);
    t.SetBestFitMinSize(def.bestFitMinSize);
  }
  return t;
}

Button& UiBuilder::AddButton(GameObject& parent, const ButtonDef& def) {
  GameObject& o = Rect(parent, def.name, def.pos, def.size, def.anchor);
  AddImage(o, def.sprite);
  Button& b = o.AddComponent<Button>();
  if (!def.label.empty()) {
    GameObject& l = Fill(o, "Label");
    // The word keeps clear of the button's rounded rim: an eighth of the width on each side.
    l.GetRectTransform()->SetSizeDelta({-def.size.x * kButtonLabelInset * 2.0f, 0.0f});
    const int size = def.labelSize > 0 ? def.labelSize : static_cast<int>(def.size.y * 0.4f);
    Text& text = AddText(l, def.label, size, Palette::White);
    // A long word shrinks to stay on its button, on one line, rather than spilling over the
    // edges or breaking in two.
    text.SetSingleLine(true);
    text.SetBestFit(true);
    text.SetBestFitMaxSize(size);
  }
  return b;
}
