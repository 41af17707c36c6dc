// TScriptContext: the program-wide objects the event interpreter works with, gathered in one
// place the root fills once (a test fills its own). Interpreters keep a pointer to it rather
// than reaching for the root. Seams stand for what lives above the interpreter: the field
// scene (transfers, inn rest, vehicle transitions, the all-dead check, starting a battle), the common events
// (the auto-start search), the scenes the scene-call commands open and the running battle.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>
#include <string>

#include "world/PartyLinks.h"

namespace kestel {

class TLcfgMap;
class TLcfMessageWindow;
class TLcfMessagePool;
class TLcfgSystem;
class TLcfgPartyInfo;
class TLcfgBattlerWorld;
class TLcfgParty;
class TMultiInput;
class Random;
class TLcfGameDatabase;
class TLcfEventScriptList;
class TLcfCommonEventItem;
class TLcfgScriptData;
class TLcfgMonster;
class TLcfgPlayer;
class TLcfgTeleport;
class TLcfgScreen;
class TLcfgPicture;
class TMelvane;
class TVeliskDraw;
class TResourceFinder;
class TUnknownCommands;

// What the interpreter asks of the field scene.
class TFieldSceneHooks {
public:
  virtual ~TFieldSceneHooks() = default;
  // A transfer of the player to map `mapId`, cell (x, y), carried out by PerformTeleport (the
  // field calls it at the end of every frame).
  virtual void RequestTeleport(int mapId, int x, int y) = 0;
  // Carries out a requested transfer now, with the teleport transitions; nothing when none is
  // requested or the player is stepping off a vehicle.
  virtual void PerformTeleport() = 0;
  // The inn's rest after an accepted offer: music, fade, full recovery.
  virtual void InnRest() = 0;
  // The player is boarding or leaving a vehicle, or the airship is rising or landing; the map
  // interpreter holds still meanwhile.
  virtual bool VehicleInTransition() const = 0;
  // The erase and show screen commands: the field's picture goes to black, or comes back, with
  // a screen transition (its number).
  virtual void FieldEraseScreen(int transition) = 0;
  virtual void FieldShowScreen(int transition) = 0;
  // A party that can no longer act ends the game: the game-over scene is selected.
  virtual void CheckAllDead() = 0;
  // The battle command: the field stores the battle, plays its sounds, erases the map and
  // selects the battle scene. Without a field nothing starts.
  virtual void StartBattle(const TBattleSetup& /*setup*/) {}
};

// What the battle-event commands ask of the running battle (the battle scene answers it).
class TBattleLinks {
public:
  virtual ~TBattleLinks() = default;
  virtual TLcfgMonster& Monsters() = 0;
  virtual TLcfgPlayer& Actors() = 0;
  // A battle runs: the battle-only commands act.
  virtual bool InBattle() const = 0;
  // The battle background becomes the picture `name`.
  virtual void ChangeBackdrop(const std::string& name) = 0;
  // Ends the battle at once with the result "aborted"; unwinds to the battle scene.
  virtual void Abort() = 0;
};

// The common events as the map interpreter sees them.
class TCommonEventStarts {
public:
  virtual ~TCommonEventStarts() = default;
  // The first common event, in list order, whose auto-start is ready; nullptr when none is.
  virtual const TLcfCommonEventItem* ReadyAutoStart() const = 0;
};

// The scenes an event calls, as the interpreter sees them. Each call sets up the called scene;
// the command then writes the scene's number into SceneId itself.
class TSceneCalls {
public:
  virtual ~TSceneCalls() = default;
  // The shop's type, text style and goods, and the branch byte it reports to: 1 until something
  // is bought or sold, then 0. `result` may be null.
  virtual void SetUpShop(int shopType, int messageStyle, std::vector<int> goods, uint8_t* result) = 0;
  virtual void SetUpNameEntry(int actorId, int page, bool showCurrentName) = 0;
  // The save screen in save mode, handing back to the field rather than the menu.
  virtual void SetUpSaveMenu() = 0;
  // Fades the current scene out: the battle while it is current, else the field.
  virtual void FadeOutCurrentScene(int step) = 0;
  // Stops the music and every sound and restarts the game at the title; raises the reset, so it
  // does not return.
  virtual void ReturnToTitle() = 0;
  // `frame` goes away: no called scene may write into its branch bytes any more.
  virtual void ReleaseResult(const TLcfgScriptData& frame) = 0;
};

struct TScriptContext {
  TLcfgMap& Map;
  TLcfMessageWindow& Message;
  TLcfMessagePool& Pool;
  TLcfgSystem& System;
  TLcfgPartyInfo& Party;
  // Every actor, and the monsters of a running battle.
  TLcfgBattlerWorld& Battlers;
  // Made by the root at FormShow; empty before (then no key reads as held).
  const std::unique_ptr<TMultiInput>& Input;
  Random& Rng;
  const std::unique_ptr<TLcfGameDatabase>& Database;
  // Started as a test play: F10 ends the running event.
  bool TestPlay = false;
  // Null until the field scene and the common events exist: no rest, no transition, no
  // auto-start common event.
  TFieldSceneHooks* Field = nullptr;
  TCommonEventStarts* CommonEvents = nullptr;
  // The player character: its graphic follows the leader, its vehicle answers conditions. Null:
  // nobody to refresh, riding nothing.
  TLcfgParty* Player = nullptr;
  // Null until the scenes exist: the shop, name entry, save, game over and return to title
  // commands do nothing.
  TSceneCalls* Scenes = nullptr;
  // Null until the battle scene exists: the battle-only commands do nothing.
  TBattleLinks* Battle = nullptr;
  // The teleport list; null where a test leaves it out (the commands that need it then do
  // nothing).
  TLcfgTeleport* Teleport = nullptr;
  // What the screen, picture, sound and movie commands work on; a command whose object is
  // missing does nothing.
  TLcfgScreen* Screen = nullptr;
  TLcfgPicture* Pictures = nullptr;
  TMelvane* Audio = nullptr;
  TVeliskDraw* Draw = nullptr;
  // Also what names in messages are read through (the game's code page).
  const TResourceFinder* Resources = nullptr;
  // The command codes met without a row, each warned about once; null: skipped without a word.
  TUnknownCommands* UnknownCommands = nullptr;
};

}  // namespace kestel
