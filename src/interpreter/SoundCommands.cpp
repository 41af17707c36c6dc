// Music, sound-effect, movie and system-setting commands.
#include "interpreter/SoundCommands.h"

#include <array>

#include "common/FileUtils.h"
#include "interpreter/CommandParams.h"
#include "kit/Melvane.h"
#include "kit/VeliskDraw.h"
#include "shell/HelperUtils.h"

namespace kestel {
namespace sound {

namespace {

constexpr const char* kOff = "(OFF)";

// The slots of the system settings commands, in parameter order.
constexpr std::array kMusicSlots = {TSystemMusic::Battle, TSystemMusic::Victory, TSystemMusic::Inn,
                                    TSystemMusic::Boat,   TSystemMusic::Ship,    TSystemMusic::Airship,
                                    TSystemMusic::GameOver};
constexpr std::array kSoundSlots = {
    TSystemSound::Cursor,      TSystemSound::Decision,    TSystemSound::Cancel,      TSystemSound::Buzzer,
    TSystemSound::BattleStart, TSystemSound::Escape,      TSystemSound::EnemyAttack, TSystemSound::EnemyDamage,
    TSystemSound::ActorDamage, TSystemSound::Evasion,     TSystemSound::EnemyDeath,  TSystemSound::Item};
constexpr std::array kTransitionSlots = {
    TSystemTransition::TeleportErase,    TSystemTransition::TeleportShow,  TSystemTransition::BattleStartErase,
    TSystemTransition::BattleStartShow,  TSystemTransition::BattleEndErase, TSystemTransition::BattleEndShow};

// The slot a parameter names; nullptr for another number (the command then does nothing).
template <class Slots>
const typename Slots::value_type* SlotOf(const Slots& slots, int32_t n) {
  return n >= 0 && n < static_cast<int32_t>(slots.size()) ? &slots[static_cast<size_t>(n)] : nullptr;
}

// The line's string with parameters `from` on as fade-in, volume, tempo and balance.
TLcfMusic MusicOf(const TLcfEventScriptLine& l, int from) {
  TLcfMusic m;
  m.Name = l.Text;
  m.FadeIn = l.Param(from);
  m.Volume = l.Param(from + 1);
  m.Tempo = l.Param(from + 2);
  m.Balance = l.Param(from + 3);
  return m;
}

TLcfSound SoundOf(const TLcfEventScriptLine& l, int from) {
  TLcfSound s;
  s.Name = l.Text;
  s.Volume = l.Param(from);
  s.Tempo = l.Param(from + 1);
  s.Balance = l.Param(from + 2);
  return s;
}

}  // namespace

void PlayMusic(const TCommandStep& step) { step.Game.System.PlayMusic(MusicOf(step.Line, 0)); }

void FadeOutMusic(const TCommandStep& step) { step.Game.System.FadeOutMusic(step.Line.Param(0)); }

void MemorizeMusic(const TCommandStep& step) {
  step.Game.System.MemorizedMusic.Assign(step.Game.System.CurrentMusic);
}

void PlayMemorizedMusic(const TCommandStep& step) {
  TLcfgSystem& system = step.Game.System;
  system.MemorizedMusic.FadeIn = 0;
  system.PlayMusic(system.MemorizedMusic);
}

void PlaySound(const TCommandStep& step) {
  if (step.Line.Text == kOff) {
    // "(OFF)" silences the sound effects that are playing.
    if (step.Game.Audio) step.Game.Audio->MelvaneStopSound();
    return;
  }
  step.Game.System.PlaySound(SoundOf(step.Line, 0));
}

void PlayMovie(const TCommandStep& step) {
  TScriptContext& game = step.Game;
  if (!game.Draw || !game.Audio || !game.Resources) return;
  TLcfgSystem& system = game.System;
  const TResourceFinder& resources = *game.Resources;
  // Music that is really playing stops; it starts over after the movie.
  const std::string music = resources.FindResourceFile(system.CurrentMusic.Name, "Music", TResourceKind::Music);
  if (!music.empty() && FileExists(music)) system.FadeOutMusic(0);
  const auto [x, y] = PositionOf(step, 0, 1);
  const std::string movie = resources.FindResourceFile(step.Line.Text, "Movie", TResourceKind::Movie);
  // The game's sound output is shut while the movie's plays, and opened again however the movie
  // ends (a reset or a failure raised in it goes on afterwards).
  game.Audio->MelvaneTermWave();
  try {
    game.Draw->PlayMovie(movie, x, y, step.Line.Param(3), step.Line.Param(4));
    step.Scripter.LatchInput();
  } catch (...) {
    game.Audio->MelvaneInitWave();
    system.ReserveSystemSounds();
    throw;
  }
  game.Audio->MelvaneInitWave();
  system.ReserveSystemSounds();
  system.CurrentMusic.FadeIn = 0;
  system.PlayMusic(system.CurrentMusic);
}

void ChangeSystemMusic(const TCommandStep& step) {
  if (const TSystemMusic* slot = SlotOf(kMusicSlots, step.Line.Param(0)))
    step.Game.System.SetMusic(*slot, MusicOf(step.Line, 1));
}

void ChangeSystemSound(const TCommandStep& step) {
  if (const TSystemSound* slot = SlotOf(kSoundSlots, step.Line.Param(0)))
    step.Game.System.SetSound(*slot, SoundOf(step.Line, 1));
}

void ChangeSystemGraphic(const TCommandStep& step) {
  step.Game.System.SetSystemGraphic(step.Line.Text, step.Line.Param(0), step.Line.Param(1));
}

void ChangeScreenTransition(const TCommandStep& step) {
  if (const TSystemTransition* slot = SlotOf(kTransitionSlots, step.Line.Param(0)))
    step.Game.System.SetTransition(*slot, step.Line.Param(1));
}

}  // namespace sound
}  // namespace kestel
