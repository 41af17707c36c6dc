// TLcfgParty: the party as it walks on the map, the one character the keys steer. It takes its
// graphic from the party leader, starts events by touch and by the action key (also across a
// counter), boards and leaves the vehicles, counts weighted steps towards random encounters,
// hurts or heals the party on damaging terrain, drags the view along (or pans it for the
// pan-screen command), and performs the map change when it is moved to another map, with the
// map tree's music, permissions and battle background.
//
// One instance lives with the game state, saved as section 104 together with the edit counts
// of the database and the map unit the save was made against. The field updates it with the
// other characters; the interpreter moves it for transfers and vehicle commands.
#pragma once

#include <array>
#include <cstdint>

#include "world/LGD_Character.h"
#include "world/PartyLinks.h"

namespace kestel {

class TLcfgPartyInfo;
class TLcfgScreen;
class TLcfgShip;

class TLcfgParty : public TLcfgCharacter {
public:
  KESTEL_RECORD_SCHEMA
  static constexpr int kAnchorX = 2304, kAnchorY = 1792;  // cell column 9, row 7 of the view
  static constexpr int kCounterBit = 0x40;                // upper passability: a counter
  static constexpr int kCounterReach = 4;                 // cells an action reaches across counters

  explicit TLcfgParty(TLcfgMap& map);

  // The reset slot: every field to its default, on no map.
  void Clear() override;

  // Graphic of the party leader; nothing with an empty party.
  void RefreshGraphic();
  // Pattern 1 and animation count 0.
  void ResetStep();
  // The decision key and the board-or-leave command; false when there is nothing to board or
  // the vehicle cannot be left here.
  bool BoardOrLeave();
  // Off the vehicle at once, where it stands (teleport skills).
  void LeaveVehicleNow();
  // Starts the events with `trigger` under the player (below or above its layer); whether any
  // started.
  bool TriggerHere(int trigger, bool byAction);
  // Starts the events with `trigger` ahead of the player on its layer; the action key reaches
  // across counters. Whether any started.
  bool TriggerAhead(int trigger, bool byAction);
  // The pan-screen command: the target anchor moves `cells` cells opposite to the view's
  // direction (0 up, 1 right, 2 down, 3 left); `speed` 1..6.
  void PanCamera(int direction, int cells, int speed);
  void ReturnCamera(int speed);
  // Frames the pan still takes on its longer axis.
  int PanFrames() const;
  // Current and target anchor together.
  void SetAnchor(int x);
  void SetAnchorY(int y);
  // Riding the airship while it rises or lands.
  bool AirshipLifting() const;
  TLcfgShip* Vehicle(int kind) const;

  bool Collides(const TLcfgCharacter& other, bool tileEventBlocks) const override;
  bool CanMove(int fromX, int fromY, int toX, int toY) override;
  void Move(int direction) override;
  void AdvanceStep(int amount) override;
  void DecideMove() override;
  void SetGraphic(const std::string& name, int index) override;
  void SetPosition(int mapId, int x, int y) override;
  void Update() override;
  void Draw(TVeliskBoard& board, const TFieldDrawState& state) override;

  // Links (the save container and the field scene fill them).
  TPartyLinks* Links = nullptr;
  TLcfgPartyInfo* Members = nullptr;  // none reads as an empty party
  TLcfgScreen* Screen = nullptr;      // the damage flash
  std::array<TLcfgShip*, 3> Vehicles{};  // boat, ship, airship

  // Saved fields.
  uint8_t Boarding = 0;
  uint8_t InVehicle = 0;
  int32_t VehicleKind = 0;  // 0 none, else the vehicle's kind
  uint8_t Leaving = 0;
  int32_t WalkingSpeed = 4;
  uint8_t MenuRequested = 0;
  uint8_t CameraFollows = 1;
  int32_t AnchorX = kAnchorX;
  int32_t AnchorY = kAnchorY;
  int32_t TargetAnchorX = kAnchorX;
  int32_t TargetAnchorY = kAnchorY;
  int32_t PanSpeed = 16;
  int32_t EncounterSteps = 0;
  uint8_t EncounterPending = 0;
  int32_t MapEditCount = 0;
  int32_t DatabaseEditCount = 0;

protected:
  int DefaultSpeed() const override { return 4; }
  void AfterLoad() override;
  void BeforeSave() override;

private:
  TPlayerKeys Keys() const { return Links ? Links->Keys() : TPlayerKeys{}; }
  bool TestPlay() const { return Links && Links->TestPlay(); }
  bool OnAirship() const;
  TLcfgShip* RiddenVehicle() const;
  // Loads the map the player stands on, with the leader's graphic and the anchors at home.
  void ArriveOnMap();
  // The map tree's music, permissions and battle background for the map just entered.
  void ApplyMapTree(int mapId);
  // The airship's rise and landing before deciding a move; true while it is busy.
  bool UpdateAirshipLift();
  bool CanLandHere() const;
  // Lands, parks or leaves: everything back on foot, and the music from before boarding.
  void StepOffVehicle();
  void PlayReturnMusic();
  void CheckEncounter();
  void StartRandomEncounter();
  void TerrainDamage();
  bool AnyEventStarted() const;
  // Starts every matching event on the cell; whether any started.
  bool StartEventsAt(int x, int y, int trigger, bool byAction, bool sameLayer);
  void UpdatePan();
  bool HasBoatOrShipAt(int x, int y) const;
};

}  // namespace kestel
