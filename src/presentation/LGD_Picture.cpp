#include "presentation/LGD_Picture.h"

#include <algorithm>
#include <cmath>

#include "common/Error.h"
#include "platform/Warning.h"
#include "presentation/LGD_Screen.h"

namespace kestel {

namespace {

// Nearest integer, halves to even; what no picture can hold (a damaged save) gives 0.
int Round(double value) {
  if (!(std::abs(value) < 1e9)) return 0;
  return static_cast<int>(std::nearbyint(value));
}

int FloorMod(int64_t value, int range) {
  const int64_t m = value % range;
  return static_cast<int>(m < 0 ? m + range : m);
}

// Angles and phases in 256ths of a turn, brought into 0 to 255.
double WrapTurn(double angle) {
  if (!(std::abs(angle) < 1e12)) return 0;
  const double a = std::fmod(angle, 256.0);
  return a < 0 ? a + 256.0 : a;
}

}  // namespace

using P = TLcfgPictureItem;
using namespace fields;

constexpr TFieldRow kPictureRows[] = {
    Str<&P::FileName>(1, "FileName"),
    Real<&P::StartX>(2, "StartX", 0.0),
    Real<&P::StartY>(3, "StartY", 0.0),
    Real<&P::CurrentX>(4, "CurrentX", 0.0),
    Real<&P::CurrentY>(5, "CurrentY", 0.0),
    Byte<&P::FixedToMap>(6, "FixedToMap", 0),
    Real<&P::CurrentMagnification>(7, "CurrentMagnification", 100.0),
    Real<&P::CurrentTransparency>(8, "CurrentTransparency", 0.0),
    Byte<&P::TransparentColor>(9, "TransparentColor", 0),
    Real<&P::CurrentRed>(11, "CurrentRed", 100.0),
    Real<&P::CurrentGreen>(12, "CurrentGreen", 100.0),
    Real<&P::CurrentBlue>(13, "CurrentBlue", 100.0),
    Real<&P::CurrentSaturation>(14, "CurrentSaturation", 100.0),
    Int<&P::EffectKind>(15, "Effect", 0),
    Real<&P::CurrentEffectStrength>(16, "CurrentEffectStrength", 0.0),
    Real<&P::TargetX>(31, "TargetX", 0.0),
    Real<&P::TargetY>(32, "TargetY", 0.0),
    Int<&P::TargetMagnification>(33, "TargetMagnification", 100),
    Int<&P::TargetTransparency>(34, "TargetTransparency", 0),
    Int<&P::TargetRed>(41, "TargetRed", 100),
    Int<&P::TargetGreen>(42, "TargetGreen", 100),
    Int<&P::TargetBlue>(43, "TargetBlue", 100),
    Int<&P::TargetSaturation>(44, "TargetSaturation", 100),
    Int<&P::TargetEffectStrength>(46, "TargetEffectStrength", 0),
    Int<&P::MoveFrames>(51, "MoveFrames", 0),
    Real<&P::Angle>(52, "Angle", 0.0),
    Int<&P::WavePhase>(53, "WavePhase", 0),
};
const TRecordSchema TLcfgPictureItem::kSchema{"TLcfgPictureItem", kPictureRows};

// One picture -----------------------------------------------------------------------------------

void TLcfgPictureItem::LoadImage() {
  sheet_.AutoSize = true;
  if (FileName.empty()) {
    sheet_.SetSize(0, 0);
    return;
  }
  if (!Resources) throw Error("Invalid Picture");
  sheet_.LoadFromFile(Resources->RequireResourceFile(FileName, "Picture", TResourceKind::Images), true);
  sheet_.Transparent = TransparentColor != 0;
}

void TLcfgPictureItem::ReloadImage() {
  try {
    LoadImage();
  } catch (const Error& e) {
    platform::Warn(std::string("picture ") + std::to_string(ID) + " is not shown: " + e.what());
    sheet_.SetSize(0, 0);
  }
}

void TLcfgPictureItem::ShowPicture(const std::string& fileName, double x, double y, bool fixedToMap,
                                   bool transparentColor, const TPictureLook& look) {
  FileName = fileName;
  TransparentColor = transparentColor ? 1 : 0;
  try {
    LoadImage();
  } catch (...) {
    ErasePicture();
    throw;
  }
  StartX = CurrentX = TargetX = x;
  StartY = CurrentY = TargetY = y;
  FixedToMap = fixedToMap ? 1 : 0;
  CurrentMagnification = TargetMagnification = look.Magnification;
  CurrentTransparency = TargetTransparency = look.Transparency;
  CurrentRed = TargetRed = look.Red;
  CurrentGreen = TargetGreen = look.Green;
  CurrentBlue = TargetBlue = look.Blue;
  CurrentSaturation = TargetSaturation = look.Saturation;
  EffectKind = static_cast<int32_t>(look.Effect);
  TargetEffectStrength = look.Effect == TPictureEffect::None ? 0 : look.EffectStrength;
  CurrentEffectStrength = TargetEffectStrength;
  MoveFrames = 0;
  Angle = 0;
  WavePhase = 0;
}

void TLcfgPictureItem::MovePicture(double x, double y, int frames, const TPictureLook& look) {
  if (FixedToMap) {
    // The target carries the scrolling done since the picture was last placed. The placing
    // point moves on with every move, so a second move does not carry the first one's distance
    // along as if it were scrolling.
    TargetX = x + (TargetX - StartX);
    TargetY = y + (TargetY - StartY);
    StartX = x;
    StartY = y;
  } else {
    TargetX = x;
    TargetY = y;
  }
  TargetMagnification = look.Magnification;
  TargetTransparency = look.Transparency;
  TargetRed = look.Red;
  TargetGreen = look.Green;
  TargetBlue = look.Blue;
  TargetSaturation = look.Saturation;
  MoveFrames = std::max(frames, 0);

  const TPictureEffect from = Effect(), to = look.Effect;
  if (from == TPictureEffect::None) {
    // A picture shown without an effect keeps none (a turn being finished goes on).
  } else if (to == from) {
    TargetEffectStrength = look.EffectStrength;
  } else if (to == TPictureEffect::None) {
    if (from == TPictureEffect::Waver) TargetEffectStrength = 0;  // calms down, still wavering
    else EffectKind = static_cast<int32_t>(TPictureEffect::None);  // finishes its turn
  } else {
    EffectKind = static_cast<int32_t>(to);
    CurrentEffectStrength = TargetEffectStrength = look.EffectStrength;
  }
}

void TLcfgPictureItem::ErasePicture() {
  FileName.clear();
  sheet_.SetSize(0, 0);
}

void TLcfgPictureItem::ScrollPicture(int dx, int dy) {
  if (!FixedToMap) return;
  CurrentX -= dx / 16.0;
  TargetX -= dx / 16.0;
  CurrentY -= dy / 16.0;
  TargetY -= dy / 16.0;
}

void TLcfgPictureItem::UpdatePicture() {
  if (MoveFrames > 0) --MoveFrames;
  // Each frame covers its share of what is left, so the last one lands on the target exactly.
  const double n = MoveFrames + 1.0;
  auto glide = [n](double& current, double target) { current += (target - current) / n; };
  glide(CurrentX, TargetX);
  glide(CurrentY, TargetY);
  glide(CurrentMagnification, TargetMagnification);
  glide(CurrentTransparency, TargetTransparency);
  glide(CurrentRed, TargetRed);
  glide(CurrentGreen, TargetGreen);
  glide(CurrentBlue, TargetBlue);
  glide(CurrentSaturation, TargetSaturation);

  switch (Effect()) {
    case TPictureEffect::None: {
      // A rotation switched off: it keeps turning while a move has time for whole turns, then
      // finishes the turn it is in and rests upright.
      const double whole = std::trunc(CurrentEffectStrength);
      if (!(whole > 0 && whole < 1e9)) break;
      const int64_t turnFrames = 256 / static_cast<int64_t>(whole);
      if (turnFrames < MoveFrames || Angle > 0) Angle = WrapTurn(Angle) + CurrentEffectStrength;
      if (turnFrames >= MoveFrames && Angle >= 256) Angle = 0;
      break;
    }
    case TPictureEffect::Rotation:
      glide(CurrentEffectStrength, TargetEffectStrength);
      Angle = WrapTurn(Angle + CurrentEffectStrength);
      break;
    case TPictureEffect::Waver:
      glide(CurrentEffectStrength, TargetEffectStrength);
      WavePhase = FloorMod(int64_t{WavePhase} + kWaveStep, 256);
      break;
  }
}

int TLcfgPictureItem::Opacity() const {
  return std::clamp(Round(255.0 - CurrentTransparency * 255.0 / 100.0), 0, 255);
}

void TLcfgPictureItem::DrawPicture(TVeliskBoard& board, const TLcfgScreen& screen) {
  if (!Shown()) return;
  // Pictures take the screen's flash but not its tone.
  sheet_.OverlayColor.SetColors(Round(CurrentRed), Round(CurrentGreen), Round(CurrentBlue),
                                Round(CurrentSaturation), screen.FlashRed, screen.FlashGreen,
                                screen.FlashBlue, screen.CurrentFlashLevel(), true);
  sheet_.Opacity = Opacity();
  const int cx = Round(CurrentX) + screen.ShakeX, cy = Round(CurrentY) + screen.ShakeY;
  const int halfWidth = sheet_.Width() / 2, halfHeight = sheet_.Height() / 2;
  const double zoom = std::clamp(CurrentMagnification, 0.0, 1e6) / 100.0;
  const TRect source = sheet_.BoundsRect();
  const int angle = FloorMod(Round(Angle), 256);
  switch (Effect()) {
    case TPictureEffect::Waver:
      board.WaveSheet(cx, cy, zoom, FloorMod(WavePhase, 256), kWavePeriod,
                      Round(CurrentEffectStrength * kWaveAmplitude), halfHeight, halfWidth, source, sheet_);
      return;
    case TPictureEffect::None:
      if (angle == 0) {
        board.ZoomSheet(cx, cy, zoom, halfHeight, halfWidth, source, sheet_);
        return;
      }
      [[fallthrough]];
    case TPictureEffect::Rotation:
      board.RotateSheet(cx, cy, zoom, angle, halfHeight, halfWidth, source, sheet_);
      return;
  }
  // An effect number no command gives (a damaged save) draws plainly.
  board.ZoomSheet(cx, cy, zoom, halfHeight, halfWidth, source, sheet_);
}

// The list -------------------------------------------------------------------------------------

TLcfgPicture::TLcfgPicture(const TResourceFinder& resources, const TLcfgScreen& screen)
    : TCatalogOf("Invalid Picture"), resources_(resources), screen_(screen) {
  Clear();
}

std::unique_ptr<TCatalogItem> TLcfgPicture::CreateItem(int32_t id) const {
  auto item = TCatalogOf::CreateItem(id);
  static_cast<TLcfgPictureItem&>(*item).Resources = &resources_;
  return item;
}

void TLcfgPicture::Clear() {
  TCatalog::Clear();
  for (int id = 1; id <= kCount; ++id) FindOrCreate(id);
}

void TLcfgPicture::LoadFromStream(TByteReader& stream) {
  TCatalogOf<TLcfgPictureItem> saved;
  saved.LoadFromStream(stream);
  Clear();
  for (int id = 1; id <= kCount; ++id) {
    const TLcfgPictureItem* item = saved.Find(id);
    if (!item) continue;
    TLcfgPictureItem& picture = Get(id);
    picture.Assign(*item);
    picture.ReloadImage();
  }
}

void TLcfgPicture::EraseAllPictures() {
  for (int id = 1; id <= kCount; ++id) Get(id).ErasePicture();
}

void TLcfgPicture::UpdatePictures() {
  for (int id = 1; id <= kCount; ++id) Get(id).UpdatePicture();
}

void TLcfgPicture::DrawPictures(TVeliskBoard& board) {
  for (int id = 1; id <= kCount; ++id) Get(id).DrawPicture(board, screen_);
}

void TLcfgPicture::ScrollPictures(int dx, int dy) {
  for (int id = 1; id <= kCount; ++id) Get(id).ScrollPicture(dx, dy);
}

}  // namespace kestel
