// TLcfgSystem: the game-wide state of a game in progress that belongs to no character: scene
// number and frame counter, switches and variables, message options and face, the music and
// sound selections with their run-time overrides, transition overrides, permissions, the save
// counter. It is the only place that starts music and sound effects, it loads the system
// graphic and the message face, and it is saved as section 101 of a save file.
//
// Overrides: each database selection has an override here; a getter answers the override when it
// is set, else the database's value, and a setter given the database's value clears the
// override, so a save keeps only what events changed. A music or sound override is set when its
// name is not empty ("(OFF)" is a real selection: silence); a transition override when not 255.
//
// The root owns it for the whole run and clears it in place for every new game.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "data/Catalog.h"
#include "data/DataBaseObj.h"
#include "data/LD_System.h"
#include "kit/Melvane.h"
#include "kit/VeliskDraw.h"
#include "kit/VeliskSheet.h"
#include "presentation/GR_System.h"
#include "shell/HelperUtils.h"

namespace kestel {

// Scene numbers as stored in SceneId; other values select no scene.
enum TSceneId : uint8_t {
  sidField = 0,
  sidMenu = 1,
  sidBattle = 2,
  sidShop = 3,
  sidName = 4,
  sidSaveFile = 5,
  sidTitle = 6,
  sidGameOver = 7,
  sidDebug = 8,
};
inline constexpr int kSceneCount = 9;

// The eight musics of the database, in the order of its chunks 31-38.
enum class TSystemMusic { Title, Battle, Victory, Inn, Boat, Ship, Airship, GameOver };
// The twelve system sounds, in the order of the database's chunks 41-52.
enum class TSystemSound {
  Cursor, Decision, Cancel, Buzzer, BattleStart, Escape, EnemyAttack, EnemyDamage, ActorDamage,
  Evasion, EnemyDeath, Item
};
// The six transitions, in the order of the database's chunks 61-66.
enum class TSystemTransition {
  TeleportErase, TeleportShow, BattleStartErase, BattleStartShow, BattleEndErase, BattleEndShow
};

class TLcfgSystem : public TCatalogBaseItem {
public:
  KESTEL_RECORD_SCHEMA

  static constexpr uint8_t kNoTransition = 255;
  static constexpr int kFaceSize = 48;
  // Switch and variable numbers above this are ignored by the setters: a damaged script must
  // not make the game allocate without bound. No editor offers nearly as many.
  static constexpr int kMaxSwitchId = 1000000;

  // `database` is the root's slot, filled once the database is loaded; until then the cleared
  // defaults of a system record stand in for it.
  TLcfgSystem(const std::unique_ptr<TLcfGameDatabase>& database, TMelvane& audio,
              const TResourceFinder& resources, TLcfSystemGraphic& graphic, TVeliskDraw& draw);

  // New game and reset: every field to its cleared value, then the system graphic of the
  // database is loaded, the system sounds reserved and the face refreshed.
  void Clear() override;

  // Switches (0 or 1) and variables; numbers from 1. Reading outside the stored range gives 0;
  // writing below 1 is ignored, beyond the end grows the store with zeros.
  int Switch(int n) const;
  void SetSwitch(int n, bool on);
  int32_t Variable(int n) const;
  void SetVariable(int n, int32_t value);
  void ResizeSwitches(int count);
  void ResizeVariables(int count);
  int SwitchCount() const { return static_cast<int>(Switches.size()); }
  int VariableCount() const { return static_cast<int>(Variables.size()); }

  // System graphic.
  const std::string& SystemName() const;
  int TileBackground() const;
  int FontChoice() const;
  void SetSystemGraphic(const std::string& name, int tile, int font);

  // Message face.
  void RefreshFace();
  bool FaceShown() const { return !FaceName.empty() && FaceAllowed != 0; }
  TVeliskSheet& FaceSheet() { return face_; }

  // Music.
  void PlayMusic(const TLcfMusic& music, bool force = false);
  void FadeOutMusic(int ms);
  void StopMusic();
  const TLcfMusic& Music(TSystemMusic which) const;
  void SetMusic(TSystemMusic which, const TLcfMusic& music);
  const TLcfMusic& TitleMusic() const { return Music(TSystemMusic::Title); }
  const TLcfMusic& BattleMusic() const { return Music(TSystemMusic::Battle); }
  const TLcfMusic& VictoryMusic() const { return Music(TSystemMusic::Victory); }
  const TLcfMusic& InnMusic() const { return Music(TSystemMusic::Inn); }
  const TLcfMusic& BoatMusic() const { return Music(TSystemMusic::Boat); }
  const TLcfMusic& ShipMusic() const { return Music(TSystemMusic::Ship); }
  const TLcfMusic& AirshipMusic() const { return Music(TSystemMusic::Airship); }
  const TLcfMusic& GameOverMusic() const { return Music(TSystemMusic::GameOver); }

  // Sound effects.
  void PlaySound(const TLcfSound& sound);
  void PlaySound(TSystemSound which) { PlaySound(Sound(which)); }
  const TLcfSound& Sound(TSystemSound which) const;
  // For the cursor, decision, cancel and buzzer sounds the library is told to drop the old
  // sound and keep the new one ready.
  void SetSound(TSystemSound which, const TLcfSound& sound);
  const TLcfSound& CursorSound() const { return Sound(TSystemSound::Cursor); }
  const TLcfSound& DecisionSound() const { return Sound(TSystemSound::Decision); }
  const TLcfSound& CancelSound() const { return Sound(TSystemSound::Cancel); }
  const TLcfSound& BuzzerSound() const { return Sound(TSystemSound::Buzzer); }
  const TLcfSound& BattleStartSound() const { return Sound(TSystemSound::BattleStart); }
  const TLcfSound& EscapeSound() const { return Sound(TSystemSound::Escape); }
  const TLcfSound& EnemyAttackSound() const { return Sound(TSystemSound::EnemyAttack); }
  const TLcfSound& EnemyDamageSound() const { return Sound(TSystemSound::EnemyDamage); }
  const TLcfSound& ActorDamageSound() const { return Sound(TSystemSound::ActorDamage); }
  const TLcfSound& EvasionSound() const { return Sound(TSystemSound::Evasion); }
  const TLcfSound& EnemyDeathSound() const { return Sound(TSystemSound::EnemyDeath); }
  const TLcfSound& ItemSound() const { return Sound(TSystemSound::Item); }
  void ReserveSystemSounds();

  // Transitions (numbers of the screen transitions).
  int Transition(TSystemTransition which) const;
  void SetTransition(TSystemTransition which, int value);

  // The audio library, for what the music reports (its position, whether it looped).
  TMelvane& Audio() const { return audio_; }

  const TLcfSystemGraphic& SystemGraphic() const { return graphic_; }
  TLcfSystemGraphic& SystemGraphic() { return graphic_; }

  // Record fields (the saved chunks).
  uint8_t SceneId = 0;  // current scene (see TSceneId); other values select no scene
  int32_t FrameCount = 0;  // +1 every main-loop iteration; the clock of animations
  std::string SystemNameOverride;  // non-empty: also switches on the next two
  int32_t TileBackgroundOverride = 0;
  int32_t FontChoiceOverride = 0;
  std::vector<uint8_t> Switches;   // switch n is byte n - 1
  std::vector<int32_t> Variables;  // variable n is element n - 1
  int32_t MessageTransparent = 0;
  int32_t MessagePosition = 2;  // 0 top, 1 middle, 2 bottom
  uint8_t MessageAvoidPlayer = 1;
  uint8_t MessageEventsMove = 0;
  std::string FaceName;
  int32_t FaceIndex = 0;
  int32_t FaceRight = 0;
  uint8_t FaceFlipped = 0;
  uint8_t FaceAllowed = 0;
  uint8_t MusicStopped = 0;
  TLcfMusic TitleMusicOverride, BattleMusicOverride, VictoryMusicOverride, InnMusicOverride;
  TLcfMusic CurrentMusic, VehicleReturnMusic, BattleReturnMusic, MemorizedMusic;
  TLcfMusic BoatMusicOverride, ShipMusicOverride, AirshipMusicOverride, GameOverMusicOverride;
  TLcfSound CursorSoundOverride, DecisionSoundOverride, CancelSoundOverride, BuzzerSoundOverride,
      BattleStartSoundOverride, EscapeSoundOverride, EnemyAttackSoundOverride,
      EnemyDamageSoundOverride, ActorDamageSoundOverride, EvasionSoundOverride,
      EnemyDeathSoundOverride, ItemSoundOverride;
  uint8_t TeleportEraseOverride = 255, TeleportShowOverride = 255;
  uint8_t BattleStartEraseOverride = 255, BattleStartShowOverride = 255;
  uint8_t BattleEndEraseOverride = 255, BattleEndShowOverride = 255;
  uint8_t TeleportAllowed = 1, EscapeAllowed = 1, SaveAllowed = 1, MenuAllowed = 1;
  std::string BackdropOverride;  // battle background of the current map; empty: the terrain's
  int32_t SaveCount = 0;
  int32_t LastSaveSlot = 1;

protected:
  void AfterLoad() override;
  void BeforeSave() override;

private:
  static const TFieldRow kRows[];

  const TLcfSystem& Db() const { return database_ ? database_->System : defaults_; }
  // Every field to its cleared value, with no effect on the library or the pictures.
  void ClearFields();
  void ApplySystemGraphic();
  std::string MusicPath(const std::string& name) const;
  std::string SoundPath(const std::string& name) const;
  TLcfMusic& MusicOverride(TSystemMusic which);
  const TLcfMusic& DbMusic(TSystemMusic which) const;
  TLcfSound& SoundOverride(TSystemSound which);
  const TLcfSound& DbSound(TSystemSound which) const;
  uint8_t& TransitionOverride(TSystemTransition which);

  const std::unique_ptr<TLcfGameDatabase>& database_;
  TMelvane& audio_;
  const TResourceFinder& resources_;
  TLcfSystemGraphic& graphic_;
  TVeliskDraw& draw_;
  TLcfSystem defaults_;
  TVeliskSheet face_;

  // Chunks 31-34 as stored; the counts and the variable bytes are derived around saving and
  // loading.
  int32_t switchCount_ = 0;
  int32_t variableCount_ = 0;
  std::vector<uint8_t> variableBytes_;
};

}  // namespace kestel
