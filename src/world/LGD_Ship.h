// TLcfgShip: one of the three vehicles (boat, ship, airship), kind 1, 2 or 3, which is also its
// character ID. A vehicle stands parked on some map; while the player rides it, it follows the
// player every frame and decides where the player may go (the boat and ship on water, the
// airship over everything its terrain allows). The airship rises and lands over 32 frames each.
//
// Three instances live with the game state; they are reset for a new game at the map tree's
// start positions and saved as sections 105 to 107.
#pragma once

#include <cstdint>
#include <string>

#include "world/LGD_Character.h"

namespace kestel {

class TLcfgShip : public TLcfgCharacter {
public:
  KESTEL_RECORD_SCHEMA
  static constexpr int kLiftUnits = 256;  // a rise or a landing, counted down by 8 a frame
  static constexpr int kLiftStep = 8;
  static constexpr int kAirshipKind = 3;

  TLcfgShip(TLcfgMap& map, int kind);

  // Every field to its default for the kind, with no graphic loaded and no position.
  void Clear() override;
  // The reset slot of a new game: cleared, at the kind's start position, with its graphic.
  void Reset();

  // Graphic: the override when its name is set, else the database's for the kind.
  void ApplyGraphic();
  // Stores the override; the database's own graphic clears it instead. The caller applies it.
  void SetGraphicOverride(const std::string& name, int index);
  // Parked: direction and facing left.
  void Park();
  // Copies the player's place and step while carrying it.
  void Follow(const TLcfgCharacter& player);
  bool IsAirship() const { return ID == kAirshipKind; }
  // Rising or landing.
  bool Lifting() const { return Rising > 0 || Landing > 0; }

  bool IsOnScreen() const override;
  bool Collides(const TLcfgCharacter& other, bool tileEventBlocks) const override;
  bool CanMove(int fromX, int fromY, int toX, int toY) override;
  void DecideMove() override;
  void UpdateAnimation() override;
  void Draw(TVeliskBoard& board, const TFieldDrawState& state) override;

  // Saved fields.
  int32_t Kind = 0;  // the object's own kind wins over what a save says
  int32_t Rising = 0;
  int32_t Landing = 0;
  std::string GraphicOverride;
  int32_t GraphicIndexOverride = 0;

protected:
  int DefaultSpeed() const override;
  void AfterLoad() override;

private:
  // The database's graphic for the kind.
  const std::string& DatabaseGraphic() const;
  int DatabaseIndex() const;
};

}  // namespace kestel
