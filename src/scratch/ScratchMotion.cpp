/*
 * Animates a scratch by swapping sprite names on a cover, a spoon and a crumb image, or shows a
 * single cat frame in their place. InitWithIndex must have filled the spoon slots before a stroke
 * can show spoon frames. ShowScratchMotion then starts two timed routines, one for cover and spoon
 * and one for crumbs, each with its own busy flag. The spoon and crumbs are hidden between strokes
 * through their alpha, while switching to the cat layer deactivates whole objects.
 */
#include "scratch/ScratchMotion.h"

#include "platform/runtime/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace {
constexpr const char* kSheetStem = "Sprite/Lottery/ScratchMotion/scratch_spoon";
// The spoon rests a little below where it is laid out, so the stroke starts on the cover.
constexpr float kRestDrop = 20.0f;

void Show(Image* image, bool show) {
  if (image) image->GetGameObject().SetActive(show);
}

// Entry `i` of `names` on `image`; an entry the list does not have leaves the image as it is.
void SetFrame(Image* image, const std::vector<std::string>& names, int i) {
  if (image && i >= 0 && static_cast<size_t>(i) < names.size()) image->SetSprite(names[static_cast<size_t>(i)]);
}
}  // namespace

// Integer division pairs the tiers: 4 and 5 both give the sheet ending in "scratch_spoon2".
std::string ScratchMotion::SheetName(int index) { return kSheetStem + std::to_string(index / 2); }

// Tier 5 starts at frame 8, so its first slot is the name ending in "scratch_spoon2_8".
std::string ScratchMotion::SheetFrameName(int index, int frame) { return SheetName(index) + "_" + std::to_string(frame); }

void ScratchMotion::Awake() {
  _Int_LastIndex = -1;
  // The rest position is taken once here; each stroke is placed from it, so steps to the right
  // never add up.
  if (_Image_ScratchMotion) {
    if (const RectTransform* rect = _Image_ScratchMotion->GetGameObject().GetRectTransform())
      _OriginPos_ScratchMotion = rect->AnchoredPosition() - Vec2{0.0f, kRestDrop};
  }
  _Arr_ScratchMotion.assign(kSlots, std::string());
}

void ScratchMotion::OnDisable() {
  _IsAnimating = false;
  _IsAnimating_Piece = false;
}

// ---------------------------------------------------------------- set-up

void ScratchMotion::InitWithIndex(int index) {
  // A repeated tier keeps its names, but the call still brings the normal layer back after the cat
  // layer.
  if (index != _Int_LastIndex) {
    _Int_LastIndex = index;
    // Even tiers use the first half of their sheet, odd tiers the second.
    const int first = index % 2 != 0 ? kSlots : 0;
    _Arr_ScratchMotion.resize(kSlots);
    for (int s = 0; s < kSlots; ++s) _Arr_ScratchMotion[static_cast<size_t>(s)] = SheetFrameName(index, first + s);
  }
  ShowNormalLayer(true);
}

void ScratchMotion::InitColor(int colorIndex) {
  if (colorIndex < 0) return;
  const size_t i = static_cast<size_t>(colorIndex);
  if (_Image_ScratchBack && i < _Arr_BackColor.size()) _Image_ScratchBack->SetColor(_Arr_BackColor[i]);
  if (_Image_ScratchPiece && i < _Arr_PieceColor.size()) {
    const Color c = _Arr_PieceColor[i];
    // Takes only the tint from the list; ShowPiece raises the alpha when the crumbs fly.
    _Image_ScratchPiece->SetColor({c.r, c.g, c.b, 0.0f});
  }
}

void ScratchMotion::InitForNew() {
  SetFrame(_Image_ScratchBack, _Arr_ScratchBack, 0);
  SetFrame(_Image_ScratchPiece, _Arr_ScratchPiece, 0);
}

void ScratchMotion::InitForBuf() { ShowNormalLayer(false); }

void ScratchMotion::ShowNormalLayer(bool show) {
  Show(_Image_ScratchBack, show);
  Show(_Image_ScratchMotion, show);
  Show(_Image_ScratchPiece, show);
  Show(_Image_ScratchCat, !show);
}

// ---------------------------------------------------------------- scratches

void ScratchMotion::ShowCatScratchMotion(int index) {
  InitForBuf();
  SetFrame(_Image_ScratchCat, _Arr_ScratchCat, index);
}

void ScratchMotion::ShowScratchMotion(int index) {
  // A running stroke drops the request. The crumbs are tested separately below, so a new stroke
  // may start while earlier crumbs finish their flip-book.
  if (_IsAnimating) return;
  StartRoutine("ShowMotion", ShowMotion(index));
  if (!_IsAnimating_Piece) StartRoutine("ShowPiece", ShowPiece());
}

Routine ScratchMotion::ShowMotion(int index) {
  // Only the first eight scratches of a ticket have cover frames.
  if (index > 7) co_return;
  // Set only past the index check, so a ninth scratch leaves the flag down and draws no stroke,
  // though its crumbs may still fly.
  _IsAnimating = true;
  // With a frame unit of 2, scratch 5 starts at cover frame 10 and slot 2, one step of 40 to the
  // right, and shows cover frames 10 and 11 with slots 2 and 3. Because the unit divides 8, a
  // stroke never runs past the last slot.
  int frame = _Int_FrameUnit * index;
  int slot = frame % kSlots;
  if (_Image_ScratchMotion) {
    if (RectTransform* rect = _Image_ScratchMotion->GetGameObject().GetRectTransform())
      rect->SetAnchoredPosition({_OriginPos_ScratchMotion.x + static_cast<float>(frame / kSlots) * kStepRight,
                                 _OriginPos_ScratchMotion.y});
    _Image_ScratchMotion->SetAlpha(1.0f);
  }
  for (int i = 0; i < _Int_FrameUnit; ++i) {
    SetFrame(_Image_ScratchBack, _Arr_ScratchBack, frame);
    SetFrame(_Image_ScratchMotion, _Arr_ScratchMotion, slot);
    ++frame;
    ++slot;
    co_await Seconds(_Float_AnimSpd);
  }
  if (_Image_ScratchMotion) _Image_ScratchMotion->SetAlpha(0.0f);
  // Lowered after the last frame's wait, so that frame gets its full time before another stroke
  // may start.
  _IsAnimating = false;
}

Routine ScratchMotion::ShowPiece() {
  _IsAnimating_Piece = true;
  if (_Image_ScratchPiece) _Image_ScratchPiece->SetAlpha(1.0f);
  for (size_t i = 0; i < _Arr_ScratchPiece.size(); ++i) {
    if (_Image_ScratchPiece) _Image_ScratchPiece->SetSprite(_Arr_ScratchPiece[i]);
    co_await Seconds(_Float_AnimSpd_Piece);
  }
  if (_Image_ScratchPiece) _Image_ScratchPiece->SetAlpha(0.0f);
  _IsAnimating_Piece = false;
}

// ---------------------------------------------------------------- tuning

void ScratchMotion::ApplyTuning(const ScratchMotionTuning& tuning) {
  _Float_AnimSpd = tuning._Float_AnimSpd;
  _Float_AnimSpd_Piece = tuning._Float_AnimSpd_Piece;
  _Int_FrameUnit = tuning._Int_FrameUnit;
  _Arr_BackColor = tuning._Arr_BackColor;
  _Arr_PieceColor = tuning._Arr_PieceColor;
  _Arr_ScratchBack = tuning._Arr_ScratchBack;
  _Arr_ScratchPiece = tuning._Arr_ScratchPiece;
  _Arr_ScratchCat = tuning._Arr_ScratchCat;
}
