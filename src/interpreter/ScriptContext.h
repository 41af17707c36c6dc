// TScriptContext: the program-wide objects the event interpreter works with, gathered in one
// place the root fills once (a test fills its own). Interpreters keep a pointer to it rather
// than reaching for the root. Three seams stand for units above the interpreter: the field
// scene (inn rest, vehicle transitions, starting a battle), the common events (the auto-start
// search) and the battle scene (its monsters, backdrop and abort).
#pragma once

#include <memory>
#include <string>

#include "world/PartyLinks.h"

namespace kestel {

class TLcfgMap;
class TLcfMessageWindow;
class TLcfMessagePool;
class TLcfgSystem;
class TLcfgPartyInfo;
class TMultiInput;
class Random;
class TLcfGameDatabase;
class TLcfEventScriptList;
class TLcfgMonster;
class TLcfgPlayer;

// What the interpreter asks of the field scene.
class TFieldSceneHooks {
public:
  virtual ~TFieldSceneHooks() = default;
  // The inn's rest after an accepted offer: music, fade, full recovery.
  virtual void InnRest() = 0;
  // The player is boarding or leaving a vehicle, or the airship is rising or landing; the map
  // interpreter holds still meanwhile.
  virtual bool VehicleInTransition() const = 0;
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
  // The script of the first common event, in list order, whose auto-start is ready; nullptr
  // when none is.
  virtual const TLcfEventScriptList* ReadyAutoStart() const = 0;
};

struct TScriptContext {
  TLcfgMap& Map;
  TLcfMessageWindow& Message;
  TLcfMessagePool& Pool;
  TLcfgSystem& System;
  TLcfgPartyInfo& Party;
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
  // Null until the battle scene exists: the battle-only commands do nothing.
  TBattleLinks* Battle = nullptr;
};

}  // namespace kestel
