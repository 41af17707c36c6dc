// TFormLcfGameMain: the main window and the root object. It owns the display driver, the audio
// library, the random stream and every program-wide object (input, game files, game state,
// scenes); they are created once at start-up and reset in place, never re-created. Everything
// reaches them through this root, so a test can build a fresh one.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/CodePage.h"
#include "common/CodePageGuess.h"
#include "common/Random.h"
#include "data/DataBaseObj.h"
#include "data/LD_Map.h"
#include "data/LD_MapTree.h"
#include "game/LGD_SaveData.h"
#include "game/LGD_System.h"
#include "kit/Melvane.h"
#include "kit/MultiInput.h"
#include "kit/VeliskDraw.h"
#include "platform/Platform.h"
#include "presentation/GR_System.h"
#include "presentation/MessagePool.h"
#include "presentation/MessageWindow.h"
#include "shell/CommandLine.h"
#include "shell/FieldTravel.h"
#include "shell/FrameHarness.h"
#include "shell/GameContext.h"
#include "shell/HelperUtils.h"
#include "shell/InputRecorder.h"
#include "shell/LS_Base.h"
#include "shell/SceneCalls.h"
#include "interpreter/ScriptContext.h"
#include "interpreter/UnknownCommands.h"

namespace kestel {

class TFormLcfGameMain {
public:
  // `gameFolder` ends with '/'; `exePath` is the executable's own path (for its INI name and
  // read-only flag).
  TFormLcfGameMain(platform::Platform& platform, const TCommandLine& commandLine,
                   const std::string& gameFolder, const std::string& exePath,
                   std::vector<TScriptedKeyEvent> scriptedInput = {});
  ~TFormLcfGameMain();  // FormDestroy
  TFormLcfGameMain(const TFormLcfGameMain&) = delete;
  TFormLcfGameMain& operator=(const TFormLcfGameMain&) = delete;

  // The whole life of the program after the command line: entry checks, FormCreate, FormShow,
  // the game loop, FormCloseQuery. Returns the exit status.
  int Execute();

  // Program entry checks: a game in the game folder, the run-time package and the audio
  // library. False after showing the failure message.
  bool CheckEntry();
  void FormCreate();
  void FormShow();
  void FormCloseQuery();
  // Closes the main window: the game loop ends.
  void Close() { Draw.Terminate(); }
  // The game's own shut-down (the title's command): Close, except under --monkey.
  void ShutDown();

  // The per-frame handler: the whole game runs inside one call.
  void VeliskDrawMain();
  // Its loop, after the reset: frame after frame of the current scene until the program ends
  // (in a battle test, until the battle has ended).
  void RunFrames();
  void ResetToStart();
  void SetUpBattleTest();
  // Picks the text code page: --encoding, else CodePage in KESTEL.ini, else what the loaded
  // database and map tree read best in; says which and why on stderr (FormShow).
  void SelectCodePage();
  // F8: writes the screen as a PNG into the pictures folder and says where. Returns the path,
  // "" when it could not be written (the reason is warned).
  std::string SaveScreenshot();

  // The scene with this ID, or null for an ID outside the table.
  TLcfScene* Scene(int id);
  // Puts another scene object into a slot of the table (tests and tools drive the loop so).
  void InstallScene(int id, TLcfScene* scene) { scenes_.at(static_cast<size_t>(id)) = scene; }

  // Start-up state.
  std::string GameFolder;
  std::string GameFolderName;
  std::string GameTitle = "Untitled";
  TStartupFlags Mode;
  // Saves cannot go into the game folder: it cannot take a new file (a system install, a
  // mounted image). They go to the documents folder then.
  bool ExeReadOnly = false;
  // The seed of the random stream: --seed, else the clock.
  uint64_t Seed = 0;

  platform::Platform& Platform;
  TCommandLine CommandLine;
  TVeliskDraw Draw;
  TMelvane Melvane;
  Random Rng;
  TFrameHarness Harness;
  // The code page of the game's text (SelectCodePage); 932 until it is chosen.
  TCodePage CodePage;
  TCodePageChoice CodePageChoice;
  // Resource lookup in the game folder, then the shared package; names through CodePage.
  TResourceFinder Resources;
  // The window skin and text renderer; the system state loads the picture and sets the font.
  TLcfSystemGraphic SystemGraphic;

  // Created by FormShow, in this order.
  std::unique_ptr<TMultiInput> Input;
  std::unique_ptr<TLcfMapIndex> MapTree;
  std::unique_ptr<TLcfMap> Map;  // the current map unit
  std::unique_ptr<TLcfGameDatabase> Database;
  // The save-data container owns the game state; it is made with the root so that the system
  // state has a fixed address, and FormShow resets it for a new game.
  TLcfgSaveData SaveData;
  TLcfgSystem& System;  // SaveData.System, section 101
  std::unique_ptr<TLcfMessagePool> MessagePool;  // lines waiting for the message window
  std::unique_ptr<TLcfMessageWindow> MessageWindow;
  // What the interpreters work on; made with the message window.
  std::unique_ptr<TScriptContext> ScriptContext;
  // The command codes the run met without knowing them; kept over soft resets, so each is
  // warned about once a run.
  TUnknownCommands UnknownCommands;
  // The scenes the interpreters' scene-call commands open; made with the scenes.
  std::unique_ptr<TLcfSceneCalls> SceneCalls;
  // The menu's teleport and escape skills; made with the scenes.
  std::unique_ptr<TFieldTravel> Travel;
  // What windows and scenes are handed instead of the root.
  TGameContext Context;
  // --record: every key change of the run, as scripted input.
  std::unique_ptr<TInputRecorder> Recorder;

private:
  bool OpenRecording();
  // Ties the game state to the field scene and the interpreters to what they work on.
  void WireWorld();

  std::string exePath_;
  // The scenes of the scene table, made by FormShow; scenes_ is what the loop runs (tests may
  // install others).
  std::array<std::unique_ptr<TLcfScene>, kSceneCount> ownScenes_;
  std::array<TLcfScene*, kSceneCount> scenes_{};
};

// The code page of the game in `gameFolder`: `option` (--encoding), else CodePage in its
// KESTEL.ini, else `detect()` (DetectGameCodePage), which alone reads the game.
TCodePageChoice ChooseGameCodePage(const std::string& gameFolder, const std::string& option,
                                   const std::function<TCodePageChoice()>& detect);

// The program: parses the command line, picks the platform backend and runs the root.
int RunProgram(int argc, char** argv);

}  // namespace kestel
