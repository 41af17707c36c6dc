// Screen, picture and map-appearance commands.
#include "interpreter/ScreenCommands.h"

#include "common/Error.h"
#include "data/DataBaseObj.h"
#include "interpreter/CommandParams.h"
#include "kit/VeliskDraw.h"
#include "presentation/LGD_Picture.h"
#include "presentation/LGD_Screen.h"
#include "presentation/MessageWindow.h"
#include "world/LGD_Map.h"

namespace kestel {
namespace screen {

namespace {

// The character code of the running script's own event.
constexpr int32_t kThisEvent = 10005;

// A negative transition number asks for the one set for transfers.
int TransitionOf(const TCommandStep& step, TSystemTransition transfer) {
  // Example: -1 selects the system's transition for `transfer`, while 0 or any positive number is
  // used as given.
  const int32_t given = step.Line.Param(0);
  return given < 0 ? step.Game.System.Transition(transfer) : given;
}

// Returns true only when a draw object and its board exist and the brightness is 0. Without them
// EraseScreen goes ahead.
bool ScreenBlack(const TCommandStep& step) {
  const TVeliskBoard* board = step.Game.Draw ? step.Game.Draw->Board() : nullptr;
  return board && board->Brightness == 0;
}

// Parameters `from` on as a picture's look: magnification, transparency, then (after `skip`
// parameters) red, green, blue, saturation, effect and its strength.
TPictureLook LookOf(const TLcfEventScriptLine& line, int from, int skip) {
  // Example LookOf(l, 5, 1): magnification is 5 and transparency 6, parameter 7 is skipped, and
  // red, green, blue, saturation, effect and strength are 8 to 13.
  TPictureLook look;
  look.Magnification = line.Param(from);
  look.Transparency = line.Param(from + 1);
  const int tone = from + 2 + skip;
  look.Red = line.Param(tone);
  look.Green = line.Param(tone + 1);
  look.Blue = line.Param(tone + 2);
  look.Saturation = line.Param(tone + 3);
  look.Effect = static_cast<TPictureEffect>(line.Param(tone + 4));
  look.EffectStrength = line.Param(tone + 5);
  return look;
}

}  // namespace

void EraseScreen(const TCommandStep& step) {
  // The message window is released even when the erase itself is skipped.
  step.Game.Message.Release();
  // A screen that is already black is not erased again.
  if (ScreenBlack(step) || !step.Game.Field) return;
  step.Game.Field->FieldEraseScreen(TransitionOf(step, TSystemTransition::TeleportErase));
}

void ShowScreen(const TCommandStep& step) {
  step.Game.Message.Release();
  if (step.Game.Field) step.Game.Field->FieldShowScreen(TransitionOf(step, TSystemTransition::TeleportShow));
}

void TintScreen(const TCommandStep& step) {
  const TLcfEventScriptLine& l = step.Line;
  // The same frame count drives both the tint and the wait, so the wait ends with the effect.
  const int frames = TenthsToFrames(l.Param(4));
  if (step.Game.Screen) step.Game.Screen->SetScreenTone(l.Param(0), l.Param(1), l.Param(2), l.Param(3), frames);
  // The wait happens even when no screen object exists.
  if (l.Param(5)) WaitForEffect(step, frames);
}

void FlashScreen(const TCommandStep& step) {
  const TLcfEventScriptLine& l = step.Line;
  const int frames = TenthsToFrames(l.Param(4));
  if (step.Game.Screen) step.Game.Screen->SetScreenFlash(l.Param(0), l.Param(1), l.Param(2), l.Param(3), frames);
  if (l.Param(5)) WaitForEffect(step, frames);
}

void ShakeScreen(const TCommandStep& step) {
  const TLcfEventScriptLine& l = step.Line;
  const int frames = TenthsToFrames(l.Param(2));
  // Parameters 0 and 1 are passed through; the duration is parameter 2 and the wait flag is
  // parameter 3.
  if (step.Game.Screen) step.Game.Screen->SetShake(l.Param(0), l.Param(1), frames);
  if (l.Param(3)) WaitForEffect(step, frames);
}

void Weather(const TCommandStep& step) {
  // Parameter 0 is cast to a weather kind without a range check; parameter 1 is passed through.
  if (step.Game.Screen)
    step.Game.Screen->SetWeather(static_cast<TWeatherKind>(step.Line.Param(0)), step.Line.Param(1));
}

void ShowPicture(const TCommandStep& step) {
  if (!step.Game.Pictures) return;
  const TLcfEventScriptLine& l = step.Line;
  const auto [x, y] = PositionOf(step, 1, 2);
  // The picture number is parameter 0 and the flags are parameters 4 and 7. The look skips
  // parameter 7, so its tone starts at parameter 8.
  step.Game.Pictures->Get(l.Param(0)).ShowPicture(l.Text, x, y, l.Param(4) != 0, l.Param(7) != 0, LookOf(l, 5, 1));
}

void MovePicture(const TCommandStep& step) {
  const TLcfEventScriptLine& l = step.Line;
  // The duration is parameter 14 and the wait flag is parameter 15.
  const int frames = TenthsToFrames(l.Param(14));
  if (step.Game.Pictures) {
    const auto [x, y] = PositionOf(step, 1, 2);
    // Parameters 4 and 7 (fixed to the map, transparent colour) stay as the picture was shown.
    step.Game.Pictures->Get(l.Param(0)).MovePicture(x, y, frames, LookOf(l, 5, 1));
  }
  // The wait also happens when no pictures object exists.
  if (l.Param(15)) WaitForEffect(step, frames);
}

void ErasePicture(const TCommandStep& step) {
  if (step.Game.Pictures) step.Game.Pictures->ErasePicture(step.Line.Param(0));
}

void ShowBattleAnimation(const TCommandStep& step) {
  const TLcfEventScriptLine& l = step.Line;
  const int32_t id = l.Param(0);
  int32_t target = l.Param(1);
  // The code 10005 becomes the running frame's event id; any other code passes through unchanged.
  if (target == kThisEvent) target = step.Frame.EventId;
  if (step.Game.Screen)
    step.Game.Screen->ShowMapAnimation(id, target, l.Param(3) ? TAnimPlacement::Global : TAnimPlacement::Target);
  if (l.Param(2)) {
    // Only a requested wait needs the database, for the animation's frame count; without it the
    // command throws.
    if (!step.Game.Database) throw Error("the database is not loaded");
    // Each of its frames shows for two game frames.
    WaitForEffect(step, 2 * step.Game.Database->Animations.Get(id).Frames.Count());
  }
}

void ChangeChipSet(const TCommandStep& step) { step.Game.Map.SetChipSetId(step.Line.Param(0)); }

void ChangePanorama(const TCommandStep& step) {
  const TLcfEventScriptLine& l = step.Line;
  TLcfgMap& map = step.Game.Map;
  // All six overrides are set before the name, so they take effect whichever panorama is shown.
  map.PanoramaLoopXOverride = l.Param(0) != 0;
  map.PanoramaLoopYOverride = l.Param(1) != 0;
  map.PanoramaAutoXOverride = l.Param(2) != 0;
  map.PanoramaSpeedXOverride = l.Param(3);
  map.PanoramaAutoYOverride = l.Param(4) != 0;
  map.PanoramaSpeedYOverride = l.Param(5);
  // An empty name keeps the values above but returns to the map's own panorama.
  map.SetPanoramaName(l.Text);
}

void ChangeEncounterRate(const TCommandStep& step) { step.Game.Map.SetEncounterRate(step.Line.Param(0)); }

void TileSubstitution(const TCommandStep& step) {
  const TLcfEventScriptLine& l = step.Line;
  // Parameter 0 equal to 0 selects the lower layer and any other value the upper; parameters 1 and
  // 2 are passed through.
  step.Game.Map.SubstituteTile(l.Param(0) == 0 ? TTileLayer::Lower : TTileLayer::Upper, l.Param(1), l.Param(2));
}

}  // namespace screen
}  // namespace kestel
