// TScriptContext: the program-wide objects the event interpreter works with, gathered in one
// place the root fills once (a test fills its own). Interpreters keep a pointer to it rather
// than reaching for the root. Two seams stand for units that are written later: the field
// scene (inn rest, vehicle transitions) and the common events (the auto-start search).
#pragma once

#include <memory>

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
class TLcfgScreen;
class TLcfgPicture;
class TMelvane;
class TVeliskDraw;
class TResourceFinder;

// What the interpreter asks of the field scene.
class TFieldSceneHooks {
public:
  virtual ~TFieldSceneHooks() = default;
  // The inn's rest after an accepted offer: music, fade, full recovery.
  virtual void InnRest() = 0;
  // The player is boarding or leaving a vehicle, or the airship is rising or landing; the map
  // interpreter holds still meanwhile.
  virtual bool VehicleInTransition() const = 0;
  // The erase and show screen commands: the field's picture goes to black, or comes back, with
  // a screen transition (its number).
  virtual void FieldEraseScreen(int transition) = 0;
  virtual void FieldShowScreen(int transition) = 0;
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
  // What the screen, picture, sound and movie commands work on; a command whose object is
  // missing does nothing.
  TLcfgScreen* Screen = nullptr;
  TLcfgPicture* Pictures = nullptr;
  TMelvane* Audio = nullptr;
  TVeliskDraw* Draw = nullptr;
  const TResourceFinder* Resources = nullptr;
};

}  // namespace kestel
