#include "presentation/LGD_Picture.h"

#include <algorithm>
#include <array>
#include <bit>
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
  Wake();
  try {
    LoadImage();
  } catch (const Error& e) {
    platform::Warn(std::string("picture ") + std::to_string(ID) + " is not shown: " + e.what());
    sheet_.SetSize(0, 0);
  }
}

void TLcfgPictureItem::Wake() {
  if (owner_ && !walked_) owner_->Walk(*this);
}

void TLcfgPictureItem::ShowPicture(const std::string& fileName, double x, double y, bool fixedToMap,
                                   bool transparentColor, const TPictureLook& look) {
  Wake();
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
  Wake();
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

void TLcfgPictureItem::ScrollPicture(int64_t dx, int64_t dy) {
  if (!FixedToMap) return;
  CurrentX -= static_cast<double>(dx) / 16.0;
  TargetX -= static_cast<double>(dx) / 16.0;
  CurrentY -= static_cast<double>(dy) / 16.0;
  TargetY -= static_cast<double>(dy) / 16.0;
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

namespace {

// What an update of a picture that is not shown may change, bit for bit, leaving out the angle
// of a turning picture and the phase of a wavering one: those go on for ever and are caught up.
std::array<uint64_t, 11> Motion(const TLcfgPictureItem& p) {
  return {std::bit_cast<uint64_t>(p.CurrentX),
          std::bit_cast<uint64_t>(p.CurrentY),
          std::bit_cast<uint64_t>(p.CurrentMagnification),
          std::bit_cast<uint64_t>(p.CurrentTransparency),
          std::bit_cast<uint64_t>(p.CurrentRed),
          std::bit_cast<uint64_t>(p.CurrentGreen),
          std::bit_cast<uint64_t>(p.CurrentBlue),
          std::bit_cast<uint64_t>(p.CurrentSaturation),
          std::bit_cast<uint64_t>(p.CurrentEffectStrength),
          static_cast<uint64_t>(p.MoveFrames),
          p.Effect() == TPictureEffect::None ? std::bit_cast<uint64_t>(p.Angle) : 0};
}

// Whole 1/16 pixels well inside the range doubles hold exactly: a picture there follows any
// number of view moves in one step to the same place as in many.
bool OnScrollGrid(double v) {
  return std::abs(v) < 0x1p36 && v * 16 == std::trunc(v * 16);
}

}  // namespace

TLcfgPicture::TLcfgPicture(const TResourceFinder& resources, const TLcfgScreen& screen)
    : TCatalogOf("Invalid Picture"), resources_(resources), screen_(screen) {
  Clear();
}

std::unique_ptr<TCatalogItem> TLcfgPicture::CreateItem(int32_t id) const {
  auto item = TCatalogOf::CreateItem(id);
  auto& picture = static_cast<TLcfgPictureItem&>(*item);
  picture.Resources = &resources_;
  // Items are made only through this list, which is never const.
  picture.owner_ = const_cast<TLcfgPicture*>(this);
  Rest(picture);
  return item;
}

void TLcfgPicture::CheckNumber(int32_t id) const {
  if (id < 1 || id > kMaxId) throw Error(std::string(InvalidMessage()) + ": picture " + std::to_string(id));
}

TLcfgPictureItem& TLcfgPicture::Get(int32_t id) {
  CheckNumber(id);
  TLcfgPictureItem& picture = FindOrCreate(id);
  picture.Wake();
  return picture;
}

void TLcfgPicture::ErasePicture(int32_t id) {
  CheckNumber(id);
  // The file name and the image are all an erase touches: a resting picture may stay at rest.
  if (TLcfgPictureItem* picture = Find(id)) picture->ErasePicture();
}

void TLcfgPicture::Rest(TLcfgPictureItem& picture) const {
  picture.walked_ = false;
  picture.restFrame_ = frame_;
  picture.restScrollX_ = scrollX_;
  picture.restScrollY_ = scrollY_;
}

void TLcfgPicture::CatchUp(TLcfgPictureItem& picture) const {
  if (picture.walked_) return;
  picture.ScrollPicture(scrollX_ - picture.restScrollX_, scrollY_ - picture.restScrollY_);
  uint64_t frames = frame_ - picture.restFrame_;
  const TPictureEffect effect = picture.Effect();
  // At rest, an update moves nothing but the turn or the wave; the phase comes round every
  // 32 frames, a turn's fractions of a degree do not, so it is turned frame by frame.
  if (effect == TPictureEffect::Waver) frames %= 256 / TLcfgPictureItem::kWaveStep;
  const bool moving = effect == TPictureEffect::Waver ||
                      (effect == TPictureEffect::Rotation && picture.CurrentEffectStrength != 0);
  if (moving)
    for (uint64_t i = 0; i < frames; ++i) picture.UpdatePicture();
  Rest(picture);
}

void TLcfgPicture::Walk(TLcfgPictureItem& picture) {
  CatchUp(picture);
  picture.walked_ = true;
  auto at = std::lower_bound(walked_.begin(), walked_.end(), picture.ID,
                             [](const TLcfgPictureItem* p, int32_t id) { return p->ID < id; });
  walked_.insert(at, &picture);
}

void TLcfgPicture::Clear() {
  walked_.clear();
  TCatalog::Clear();
  frame_ = 0;
  scrollX_ = scrollY_ = 0;
  for (int id = 1; id <= kStandardCount; ++id) FindOrCreate(id);
}

void TLcfgPicture::Assign(const TCatalog& source) {
  if (&source == this) return;
  TByteWriter out;
  const_cast<TCatalog&>(source).SaveToStream(out);
  TByteReader in(out.Bytes());
  LoadFromStream(in);
}

void TLcfgPicture::LoadFromStream(TByteReader& stream) {
  TCatalogOf<TLcfgPictureItem> saved;
  saved.LoadFromStream(stream);
  Clear();
  for (int i = 0; i < saved.Count(); ++i) {
    const TLcfgPictureItem& item = *saved.Items(i);
    if (item.ID < 1 || item.ID > kMaxId) {
      platform::Warn("the saved picture " + std::to_string(item.ID) + " is not numbered 1-" +
                     std::to_string(kMaxId) + " and is left out");
      continue;
    }
    TLcfgPictureItem& picture = FindOrCreate(item.ID);
    picture.Assign(item);
    // Back in the walk; the first update finds out whether it can rest.
    picture.ReloadImage();
  }
}

void TLcfgPicture::SaveToStream(TByteWriter& stream) {
  std::vector<std::pair<int32_t, std::vector<uint8_t>>> records;
  records.reserve(static_cast<size_t>(Count()));
  for (int i = 0; i < Count(); ++i) {
    TLcfgPictureItem& picture = *Items(i);
    CatchUp(picture);
    TByteWriter record;
    picture.SaveToStream(record);
    // A higher number that holds nothing (a record of its closing 0 alone) is left out, so a
    // game that keeps to twenty writes its list as it always did.
    if (picture.ID > kStandardCount && record.Size() == 1) continue;
    records.emplace_back(picture.ID, record.Take());
  }
  stream.WriteCompressed(static_cast<uint32_t>(records.size()));
  for (const auto& [id, bytes] : records) {
    stream.WriteInt(id);
    stream.WriteBytes(bytes);
  }
}

void TLcfgPicture::EraseAllPictures() {
  for (int i = 0; i < Count(); ++i) Items(i)->ErasePicture();
}

void TLcfgPicture::UpdatePictures() {
  ++frame_;
  size_t kept = 0;
  for (TLcfgPictureItem* picture : walked_) {
    if (picture->Shown()) {
      picture->UpdatePicture();
      walked_[kept++] = picture;
      continue;
    }
    // Not shown: it leaves the walk once an update changes nothing but a turn or a wave (from
    // then on nothing else changes), unless it is fixed to the map at a place the view's moves
    // could not be added up for exactly.
    const auto before = Motion(*picture);
    picture->UpdatePicture();
    const bool settled = Motion(*picture) == before &&
                         (!picture->FixedToMap ||
                          (OnScrollGrid(picture->CurrentX) && OnScrollGrid(picture->TargetX) &&
                           OnScrollGrid(picture->CurrentY) && OnScrollGrid(picture->TargetY)));
    if (settled) Rest(*picture);
    else walked_[kept++] = picture;
  }
  walked_.resize(kept);
}

void TLcfgPicture::DrawPictures(TVeliskBoard& board) {
  for (TLcfgPictureItem* picture : walked_) picture->DrawPicture(board, screen_);
}

void TLcfgPicture::ScrollPictures(int dx, int dy) {
  scrollX_ += dx;
  scrollY_ += dy;
  for (TLcfgPictureItem* picture : walked_) picture->ScrollPicture(dx, dy);
}

}  // namespace kestel
