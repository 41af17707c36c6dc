// TLcfgScreen: the screen-wide effects of a game in progress: a colour tone gliding to a target,
// a flash fading out, a horizontal shake, rain or snow, and one battle animation played on the
// map. The field scene updates it once per frame and draws its weather and animation; the battle
// scene updates it and draws the weather; the map tiles, panorama, characters and pictures take
// its tone and flash into their sheets (ApplyScreenColors). The map view tells it when it
// scrolls, so weather and whole-screen animations stay fixed to the map. It is saved as
// section 102 of a save file; the weather particles are not saved.
//
// The save container owns it for the whole run and clears it in place for every new game.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "common/Random.h"
#include "data/Catalog.h"
#include "data/DataBaseObj.h"
#include "kit/VeliskSheet.h"
#include "presentation/GR_Animation.h"
#include "presentation/ScreenTarget.h"
#include "shell/HelperUtils.h"

namespace kestel {

class TLcfgSystem;

enum class TWeatherKind : int32_t { None = 0, Rain = 1, Snow = 2 };
// Where a map animation is drawn: at its target (or the screen centre for a whole-screen
// animation), or repeated over the whole map view.
enum class TAnimPlacement { Target, Global };

// The current tone read as whole percentages.
struct TScreenTone {
  int Red = 100, Green = 100, Blue = 100, Saturation = 100;
  bool operator==(const TScreenTone&) const = default;
};

struct TWeatherParticle {
  int Life = 0, X = 0, Y = 0;
  bool operator==(const TWeatherParticle&) const = default;
};

class TLcfgScreen : public TCatalogBaseItem {
public:
  KESTEL_RECORD_SCHEMA

  static constexpr int kParticleCount = 100;
  // Particles live in a 320 x 160 field that is repeated over the screen.
  static constexpr int kFieldWidth = 320, kFieldHeight = 160;
  // The pan offsets wrap at the field's size in 1/16 pixel.
  static constexpr int kPanXRange = kFieldWidth * 16, kPanYRange = kFieldHeight * 16;
  static constexpr int kWeatherSheetWidth = 6, kWeatherSheetHeight = 26;
  // The flash the map gives when conditions or terrain hurt the party.
  static constexpr int kDamageFlash[5] = {31, 10, 10, 20, 6};

  // `database` is the root's slot, filled once the database is loaded; `system` plays the
  // animations' sounds; `random` moves the weather; `targets` finds animation targets on the map.
  TLcfgScreen(const std::unique_ptr<TLcfGameDatabase>& database, const TResourceFinder& resources,
              TLcfgSystem& system, Random& random, TScreenTargets& targets);

  // New game and reset: every field to its default; each particle gets a random life 0-39 and
  // a random place in the field.
  void Clear() override;

  // Tone percentages (100 neutral) reached after `frames` updates; 0 frames: at once.
  void SetScreenTone(int red, int green, int blue, int saturation, int frames);
  // Colour 0-31 starting at `level` (0-31) and fading to nothing over `frames` updates.
  void SetScreenFlash(int red, int green, int blue, int level, int frames);
  void SetDamageFlash();
  void SetShake(int strength, int speed, int frames);
  void SetWeather(TWeatherKind kind, int strength);
  // Starts database animation `id` on the character with code `target` (or over the whole
  // view). An absent animation raises the animation table's error.
  void ShowMapAnimation(int id, int target, TAnimPlacement placement);
  // After a load: prepares the playing animation's picture again without restarting it.
  void RebindMapAnimation();
  // The map view moved by (dx, dy) in 1/16 pixel, positive to the right and down.
  void ScrollScreen(int dx, int dy);

  TScreenTone CurrentTone() const;
  // The flash level rounded (0-31) and its colour.
  int CurrentFlashLevel() const;
  // The sheet's overlay takes the current tone and flash.
  void ApplyScreenColors(TVeliskSheet& sheet) const;

  // Once per frame: tone, flash, shake, the map animation and the weather move on.
  void UpdateScreen();
  // Weather over the map and characters; nothing without weather.
  void DrawWeather(TVeliskBoard& board);
  // The playing map animation's current frame.
  void DrawMapAnimation(TVeliskBoard& board);

  TWeatherKind Weather() const { return static_cast<TWeatherKind>(WeatherKind); }
  bool AnimationShown() const { return AnimationPlaying != 0; }
  // Not saved: a loaded game starts with the particles of the reset.
  std::array<TWeatherParticle, kParticleCount>& Particles() { return particles_; }
  TLcfAnimationGraphic& AnimationGraphic() { return graphic_; }
  TVeliskSheet& WeatherSheet() { return weatherSheet_; }

  // Record fields (the saved chunks).
  int32_t TargetRed = 100, TargetGreen = 100, TargetBlue = 100, TargetSaturation = 100;
  double CurrentRed = 100, CurrentGreen = 100, CurrentBlue = 100, CurrentSaturation = 100;
  int32_t ToneFrames = 0;
  int32_t FlashRed = 0, FlashGreen = 0, FlashBlue = 0;
  double FlashLevel = 0;
  int32_t FlashFrames = 0;
  int32_t ShakeStrength = 0;
  int32_t ShakeSpeed = 0;
  int32_t ShakeX = 0;
  int32_t ShakeY = 0;  // always 0 after an update
  int32_t ShakeFrames = 0;
  int32_t PanX = 0;  // 1/16 pixel, 0-5119
  int32_t PanY = 0;  // 1/16 pixel, 0-2559
  int32_t AnimationId = 0;
  int32_t AnimationTarget = 0;  // character code
  int32_t AnimationCounter = 0;  // game frames since the start
  uint8_t AnimationPlaying = 0;
  uint8_t AnimationGlobal = 0;
  int32_t WeatherKind = 0;  // TWeatherKind
  int32_t WeatherStrength = 0;  // 0-2

protected:
  void AfterLoad() override;

private:
  static const TFieldRow kRows[];

  void UpdateShake();
  void UpdateMapAnimation();
  void UpdateWeather();
  void PrepareGraphic(int id);
  // Prepares the graphic for AnimationId unless it already holds that record (a load that was
  // not followed by RebindMapAnimation); false when there is no animation to show.
  bool EnsureGraphic();
  // Calls draw(x, y) for the twelve copies of the particle field that cover the screen.
  template <class Draw>
  void ForEachFieldCopy(int x, int y, Draw draw) const;

  const std::unique_ptr<TLcfGameDatabase>& database_;
  TLcfgSystem& system_;
  Random& random_;
  TScreenTargets& targets_;
  TLcfAnimationGraphic graphic_;
  TVeliskSheet weatherSheet_;
  std::array<TWeatherParticle, kParticleCount> particles_{};
  int32_t preparedId_ = 0;  // the animation the graphic holds
};

}  // namespace kestel
