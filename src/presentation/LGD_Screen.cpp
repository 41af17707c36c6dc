/*
 * Holds the screen's tone, flash, shake, whole-map animation, weather particles and pan offset,
 * with the tone and flash colours, shake and weather settings, animation state and pan listed as
 * record fields in kRows. Commands set targets and frame counts, and UpdateScreen moves the
 * current values toward them once per frame, in the order tone, flash, shake, animation, weather.
 * DrawWeather and DrawMapAnimation then draw from the pan and the shake, repeating the particle
 * field around the pan offset. The animation's graphic is prepared from the game database on
 * demand, and preparedId_ records which id it holds.
 */
#include "presentation/LGD_Screen.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "common/Error.h"
#include "game/LGD_System.h"

namespace kestel {

namespace {

// How each weather kind moves and shows its particles.
struct TWeatherRule {
  TWeatherKind Kind;
  int MaxLife;       // life given at rebirth; drawn while 1..MaxLife
  int RebirthOdds;   // a dead particle is reborn with chance 1 in this, per frame
  int OpacityBase;   // opacity = life x (strength + OpacityBase)
  TRect Shape;       // left, top, right, bottom in the weather sheet
};

// A particle's opacity rises with its life: a rain particle with life 12 at strength 2 gets 12 x
// (2 + 5) = 84.
constexpr TWeatherRule kWeatherRules[] = {
    {TWeatherKind::Rain, 12, 10, 5, {0, 0, 6, 24}},   // the streak
    {TWeatherKind::Snow, 30, 20, 7, {0, 24, 2, 26}},  // the flake
};

// Gives null for a kind not in the table, so UpdateWeather and DrawWeather skip the weather
// entirely.
const TWeatherRule* RuleOf(int32_t kind) {
  for (const TWeatherRule& r : kWeatherRules)
    if (static_cast<int32_t>(r.Kind) == kind) return &r;
  return nullptr;
}

// How far a whole-map animation's anchor is raised above the target's feet, by vertical anchor.
constexpr int kAnchorRaise[] = {24, 12, 0};

// The particle field repeats three times across and four times down around the pan offset.
constexpr int kFieldCopiesX[] = {-1, 0, 1};
constexpr int kFieldCopiesY[] = {-1, 0, 1, 2};

// Always gives 0 to range - 1 for a positive range: FloorMod(-3, 256) is 253, where % alone gives
// -3.
int FloorMod(int64_t value, int range) {
  const int64_t m = value % range;
  return static_cast<int>(m < 0 ? m + range : m);
}

// Nearest integer, halves to even; a value no tone or flash can have (a damaged save) gives 0.
int Round(double value) {
  // The negated comparison also turns NaN into 0, since every comparison with NaN is false.
  if (!(std::abs(value) < 1e9)) return 0;
  return static_cast<int>(std::nearbyint(value));
}

}  // namespace

using S = TLcfgScreen;
using namespace fields;

// Each row ties a member to a field number, a name and a default: tone at 1-15, flash at 21-25,
// shake at 31-35, pan, animation and weather at 41-49.
const TFieldRow TLcfgScreen::kRows[] = {
    Int<&S::TargetRed>(1, "TargetRed", 100),
    Int<&S::TargetGreen>(2, "TargetGreen", 100),
    Int<&S::TargetBlue>(3, "TargetBlue", 100),
    Int<&S::TargetSaturation>(4, "TargetSaturation", 100),
    Real<&S::CurrentRed>(11, "CurrentRed", 100.0),
    Real<&S::CurrentGreen>(12, "CurrentGreen", 100.0),
    Real<&S::CurrentBlue>(13, "CurrentBlue", 100.0),
    Real<&S::CurrentSaturation>(14, "CurrentSaturation", 100.0),
    Int<&S::ToneFrames>(15, "ToneFrames", 0),
    Int<&S::FlashRed>(21, "FlashRed", 0),
    Int<&S::FlashGreen>(22, "FlashGreen", 0),
    Int<&S::FlashBlue>(23, "FlashBlue", 0),
    Real<&S::FlashLevel>(24, "FlashLevel", 0.0),
    Int<&S::FlashFrames>(25, "FlashFrames", 0),
    Int<&S::ShakeStrength>(31, "ShakeStrength", 0),
    Int<&S::ShakeSpeed>(32, "ShakeSpeed", 0),
    Int<&S::ShakeX>(33, "ShakeX", 0),
    Int<&S::ShakeY>(34, "ShakeY", 0),
    Int<&S::ShakeFrames>(35, "ShakeFrames", 0),
    Int<&S::PanX>(41, "PanX", 0),
    Int<&S::PanY>(42, "PanY", 0),
    Int<&S::AnimationId>(43, "AnimationId", 0),
    Int<&S::AnimationTarget>(44, "AnimationTarget", 0),
    Int<&S::AnimationCounter>(45, "AnimationCounter", 0),
    Byte<&S::AnimationPlaying>(46, "AnimationPlaying", 0),
    Byte<&S::AnimationGlobal>(47, "AnimationGlobal", 0),
    Int<&S::WeatherKind>(48, "Weather", 0),
    Int<&S::WeatherStrength>(49, "WeatherStrength", 0),
};
const TRecordSchema TLcfgScreen::kSchema{"TLcfgScreen", kRows};

TLcfgScreen::TLcfgScreen(const std::unique_ptr<TLcfGameDatabase>& database,
                         const TResourceFinder& resources, TLcfgSystem& system, Random& random,
                         TScreenTargets& targets)
    : database_(database), system_(system), random_(random), targets_(targets), graphic_(resources) {
  // A rain streak falling to the left over rows 0-23, a 2 x 2 snow flake below it.
  weatherSheet_.SetSize(kWeatherSheetWidth, kWeatherSheetHeight);
  weatherSheet_.Transparent = true;
  weatherSheet_.SetPaletteEntry(1, 255, 255, 255);
  // Column 5 - row / 4 moves one pixel left every four rows (rows 0-3 in column 5, rows 20-23 in
  // column 0), the same slant as a raindrop's one left and four down per frame.
  for (int row = 0; row < 24; ++row) weatherSheet_.Scanline(row)[5 - row / 4] = 1;
  // A 2 x 2 block at rows 24-25, matching the snow rule's Shape.
  weatherSheet_.FillIndex(Bounds(0, 24, 2, 2), 1);
  weatherSheet_.RebuildColors();
}

void TLcfgScreen::Clear() {
  TCatalogBaseItem::Clear();
  // Each particle gets a random life and place; a life above the rule's MaxLife is not drawn until
  // it has counted down into range.
  for (TWeatherParticle& p : particles_) {
    p.Life = random_.Next(40);
    p.X = random_.Next(kFieldWidth);
    p.Y = random_.Next(kFieldHeight);
  }
}

// Commands ---------------------------------------------------------------------------------------

void TLcfgScreen::SetScreenTone(int red, int green, int blue, int saturation, int frames) {
  TargetRed = red, TargetGreen = green, TargetBlue = blue, TargetSaturation = saturation;
  ToneFrames = std::max(frames, 0);
  // With 0 frames the tone is set at once; otherwise UpdateScreen glides to the target.
  if (ToneFrames == 0) {
    CurrentRed = red, CurrentGreen = green, CurrentBlue = blue, CurrentSaturation = saturation;
  }
}

void TLcfgScreen::SetScreenFlash(int red, int green, int blue, int level, int frames) {
  FlashRed = red, FlashGreen = green, FlashBlue = blue;
  FlashLevel = level;
  FlashFrames = std::max(frames, 0);
}

void TLcfgScreen::SetDamageFlash() {
  // kDamageFlash is read as red, green, blue, level and frames, in that order.
  const int* f = kDamageFlash;
  SetScreenFlash(f[0], f[1], f[2], f[3], f[4]);
}

void TLcfgScreen::SetShake(int strength, int speed, int frames) {
  ShakeStrength = strength, ShakeSpeed = speed, ShakeFrames = std::max(frames, 0);
}

void TLcfgScreen::SetWeather(TWeatherKind kind, int strength) {
  WeatherKind = static_cast<int32_t>(kind);
  WeatherStrength = strength;
}

void TLcfgScreen::ShowMapAnimation(int id, int target, TAnimPlacement placement) {
  // Prepared first, so a raised error leaves the previous animation's fields as they were.
  PrepareGraphic(id);
  AnimationId = id;
  AnimationTarget = target;
  AnimationGlobal = placement == TAnimPlacement::Global ? 1 : 0;
  AnimationCounter = 0;
  AnimationPlaying = 1;
}

void TLcfgScreen::RebindMapAnimation() {
  // Only a playing animation with a positive id is prepared here.
  if (AnimationPlaying && AnimationId > 0) PrepareGraphic(AnimationId);
}

void TLcfgScreen::PrepareGraphic(int id) {
  if (!database_) throw Error(TLcfAnimation().InvalidMessage());
  graphic_.PrepareAnimation(database_->Animations.Get(id));
  // Set only after a successful prepare, so a failed one is tried again by EnsureGraphic.
  preparedId_ = id;
}

bool TLcfgScreen::EnsureGraphic() {
  if (AnimationId <= 0) return false;
  // Prepares again when another id was shown since, or the graphic holds no record.
  if (preparedId_ != AnimationId || !graphic_.Record()) PrepareGraphic(AnimationId);
  return true;
}

void TLcfgScreen::AfterLoad() {
  // Offsets from elsewhere are brought into the field's range, as scrolling keeps them.
  ScrollScreen(0, 0);
}

void TLcfgScreen::ScrollScreen(int dx, int dy) {
  // The pan moves against the view and wraps: PanX 5 after dx 10 becomes kPanXRange - 5.
  PanX = FloorMod(int64_t{PanX} - dx, kPanXRange);
  PanY = FloorMod(int64_t{PanY} - dy, kPanYRange);
}

// Colours ----------------------------------------------------------------------------------------

TScreenTone TLcfgScreen::CurrentTone() const {
  return {Round(CurrentRed), Round(CurrentGreen), Round(CurrentBlue), Round(CurrentSaturation)};
}

int TLcfgScreen::CurrentFlashLevel() const { return Round(FlashLevel); }

void TLcfgScreen::ApplyScreenColors(TVeliskSheet& sheet) const {
  const TScreenTone t = CurrentTone();
  sheet.OverlayColor.SetColors(t.Red, t.Green, t.Blue, t.Saturation, FlashRed, FlashGreen,
                               FlashBlue, CurrentFlashLevel(), true);
}

// Update -----------------------------------------------------------------------------------------

void TLcfgScreen::UpdateScreen() {
  // Counters fall before the glide, so a tone given 1 frame reaches its target on the first
  // update.
  for (int32_t* frames : {&ToneFrames, &FlashFrames, &ShakeFrames})
    if (*frames > 0) --*frames;

  // Each step covers its share of what is left; the last one lands on the target itself, so
  // rounding in the earlier steps cannot leave the tone a hair off.
  if (ToneFrames > 0) {
    // A tone of 3 frames from 100 to 40: steps 3 gives 80, then steps 2 gives 60, then 0 frames
    // gives 40.
    const double steps = ToneFrames + 1.0;
    CurrentRed += (TargetRed - CurrentRed) / steps;
    CurrentGreen += (TargetGreen - CurrentGreen) / steps;
    CurrentBlue += (TargetBlue - CurrentBlue) / steps;
    CurrentSaturation += (TargetSaturation - CurrentSaturation) / steps;
  } else {
    CurrentRed = TargetRed, CurrentGreen = TargetGreen, CurrentBlue = TargetBlue;
    CurrentSaturation = TargetSaturation;
  }
  // The flash falls linearly to 0 over its frames; one of 0 frames shows for one frame.
  FlashLevel = FlashFrames > 0 ? FlashLevel - FlashLevel / (FlashFrames + 1.0) : 0.0;

  UpdateShake();
  UpdateMapAnimation();
  UpdateWeather();
}

void TLcfgScreen::UpdateShake() {
  // Only ShakeX swings; ShakeY is reset every frame.
  ShakeY = 0;
  if (ShakeFrames <= 0) {
    ShakeX = 0;
    return;
  }
  // The phase runs in 256ths of a turn and advances faster with the speed; the sine is scaled to 2
  // x strength + 1 and truncated, and ShakeX moves toward it at most reach pixels per frame.
  // Strength 4, speed 4 gives amplitude 9 and reach 5.
  const int step = FloorMod(int64_t{ShakeFrames} * (int64_t{ShakeSpeed} + 2) * 4, 256);
  const int64_t amplitude = 2 * int64_t{ShakeStrength} + 1;
  const auto goal = static_cast<int64_t>(std::trunc(std::sin(step * std::numbers::pi / 128) * amplitude));
  const int64_t reach = std::max<int64_t>(int64_t{ShakeStrength} * ShakeSpeed / 4 + 1, 0);
  ShakeX = static_cast<int32_t>(ShakeX + std::clamp(goal - ShakeX, -reach, reach));
}

void TLcfgScreen::UpdateMapAnimation() {
  if (!AnimationPlaying) return;
  if (!EnsureGraphic()) {
    AnimationPlaying = 0;
    return;
  }
  ++AnimationCounter;
  // Each animation frame shows for two game frames: a 10-frame animation stops once the counter
  // reaches 20.
  const int64_t shownFrames = 2 * int64_t{graphic_.FrameCount()};
  if (AnimationCounter < 0 || AnimationCounter >= shownFrames) {
    AnimationPlaying = 0;
    return;
  }
  const int frame = AnimationCounter / 2;
  const TAnimationFlash screen = graphic_.ScreenFlash(frame);
  // A flash of 0 frames shows for one frame, and is set again by each animation frame that has
  // one.
  if (screen.Level > 0) SetScreenFlash(screen.Red, screen.Green, screen.Blue, screen.Level, 0);
  const TAnimationFlash target = graphic_.TargetFlash(frame);
  if (target.Level > 0) {
    // A target that cannot be found gets no flash.
    if (TScreenTarget* character = targets_.FindScreenTarget(AnimationTarget))
      character->SetFlash(target.Red, target.Green, target.Blue, target.Level, 0);
  }
  // Two game frames show one animation frame; its sounds play on the second.
  if (AnimationCounter % 2 == 1) graphic_.PlayFrameSounds(frame, system_);
}

void TLcfgScreen::UpdateWeather() {
  const TWeatherRule* rule = RuleOf(WeatherKind);
  if (!rule) return;
  for (TWeatherParticle& p : particles_) {
    if (p.Life > 0) {
      --p.Life;
      if (rule->Kind == TWeatherKind::Rain) {
        p.X -= 1;
        p.Y += 4;
      } else {
        p.X -= random_.Next(2);
        p.Y += 2 + random_.Next(2);
      }
    } else if (random_.Next(rule->RebirthOdds) == 0) {
      p.Life = rule->MaxLife;
      p.X = random_.Next(kFieldWidth);
      p.Y = random_.Next(kFieldHeight);
    }
  }
}

// Drawing ----------------------------------------------------------------------------------------

template <class Draw>
void TLcfgScreen::ForEachFieldCopy(int x, int y, Draw draw) const {
  // Twelve copies, offset by the field's size, cover the screen whatever the pan offset.
  for (int j : kFieldCopiesY)
    for (int k : kFieldCopiesX) draw(x + kFieldWidth * k, y + kFieldHeight * j);
}

void TLcfgScreen::DrawWeather(TVeliskBoard& board) {
  const TWeatherRule* rule = RuleOf(WeatherKind);
  if (!rule) return;
  ApplyScreenColors(weatherSheet_);
  // Strength 0 shows 20 particles and each step of strength adds 40, up to kParticleCount.
  const int shown = static_cast<int>(std::clamp<int64_t>(int64_t{WeatherStrength} * 40 + 20, 0, kParticleCount));
  // The pan is divided by 16 to get whole pixels, as the drawing positions need.
  const int x0 = PanX / 16 + ShakeX, y0 = PanY / 16 + ShakeY;
  for (int i = 0; i < shown; ++i) {
    const TWeatherParticle& p = particles_[i];
    // Skips dead particles and those whose life from Clear still lies above MaxLife.
    if (p.Life < 1 || p.Life > rule->MaxLife) continue;
    weatherSheet_.Opacity =
        static_cast<int>(std::clamp<int64_t>(int64_t{p.Life} * (int64_t{WeatherStrength} + rule->OpacityBase), 0, 255));
    ForEachFieldCopy(x0 + p.X, y0 + p.Y, [&](int x, int y) {
      board.DrawSheet(x, y, rule->Shape, weatherSheet_);
    });
  }
}

void TLcfgScreen::DrawMapAnimation(TVeliskBoard& board) {
  if (!AnimationPlaying || !EnsureGraphic()) return;
  const int frame = AnimationCounter / 2;
  if (AnimationGlobal) {
    // A global animation is drawn at each field copy and so moves with the pan.
    ForEachFieldCopy(PanX / 16 + ShakeX, PanY / 16 + ShakeY,
                     [&](int x, int y) { graphic_.DrawAnimationFrame(board, x, y, frame); });
    return;
  }
  const TLcfAnimationItem& record = *graphic_.Record();
  if (record.AnimScope == TAnimScope::Screen) {
    // A screen-scope animation is drawn at the fixed point (160, 120), shaken horizontally.
    graphic_.DrawAnimationFrame(board, 160 + ShakeX, 120 + ShakeY, frame);
    return;
  }
  TScreenTarget* target = targets_.FindScreenTarget(AnimationTarget);
  if (!target) return;
  const auto anchor = static_cast<size_t>(record.AnimPosition);
  // An anchor outside the table raises by 0; anchor 0 raises by 24 pixels.
  const int raise = anchor < std::size(kAnchorRaise) ? kAnchorRaise[anchor] : 0;
  graphic_.DrawAnimationFrame(board, target->ScreenX() + ShakeX, target->ScreenY() - raise, frame);
}

}  // namespace kestel
