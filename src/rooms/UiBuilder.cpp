#include "rooms/UiBuilder.h"

#include "platform/runtime/Room.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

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

Button& UiBuilder::MakeButton(GameObject& parent, const std::string& name, Vec2 pos, Vec2 size,
                              const std::string& sprite, const std::string& label, Vec2 anchor) {
  GameObject& o = Rect(parent, name, pos, size, anchor);
  AddImage(o, sprite);
  Button& b = o.AddComponent<Button>();
  if (!label.empty()) {
    GameObject& l = Fill(o, "Label");
    Text& text = AddText(l, label, static_cast<int>(size.y * 0.4f), {1, 1, 1, 1});
    // A long word shrinks to stay on its button rather than spilling over the edges.
    text.SetBestFit(true);
    text.SetBestFitMaxSize(text.FontSize());
  }
  return b;
}
