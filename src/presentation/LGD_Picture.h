// TLcfgPicture: the numbered pictures event scripts place over the map. Each one is an image from
// the "Picture" folder shown by its centre, magnified, faded, toned, and turning or wavering;
// a move glides every property to new values over a number of frames. Pictures fixed to the map
// travel with the view. Pictures 1-20 always exist; higher numbers, up to kMaxId, are made when
// a script first uses them.
//
// The save container owns the list for the whole run (save section 103) and clears it for every
// new game. The field scene calls UpdatePictures once per frame and DrawPictures after the
// weather and the map animation, before the message window; the view's followers call
// ScrollPictures; a transfer to another map calls EraseAllPictures.
//
// Only pictures that are shown or still changing cost anything per frame. A picture that is
// not shown and has come to rest leaves the per-frame walk; what the frames and the view would
// still have done to it (a waver's phase, a turn, following the map) is caught up the next time
// it is used or saved, so it holds what it would have held had it been walked all along.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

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

class TLcfgPicture;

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
  void ScrollPicture(int64_t dx, int64_t dy);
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
  friend class TLcfgPicture;
  void LoadImage();
  // Brings a resting picture up to date and puts it back into its list's walk.
  void Wake();

  TVeliskSheet sheet_;
  // The owning list's bookkeeping, not saved: whether its walk visits the picture, and for a
  // picture resting outside it, the list's frame and scroll counts when it left.
  TLcfgPicture* owner_ = nullptr;
  bool walked_ = false;
  uint64_t restFrame_ = 0;
  int64_t restScrollX_ = 0, restScrollY_ = 0;
};

class TLcfgPicture : public TCatalogOf<TLcfgPictureItem> {
public:
  // Pictures 1-20 exist from the start and are always saved; numbers up to kMaxId are made on
  // first use and saved while they hold something.
  static constexpr int kStandardCount = 20;
  static constexpr int kMaxId = 1000;

  TLcfgPicture(const TResourceFinder& resources, const TLcfgScreen& screen);

  // Picture `id`, made when first used and brought up to date; a number outside 1-kMaxId
  // raises "Invalid Picture: picture N".
  TLcfgPictureItem& Get(int32_t id);
  // Erases picture `id` (checked as Get), without making one that was never used.
  void ErasePicture(int32_t id);

  // New game: twenty empty pictures with IDs 1-20, nothing else.
  void Clear() override;
  // Through the saved form, so resting pictures come over up to date and images are loaded.
  void Assign(const TCatalog& source) override;
  // A saved list: items outside 1-kMaxId are dropped with a warning, missing ones among 1-20
  // are empty; images are reloaded.
  void LoadFromStream(TByteReader& stream) override;
  // Items 1-20 always; a higher one only when it differs from a picture never used.
  void SaveToStream(TByteWriter& stream) override;

  void EraseAllPictures();
  // The walked pictures (shown or still changing), in ID order, once per frame.
  void UpdatePictures();
  // Every shown picture in ID order.
  void DrawPictures(TVeliskBoard& board);
  // The view moved by (dx, dy) in 1/16 pixel, right and down positive.
  void ScrollPictures(int dx, int dy);

  // How many pictures the per-frame walk visits.
  int WalkedCount() const { return static_cast<int>(walked_.size()); }

protected:
  std::unique_ptr<TCatalogItem> CreateItem(int32_t id) const override;

private:
  friend class TLcfgPictureItem;
  // The walk holds pointers to the items: none is taken out one by one.
  using TCatalog::Delete;
  using TCatalog::Remove;

  // Raises "Invalid Picture: picture N" for a number outside 1-kMaxId.
  void CheckNumber(int32_t id) const;
  // What the frames and the view did to a resting picture since it left the walk.
  void CatchUp(TLcfgPictureItem& picture) const;
  void Walk(TLcfgPictureItem& picture);
  void Rest(TLcfgPictureItem& picture) const;

  const TResourceFinder& resources_;
  const TLcfgScreen& screen_;
  // Walked pictures in ID order.
  std::vector<TLcfgPictureItem*> walked_;
  uint64_t frame_ = 0;                  // UpdatePictures calls since the list was cleared
  int64_t scrollX_ = 0, scrollY_ = 0;  // all view moves since then, in 1/16 pixel
};

}  // namespace kestel
