/*
 * Keeps the game's system state: switches and variables, message and face settings, and per-game
 * overrides of the database's system graphic, musics, sounds and transitions. Parallel
 * member-pointer tables pair each override with its database field. The effective value is the
 * override when it is set and the database value otherwise, and setting a value equal to the
 * database's clears the override again. The chunk table drives loading and saving. AfterLoad and
 * BeforeSave convert the variables to and from a little-endian byte block, while Clear and
 * AfterLoad push the graphic and face out to the shared objects.
 */
#include "game/LGD_System.h"

#include <algorithm>

#include "common/ByteReader.h"

namespace kestel {
namespace {

// PlayMusic treats this music name as "stop the music" and PlaySound treats it as silence.
constexpr const char* kOff = "(OFF)";

using S = TLcfgSystem;
using D = TLcfSystem;

// Database counterparts of the overrides, in enum order.
constexpr TLcfMusic D::*kDbMusics[] = {&D::TitleMusic, &D::BattleMusic, &D::VictoryMusic,
                                       &D::InnMusic,   &D::BoatMusic,   &D::ShipMusic,
                                       &D::AirshipMusic, &D::GameOverMusic};
// This table must stay index-aligned with kDbMusics and the TSystemMusic enum, because
// MusicOverride, DbMusic and Music index both tables with the same enum value.
constexpr TLcfMusic S::*kMusicOverrides[] = {
    &S::TitleMusicOverride, &S::BattleMusicOverride, &S::VictoryMusicOverride,
    &S::InnMusicOverride,   &S::BoatMusicOverride,   &S::ShipMusicOverride,
    &S::AirshipMusicOverride, &S::GameOverMusicOverride};
// This table must stay in TSystemSound order, paired entry for entry with kSoundOverrides below.
constexpr TLcfSound D::*kDbSounds[] = {
    &D::CursorSound,      &D::DecisionSound,    &D::CancelSound,      &D::BuzzerSound,
    &D::BattleStartSound, &D::EscapeSound,      &D::EnemyAttackSound, &D::EnemyDamageSound,
    &D::ActorDamageSound, &D::EvasionSound,     &D::EnemyDeathSound,  &D::ItemSound};
constexpr TLcfSound S::*kSoundOverrides[] = {
    &S::CursorSoundOverride,      &S::DecisionSoundOverride,    &S::CancelSoundOverride,
    &S::BuzzerSoundOverride,      &S::BattleStartSoundOverride, &S::EscapeSoundOverride,
    &S::EnemyAttackSoundOverride, &S::EnemyDamageSoundOverride, &S::ActorDamageSoundOverride,
    &S::EvasionSoundOverride,     &S::EnemyDeathSoundOverride,  &S::ItemSoundOverride};
// This table must stay in TSystemTransition order, paired with kTransitionOverrides, which
// Transition and SetTransition index together.
constexpr uint8_t D::*kDbTransitions[] = {
    &D::TeleportEraseTransition,    &D::TeleportShowTransition, &D::BattleStartEraseTransition,
    &D::BattleStartShowTransition,  &D::BattleEndEraseTransition, &D::BattleEndShowTransition};
constexpr uint8_t S::*kTransitionOverrides[] = {
    &S::TeleportEraseOverride,    &S::TeleportShowOverride, &S::BattleStartEraseOverride,
    &S::BattleStartShowOverride,  &S::BattleEndEraseOverride, &S::BattleEndShowOverride};

// The four sounds the library keeps ready.
constexpr TSystemSound kReservedSounds[] = {TSystemSound::Cursor, TSystemSound::Decision,
                                            TSystemSound::Cancel, TSystemSound::Buzzer};

// A linear search over the four reserved sounds; SetSound uses it to decide whether to cancel and
// re-reserve in the audio object.
bool IsReserved(TSystemSound which) {
  return std::find(std::begin(kReservedSounds), std::end(kReservedSounds), which) !=
         std::end(kReservedSounds);
}

// The playing musics start as silence at full volume; cleared overrides have no name at all.
void ClearPlaying(TLcfMusic& m) { m.Clear(); }
// Whatever Clear sets, the name is emptied afterwards, because an empty name is what Music() and
// Sound() test to fall back to the database entry.
void ClearOverride(TLcfMusic& m) {
  m.Clear();
  m.Name.clear();
}
void ClearOverride(TLcfSound& s) {
  s.Clear();
  s.Name.clear();
}

}  // namespace

using namespace fields;

// The counts (31, 33) come before their blocks (32, 34), and the variables travel as a raw byte
// block staged in variableBytes_. The transitions default to kNoTransition, so a missing chunk
// means "use the database", while the four permission flags default to on.
const TFieldRow TLcfgSystem::kRows[] = {
    Raw<&S::SceneId>(1, "SceneId"),
    Int<&S::FrameCount>(11, "FrameCount", 0),
    Str<&S::SystemNameOverride>(21, "SystemNameOverride"),
    Int<&S::TileBackgroundOverride>(22, "TileBackgroundOverride", 0),
    Int<&S::FontChoiceOverride>(23, "FontChoiceOverride", 0),
    Int<&S::switchCount_>(31, "SwitchCount", 0),
    Block<&S::Switches>(32, "Switches"),
    Int<&S::variableCount_>(33, "VariableCount", 0),
    Block<&S::variableBytes_>(34, "Variables", TFieldHint::Ints),
    Int<&S::MessageTransparent>(41, "MessageTransparent", 0),
    Int<&S::MessagePosition>(42, "MessagePosition", 2),
    Byte<&S::MessageAvoidPlayer>(43, "MessageAvoidPlayer", 1),
    Byte<&S::MessageEventsMove>(44, "MessageEventsMove", 0),
    Str<&S::FaceName>(51, "FaceName"),
    Int<&S::FaceIndex>(52, "FaceIndex", 0),
    Int<&S::FaceRight>(53, "FaceRight", 0),
    Byte<&S::FaceFlipped>(54, "FaceFlipped", 0),
    Byte<&S::FaceAllowed>(55, "FaceAllowed", 0),
    Byte<&S::MusicStopped>(61, "MusicStopped", 0),
    Nested<&S::TitleMusicOverride>(71, "TitleMusicOverride"),
    Nested<&S::BattleMusicOverride>(72, "BattleMusicOverride"),
    Nested<&S::VictoryMusicOverride>(73, "VictoryMusicOverride"),
    Nested<&S::InnMusicOverride>(74, "InnMusicOverride"),
    Nested<&S::CurrentMusic>(75, "CurrentMusic"),
    Nested<&S::VehicleReturnMusic>(76, "VehicleReturnMusic"),
    Nested<&S::BattleReturnMusic>(77, "BattleReturnMusic"),
    Nested<&S::MemorizedMusic>(78, "MemorizedMusic"),
    Nested<&S::BoatMusicOverride>(79, "BoatMusicOverride"),
    Nested<&S::ShipMusicOverride>(80, "ShipMusicOverride"),
    Nested<&S::AirshipMusicOverride>(81, "AirshipMusicOverride"),
    Nested<&S::GameOverMusicOverride>(82, "GameOverMusicOverride"),
    Nested<&S::CursorSoundOverride>(91, "CursorSoundOverride"),
    Nested<&S::DecisionSoundOverride>(92, "DecisionSoundOverride"),
    Nested<&S::CancelSoundOverride>(93, "CancelSoundOverride"),
    Nested<&S::BuzzerSoundOverride>(94, "BuzzerSoundOverride"),
    Nested<&S::BattleStartSoundOverride>(95, "BattleStartSoundOverride"),
    Nested<&S::EscapeSoundOverride>(96, "EscapeSoundOverride"),
    Nested<&S::EnemyAttackSoundOverride>(97, "EnemyAttackSoundOverride"),
    Nested<&S::EnemyDamageSoundOverride>(98, "EnemyDamageSoundOverride"),
    Nested<&S::ActorDamageSoundOverride>(99, "ActorDamageSoundOverride"),
    Nested<&S::EvasionSoundOverride>(100, "EvasionSoundOverride"),
    Nested<&S::EnemyDeathSoundOverride>(101, "EnemyDeathSoundOverride"),
    Nested<&S::ItemSoundOverride>(102, "ItemSoundOverride"),
    Raw<&S::TeleportEraseOverride>(111, "TeleportEraseOverride", kNoTransition),
    Raw<&S::TeleportShowOverride>(112, "TeleportShowOverride", kNoTransition),
    Raw<&S::BattleStartEraseOverride>(113, "BattleStartEraseOverride", kNoTransition),
    Raw<&S::BattleStartShowOverride>(114, "BattleStartShowOverride", kNoTransition),
    Raw<&S::BattleEndEraseOverride>(115, "BattleEndEraseOverride", kNoTransition),
    Raw<&S::BattleEndShowOverride>(116, "BattleEndShowOverride", kNoTransition),
    Byte<&S::TeleportAllowed>(121, "TeleportAllowed", 1),
    Byte<&S::EscapeAllowed>(122, "EscapeAllowed", 1),
    Byte<&S::SaveAllowed>(123, "SaveAllowed", 1),
    Byte<&S::MenuAllowed>(124, "MenuAllowed", 1),
    Str<&S::BackdropOverride>(125, "BackdropOverride"),
    Int<&S::SaveCount>(131, "SaveCount", 0),
    Int<&S::LastSaveSlot>(132, "LastSaveSlot", 1),
};
const TRecordSchema TLcfgSystem::kSchema{"TLcfgSystem", kRows};

// The face buffer is sized once to a single face cell. ClearFields is used rather than Clear, so
// construction applies no system graphic, reserves no sounds and loads no face.
TLcfgSystem::TLcfgSystem(const std::unique_ptr<TLcfGameDatabase>& database, TMelvane& audio,
                         const TResourceFinder& resources, TLcfSystemGraphic& graphic,
                         TVeliskDraw& draw)
    : database_(database), audio_(audio), resources_(resources), graphic_(graphic), draw_(draw) {
  defaults_.Clear();
  face_.SetSize(kFaceSize, kFaceSize);
  face_.Transparent = true;
  ClearFields();
}

// After the base class restores the chunk defaults, the variable vector and its staging block are
// emptied and every override loses its name, so each one falls back to the database. The four
// playing musics are cleared but keep a name.
void TLcfgSystem::ClearFields() {
  TCatalogBaseItem::Clear();
  Variables.clear();
  variableBytes_.clear();
  for (auto m : kMusicOverrides) ClearOverride(this->*m);
  for (auto s : kSoundOverrides) ClearOverride(this->*s);
  for (TLcfMusic* m : {&CurrentMusic, &VehicleReturnMusic, &BattleReturnMusic, &MemorizedMusic})
    ClearPlaying(*m);
}

// The fields are reset first, so the graphic, the reserved sounds and the face are derived from
// the new-game values.
void TLcfgSystem::Clear() {
  ClearFields();
  ApplySystemGraphic();
  ReserveSystemSounds();
  RefreshFace();
}

// The switches are used directly as their byte block. The variables are decoded four little-endian
// bytes each, then the graphic and face are reapplied from the loaded values.
void TLcfgSystem::AfterLoad() {
  // The blocks are what the save holds; the counts in front of them are only written for
  // readers that want them, and a count that disagrees with its block is not trusted.
  Variables.resize(variableBytes_.size() / 4);
  TByteReader bytes(variableBytes_);
  for (int32_t& v : Variables) v = static_cast<int32_t>(bytes.ReadLE32());
  variableBytes_.clear();
  ApplySystemGraphic();
  RefreshFace();
}

// The counts are refreshed from the real sizes, and each variable is packed low byte first; for
// example, -2 becomes FE FF FF FF.
void TLcfgSystem::BeforeSave() {
  switchCount_ = static_cast<int32_t>(Switches.size());
  variableCount_ = static_cast<int32_t>(Variables.size());
  variableBytes_.resize(Variables.size() * 4);
  for (size_t i = 0; i < Variables.size(); ++i) {
    const auto v = static_cast<uint32_t>(Variables[i]);
    for (int k = 0; k < 4; ++k) variableBytes_[i * 4 + k] = static_cast<uint8_t>(v >> (8 * k));
  }
}

// Switches and variables ------------------------------------------------------------------------

int TLcfgSystem::Switch(int n) const {
  // IDs are 1-based. An ID beyond the stored switches reads as off, and any nonzero byte reads as
  // on.
  if (n < 1 || n > SwitchCount()) return 0;
  return Switches[n - 1] != 0 ? 1 : 0;
}

// Writing an ID past the end grows the list with off switches up to that ID. IDs outside
// 1..kMaxSwitchId are ignored.
void TLcfgSystem::SetSwitch(int n, bool on) {
  if (n < 1 || n > kMaxSwitchId) return;
  if (n > SwitchCount()) Switches.resize(n, 0);
  Switches[n - 1] = on ? 1 : 0;
}

// Same rules as Switch: 1-based, and 0 for any ID that is not stored.
int32_t TLcfgSystem::Variable(int n) const {
  if (n < 1 || n > VariableCount()) return 0;
  return Variables[n - 1];
}

// Grows the list with zeros up to `n`, and ignores IDs outside 1..kMaxSwitchId.
void TLcfgSystem::SetVariable(int n, int32_t value) {
  if (n < 1 || n > kMaxSwitchId) return;
  if (n > VariableCount()) Variables.resize(n, 0);
  Variables[n - 1] = value;
}

// Clamped to 0..kMaxSwitchId. Shrinking drops the highest IDs, and growing adds switches that are
// off.
void TLcfgSystem::ResizeSwitches(int count) {
  Switches.resize(std::clamp(count, 0, kMaxSwitchId), 0);
}

void TLcfgSystem::ResizeVariables(int count) {
  Variables.resize(std::clamp(count, 0, kMaxSwitchId), 0);
}

// System graphic -------------------------------------------------------------------------------

const std::string& TLcfgSystem::SystemName() const {
  // The name override alone decides for all three getters: with an empty name, the tile and font
  // also come from the database, whatever their overrides hold.
  return SystemNameOverride.empty() ? Db().SystemName : SystemNameOverride;
}

int TLcfgSystem::TileBackground() const {
  return SystemNameOverride.empty() ? Db().TileBackground : TileBackgroundOverride;
}

int TLcfgSystem::FontChoice() const {
  return SystemNameOverride.empty() ? Db().FontChoice : FontChoiceOverride;
}

// The override is cleared only when all three values match the database. For example, the
// database's name with a different font keeps all three overridden.
void TLcfgSystem::SetSystemGraphic(const std::string& name, int tile, int font) {
  const TLcfSystem& db = Db();
  if (name == db.SystemName && tile == db.TileBackground && font == db.FontChoice) {
    SystemNameOverride.clear();
    TileBackgroundOverride = 0;
    FontChoiceOverride = 0;
  } else {
    SystemNameOverride = name;
    TileBackgroundOverride = tile;
    FontChoiceOverride = font;
  }
  ApplySystemGraphic();
}

// Pushes the effective name, tile flag and font to the shared graphic object; Clear, AfterLoad and
// SetSystemGraphic all end here.
void TLcfgSystem::ApplySystemGraphic() {
  graphic_.LoadSystemGraphic(SystemName());
  graphic_.TileBackground = TileBackground() != 0;
  graphic_.SetFont(FontChoice());
}

// Face -----------------------------------------------------------------------------------------

void TLcfgSystem::RefreshFace() {
  // An empty name clears the face. Otherwise the face set is read as a grid four cells wide, so
  // index 5 takes the cell at column 1, row 1.
  if (FaceName.empty()) {
    face_.Clear();
    return;
  }
  const std::string path = resources_.RequireResourceFile(FaceName, "FaceSet", TResourceKind::Images);
  face_.LoadFromFile(path, FaceIndex % 4 * kFaceSize, FaceIndex / 4 * kFaceSize, true);
  if (FaceFlipped) face_.Mirror();
}

// Music ----------------------------------------------------------------------------------------

std::string TLcfgSystem::MusicPath(const std::string& name) const {
  return resources_.FindResourceFile(name, "Music", TResourceKind::Music);
}

std::string TLcfgSystem::SoundPath(const std::string& name) const {
  return resources_.FindResourceFile(name, "Sound", TResourceKind::Sound);
}

// Volume, tempo and balance are applied on every call. Only a restart fades in, and CurrentMusic
// records the request even when it is "(OFF)".
void TLcfgSystem::PlayMusic(const TLcfMusic& music, bool force) {
  // The same tune asked again only changes its volume, tempo and balance; a tune that was faded
  // out or stopped starts over.
  if (force || MusicStopped || music.Name != CurrentMusic.Name) {
    if (music.Name == kOff) {
      audio_.MelvaneStopMusic();
    } else {
      audio_.MelvanePlayMusic(MusicPath(music.Name));
      audio_.MelvaneFadeInMusic(music.FadeIn);
    }
  }
  audio_.MelvaneSetMusicVolume(music.Volume);
  audio_.MelvaneSetMusicSpeed(music.Tempo);
  audio_.MelvaneSetMusicPanpot(music.Balance);
  CurrentMusic = music;
  MusicStopped = 0;
  draw_.ResetTiming();
}

// Skipped while already stopped. Setting the flag makes the next PlayMusic restart the tune even
// if the name is the same.
void TLcfgSystem::FadeOutMusic(int ms) {
  if (MusicStopped) return;
  audio_.MelvaneFadeOutMusic(ms);
  MusicStopped = 1;
}

// Unlike FadeOutMusic, this always calls the audio object, even when the music is already marked
// stopped.
void TLcfgSystem::StopMusic() {
  audio_.MelvaneStopMusic();
  MusicStopped = 1;
}

TLcfMusic& TLcfgSystem::MusicOverride(TSystemMusic which) {
  return this->*kMusicOverrides[static_cast<int>(which)];
}

const TLcfMusic& TLcfgSystem::DbMusic(TSystemMusic which) const {
  return Db().*kDbMusics[static_cast<int>(which)];
}

// An override with an empty name means the database's music is used.
const TLcfMusic& TLcfgSystem::Music(TSystemMusic which) const {
  const TLcfMusic& o = this->*kMusicOverrides[static_cast<int>(which)];
  return o.Name.empty() ? DbMusic(which) : o;
}

// A music equal to the database's clears the override, so the save holds only real differences.
void TLcfgSystem::SetMusic(TSystemMusic which, const TLcfMusic& music) {
  TLcfMusic& o = MusicOverride(which);
  if (music == DbMusic(which)) ClearOverride(o);
  else o = music;
}

// Sounds ---------------------------------------------------------------------------------------

void TLcfgSystem::PlaySound(const TLcfSound& sound) {
  // "(OFF)" plays nothing. Any other name goes to the audio object as a found path, together with
  // the sound's own volume, tempo and balance.
  if (sound.Name == kOff) return;
  audio_.MelvanePlaySoundEx(SoundPath(sound.Name), sound.Volume, sound.Tempo, sound.Balance);
}

TLcfSound& TLcfgSystem::SoundOverride(TSystemSound which) {
  return this->*kSoundOverrides[static_cast<int>(which)];
}

const TLcfSound& TLcfgSystem::DbSound(TSystemSound which) const {
  return Db().*kDbSounds[static_cast<int>(which)];
}

const TLcfSound& TLcfgSystem::Sound(TSystemSound which) const {
  const TLcfSound& o = this->*kSoundOverrides[static_cast<int>(which)];
  return o.Name.empty() ? DbSound(which) : o;
}

// For the four reserved sounds, the old effective file is cancelled before the change and the new
// effective file is reserved after it. When the override is cleared, the database sound is the one
// reserved.
void TLcfgSystem::SetSound(TSystemSound which, const TLcfSound& sound) {
  // Copied first: `sound` may be the override that is about to change.
  const TLcfSound value = sound;
  const bool reserved = IsReserved(which);
  if (reserved) audio_.MelvaneCancelSound(SoundPath(Sound(which).Name));
  TLcfSound& o = SoundOverride(which);
  if (value == DbSound(which)) ClearOverride(o);
  else o = value;
  if (reserved) audio_.MelvaneReserveSound(SoundPath(Sound(which).Name));
}

// Reserves the effective file of each reserved sound, whether it is an override or the database
// entry; Clear calls this after resetting the fields.
void TLcfgSystem::ReserveSystemSounds() {
  for (TSystemSound which : kReservedSounds) audio_.MelvaneReserveSound(SoundPath(Sound(which).Name));
}

// Transitions ----------------------------------------------------------------------------------

uint8_t& TLcfgSystem::TransitionOverride(TSystemTransition which) {
  return this->*kTransitionOverrides[static_cast<int>(which)];
}

// kNoTransition in the override means the database's transition is used.
int TLcfgSystem::Transition(TSystemTransition which) const {
  const uint8_t o = this->*kTransitionOverrides[static_cast<int>(which)];
  return o != kNoTransition ? o : Db().*kDbTransitions[static_cast<int>(which)];
}

// A value equal to the database's is stored as kNoTransition; any other value is narrowed to a
// byte.
void TLcfgSystem::SetTransition(TSystemTransition which, int value) {
  const int db = Db().*kDbTransitions[static_cast<int>(which)];
  TransitionOverride(which) = value == db ? kNoTransition : static_cast<uint8_t>(value);
}

}  // namespace kestel
