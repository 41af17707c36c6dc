// TLcfgPicture: the twenty pictures event scripts place over the map. Each one is an image from
// the "Picture" folder shown by its centre, magnified, faded, toned, and turning or wavering;
// a move glides every property to new values over a number of frames. Pictures fixed to the map
// travel with the view.
//
// The save container owns the list for the whole run (save section 103) and clears it for every
// new game. The field scene calls UpdatePictures once per frame and DrawPictures after the
// weather and the map animation, before the message window; the view's followers call
// ScrollPictures; a transfer to another map calls EraseAllPictures.
#pragma once

#include <cstdint>
#include <string>

#include "data/Catalog.h"
#include "kit/VeliskSheet.h"
#include "shell/HelperUtils.h"

namespace kestel {

class TLcfgScreen;

enum class TPictureEffect : int32_t { None = 0, Rotation = 1, Waver = 2 };

// What a show or a move gives besides the position: percentages and the effect.
struct TPictureLook {
  int Magnification = 100;
  int Transparency = 0;
  int Red = 100, Green = 100, Blue = 100, Saturation = 100;
  TPictureEffect Effect = TPictureEffect::None;
  int EffectStrength = 0;
};

class TLcfgPictureItem : public TCatalogItem {
public:
  KESTEL_RECORD_SCHEMA

  // The wave a wavering picture draws: rows per period, pixels of swing per unit of strength.
  static constexpr int kWavePeriod = 32, kWaveAmplitude = 4;
  // Phase steps per frame of a wavering picture, in 256ths of a turn.
  static constexpr int kWaveStep = 8;

  // Loads the image from the "Picture" folder (load errors raised) and puts the picture at
  // (x, y) with `look`, every target equal to it, no move, angle and phase 0.
  void ShowPicture(const std::string& fileName, double x, double y, bool fixedToMap,
                   bool transparentColor, const TPictureLook& look);
  // Targets (x, y) and `look` over `frames` updates; see the effect rules in the .cpp.
  void MovePicture(double x, double y, int frames, const TPictureLook& look);
  void ErasePicture();
  // The view moved by (dx, dy) in 1/16 pixel: a picture fixed to the map moves the other way.
  void ScrollPicture(int dx, int dy);
  void UpdatePicture();
  void DrawPicture(TVeliskBoard& board, const TLcfgScreen& screen);

  bool Shown() const { return sheet_.Width() > 0 && sheet_.Height() > 0; }
  TPictureEffect Effect() const { return static_cast<TPictureEffect>(EffectKind); }
  // 255 opaque; transparency 100 gives 0 (drawn, invisible).
  int Opacity() const;
  TVeliskSheet& Sheet() { return sheet_; }
  // Set by the owning list when the item is made.
  const TResourceFinder* Resources = nullptr;

  // Saved fields.
  std::string FileName;
  double StartX = 0, StartY = 0;
  double CurrentX = 0, CurrentY = 0;
  uint8_t FixedToMap = 0;
  double CurrentMagnification = 100;
  double CurrentTransparency = 0;
  uint8_t TransparentColor = 0;
  double CurrentRed = 100, CurrentGreen = 100, CurrentBlue = 100, CurrentSaturation = 100;
  int32_t EffectKind = 0;  // TPictureEffect
  double CurrentEffectStrength = 0;
  double TargetX = 0, TargetY = 0;
  int32_t TargetMagnification = 100;
  int32_t TargetTransparency = 0;
  int32_t TargetRed = 100, TargetGreen = 100, TargetBlue = 100, TargetSaturation = 100;
  int32_t TargetEffectStrength = 0;
  int32_t MoveFrames = 0;
  double Angle = 0;        // 256ths of a turn
  int32_t WavePhase = 0;   // 256ths of a turn

  // After a load: the image again from its name. A picture whose file is gone is warned about
  // and left empty rather than failing the whole load.
  void ReloadImage();

private:
  void LoadImage();

  TVeliskSheet sheet_;
};

class TLcfgPicture : public TCatalogOf<TLcfgPictureItem> {
public:
  static constexpr int kCount = 20;

  TLcfgPicture(const TResourceFinder& resources, const TLcfgScreen& screen);

  // New game: twenty empty pictures with IDs 1-20.
  void Clear() override;
  // A saved list: items outside 1-20 are dropped, missing ones are empty; images are reloaded.
  void LoadFromStream(TByteReader& stream) override;

  // Picture `id` (1-20) is Get(id); another number raises "Invalid Picture".

  void EraseAllPictures();
  // Every picture, in ID order, once per frame.
  void UpdatePictures();
  // Every shown picture in ID order.
  void DrawPictures(TVeliskBoard& board);
  // The view moved by (dx, dy) in 1/16 pixel, right and down positive.
  void ScrollPictures(int dx, int dy);

protected:
  std::unique_ptr<TCatalogItem> CreateItem(int32_t id) const override;

private:
  const TResourceFinder& resources_;
  const TLcfgScreen& screen_;
};

}  // namespace kestel
