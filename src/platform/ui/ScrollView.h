#pragma once

#include <functional>

#include "platform/runtime/Component.h"
#include "platform/runtime/Vec2.h"
#include "platform/ui/UiEvent.h"

class RectTransform;

// A scrolling list: the Content rectangle moves inside the Viewport rectangle, which clips taps
// like a Mask (without a viewport, the scroll view's own rectangle is the window). The content is
// anchored at the viewport's top-left: its AnchoredPosition().y is 0 at the top and grows as the
// list scrolls down toward later rows; its x is 0 at the left and goes negative scrolling right.
// The list code may move the content directly; only the scroll view's own operations tell the
// listeners.
class ScrollView : public Component {
public:
  RectTransform* Viewport() const { return viewport_; }
  void SetViewport(RectTransform* viewport) { viewport_ = viewport; }
  RectTransform* Content() const { return content_; }
  void SetContent(RectTransform* content) { content_ = content; }
  bool Vertical() const { return vertical_; }
  void SetVertical(bool v) { vertical_ = v; }
  bool Horizontal() const { return horizontal_; }
  void SetHorizontal(bool h) { horizontal_ = h; }

  // The window the content shows through: the viewport, else this object's rectangle.
  RectTransform* ViewRect() const;

  // The content's anchored position; (0, 0) without content.
  Vec2 ContentPosition() const;
  // Moves the content (only along the axes that scroll) without clamping; the listeners hear of
  // it when the position changed.
  void SetContentPosition(Vec2 position);
  // Moves the content by `delta` (anchored units, y positive toward later rows), kept within
  // the scrollable range.
  void ScrollBy(Vec2 delta);
  // How far the content can move: content size minus viewport size, never negative.
  Vec2 ScrollableSize() const;

  // (0, 1) at the top-left, (1, 0) at the bottom-right end; an axis with nothing to scroll
  // reads as its start.
  Vec2 NormalizedPosition() const;
  void SetNormalizedPosition(Vec2 normalized);

  // Listeners get the normalised position.
  UiEvent<Vec2>& OnValueChanged() { return onValueChanged_; }
  int AddListener(std::function<void(Vec2)> handler) { return onValueChanged_.AddListener(std::move(handler)); }
  void RemoveListener(int id) { onValueChanged_.RemoveListener(id); }

protected:
  void OnAttached() override;

private:
  UiEvent<Vec2> onValueChanged_;
  RectTransform* viewport_ = nullptr;
  RectTransform* content_ = nullptr;
  bool vertical_ = true;
  bool horizontal_ = false;
};
