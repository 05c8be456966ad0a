#include "scratch/ScratchMotion.h"

#include "core/RoomTuning.h"
#include "platform/runtime/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace {
constexpr const char* kSection = "ScratchMotion";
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

std::string ScratchMotion::SheetName(int index) { return kSheetStem + std::to_string(index / 2); }

std::string ScratchMotion::SheetFrameName(int index, int frame) { return SheetName(index) + "_" + std::to_string(frame); }

void ScratchMotion::Awake() {
  _Int_LastIndex = -1;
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
  if (_IsAnimating) return;
  StartRoutine("ShowMotion", ShowMotion(index));
  if (!_IsAnimating_Piece) StartRoutine("ShowPiece", ShowPiece());
}

Routine ScratchMotion::ShowMotion(int index) {
  // Only the first eight scratches of a ticket have cover frames.
  if (index > 7) co_return;
  _IsAnimating = true;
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

void ScratchMotion::ApplyTuning(const RoomTuning& t) {
  const float spd = t.Float(kSection, "_Float_AnimSpd");
  if (!(spd > 0.0f)) t.Fail(kSection, "_Float_AnimSpd", "must be above 0 seconds");
  const float spdPiece = t.Float(kSection, "_Float_AnimSpd_Piece");
  if (!(spdPiece > 0.0f)) t.Fail(kSection, "_Float_AnimSpd_Piece", "must be above 0 seconds");
  const int unit = t.Int(kSection, "_Int_FrameUnit");
  // A motion runs through `unit` slots from a multiple of `unit`; only a divisor of 8 stays in them.
  if (unit != 1 && unit != 2 && unit != 4 && unit != 8)
    t.Fail(kSection, "_Int_FrameUnit", "must divide 8 (1, 2, 4 or 8), not " + std::to_string(unit));
  std::vector<Color> back = t.ColourArray(kSection, "_Arr_BackColor");
  std::vector<Color> piece = t.ColourArray(kSection, "_Arr_PieceColor");
  if (back.empty()) t.Fail(kSection, "_Arr_BackColor", "needs a colour for every back-colour index");
  if (piece.size() != back.size())
    t.Fail(kSection, "_Arr_PieceColor", "needs as many colours as _Arr_BackColor (" + std::to_string(back.size()) + ")");
  std::vector<std::string> covers = t.StringArray(kSection, "_Arr_ScratchBack");
  if (covers.size() < static_cast<size_t>(8 * unit))
    t.Fail(kSection, "_Arr_ScratchBack", "needs at least 8 x _Int_FrameUnit = " + std::to_string(8 * unit) + " frames");
  std::vector<std::string> pieces = t.StringArray(kSection, "_Arr_ScratchPiece");
  if (pieces.empty()) t.Fail(kSection, "_Arr_ScratchPiece", "needs at least one crumb frame");
  std::vector<std::string> cats = t.StringArray(kSection, "_Arr_ScratchCat");
  if (cats.empty()) t.Fail(kSection, "_Arr_ScratchCat", "needs a cat frame for every scratch of a ticket");

  _Float_AnimSpd = spd;
  _Float_AnimSpd_Piece = spdPiece;
  _Int_FrameUnit = unit;
  _Arr_BackColor = std::move(back);
  _Arr_PieceColor = std::move(piece);
  _Arr_ScratchBack = std::move(covers);
  _Arr_ScratchPiece = std::move(pieces);
  _Arr_ScratchCat = std::move(cats);
}
