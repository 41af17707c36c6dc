/*
 * Builds the game's main form and runs it. The constructor wires display, audio, harness,
 * resources, save data and the scene context; Execute then calls CheckEntry (game folder, package,
 * audio log, recording, audio library), FormCreate (display and mode), FormShow (audio, input, map
 * tree, database, code page, scenes, WireWorld), starts the harness and hands control to Draw.Run.
 * Draw then calls VeliskDrawMain, which resets to the title or the battle test and runs the frame
 * loop. FormCloseQuery blanks the screen and releases audio and the board once Run returns.
 */
#include "shell/GameMain.h"

#include <cctype>
#include <chrono>
#include <cstdio>
#include <filesystem>

#include "battle/LS_Battle.h"
#include "common/Error.h"
#include "common/FileUtils.h"
#include "data/DataBaseObj.h"
#include "data/GameCodePage.h"
#include "kit/VeliskPng.h"
#include "platform/Warning.h"
#include "shell/GameScenes.h"
#include "shell/IniFile.h"
#include "shell/MonkeyInput.h"
#include "shell/UserSettings.h"
#include "world/LS_Field.h"

#include "BuildConfig.h"

namespace kestel {

namespace {

std::string BaseName(const std::string& path) {
  // Keeps the part after the last '/': "a/b/c" gives "c", a path without '/' is returned whole,
  // and a trailing '/' gives "".
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string WithoutExtension(const std::string& name) {
  const size_t dot = name.rfind('.');
  // A dot at 0 keeps names like ".ini" whole; "kestel.exe" gives "kestel".
  return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

// The INI file of that name in the game folder, found without regard to case.
TIniFile GameIni(const std::string& gameFolder, const std::string& name) {
  const auto path = FindNoCase(gameFolder, name);
  // A missing file gives an empty TIniFile, so every read falls back to its default.
  return path ? TIniFile(*path) : TIniFile();
}

}  // namespace

TFormLcfGameMain::TFormLcfGameMain(platform::Platform& platform, const TCommandLine& commandLine,
                                   const std::string& gameFolder, const std::string& exePath,
                                   std::vector<TScriptedKeyEvent> scriptedInput)
    : GameFolder(IncludeDelimiter(gameFolder)),
      Platform(platform),
      CommandLine(commandLine),
      Draw(platform),
      Melvane(platform),
      Harness(Draw, commandLine.frames, commandLine.screenshots, std::move(scriptedInput)),
      Resources(GameFolder, ReadRuntimePackagePath(), &CodePage),
      SystemGraphic(Resources, CodePage, DefaultFontFiles()),
      SaveData(Database, Melvane, Resources, SystemGraphic, Draw, MapTree, Map, Rng),
      System(SaveData.System),
      Context{{Draw, SystemGraphic, System, Input, Database},
              Melvane, Rng, Resources, Mode, SaveData, MapTree, Map, MessagePool, MessageWindow,
              [this](int id) { return Scene(id); }, [this] { ShutDown(); }},
      exePath_(exePath) {
  // The harness observes frames before any of them are shown.
  Draw.SetFrameObserver(&Harness);
  Harness.SetProgress(commandLine.progressEvery);
  // Work that can wait, such as loading the SoundFont, starts once the player sees a picture.
  Harness.SetFirstFrameShown([this] { Melvane.StartDeferredLoads(); });
  // Marks each scripted screenshot in the audio log, so one run can check sounds frame by frame.
  Harness.SetShotWritten(
      [this](int64_t frame) { Melvane.LogMark("screenshot after frame " + std::to_string(frame)); });
  Draw.MovieSound = &Melvane;
  // Reads the local time each time a save asks for it.
  SaveData.Clock = [&platform] { return SaveTimeOf(platform.LocalTime()); };
  // A monkey run repeats from its own seed alone; the monkey's keys come from a stream of its own.
  Seed = commandLine.seed     ? *commandLine.seed
         : commandLine.monkey ? *commandLine.monkey
                              : static_cast<uint64_t>(
                                    std::chrono::steady_clock::now().time_since_epoch().count());
}

TFormLcfGameMain::~TFormLcfGameMain() {
  // Input exists only once FormShow has created the audio, so the release runs only when there is
  // audio to release.
  if (Recorder) Recorder->Finish(Draw.InputFrame());
  if (Input) Melvane.MelvaneRelease();
}

int TFormLcfGameMain::Execute() {
  // A failed check has already shown its message; the window is never created.
  if (!CheckEntry()) return 1;
  try {
    FormCreate();
    FormShow();
  } catch (const std::exception& e) {
    Draw.HandleException(e);
    return 1;
  }
  try {
    // Frame 0's input runs here, before the loop starts.
    Harness.Start();
  } catch (const EVeliskDrawReset&) {
    // F12 scripted for frame 0: the loop starts afresh anyway.
  }
  const int status = Draw.Run();
  // Runs however Run ended, so the screen is blanked and audio released on every return after this
  // point.
  FormCloseQuery();
  return status;
}

bool TFormLcfGameMain::CheckEntry() {
  // Before anything else: without a database there is no game here at all, whatever the
  // package and INI files say.
  if (!FindNoCase(GameFolder, TLcfGameDatabase::kFileName)) {
    Platform.ShowMessage("Vorlen", "no game in " + GameFolder + ": it has no " +
                                       TLcfGameDatabase::kFileName +
                                       " (--game DIR names the game folder)", false);
    return false;
  }
  EnsureUserSettings();
  const TIniFile gameIni = GameIni(GameFolder, "KESTEL.ini");
  // With the flag set, an empty package folder is accepted.
  const bool fullPackage = gameIni.ReadBool("KESTEL", "FullPackageFlag", false);
  const std::string package = Resources.PackageFolder();
  if (!fullPackage && package.empty()) {
    // A game that brings every file says so in KESTEL.ini; an empty or garbled one is the
    // commonest reason a complete game asks for the package.
    const std::string flag = gameIni.ReadString("KESTEL", "FullPackageFlag", "");
    // Tells apart a missing flag and one set to a value that does not read as true, such as
    // "FullPackageFlag=0".
    const std::string ini = flag.empty() ? "KESTEL.ini in the game folder has no FullPackageFlag in section [KESTEL]"
                                         : "KESTEL.ini in the game folder sets FullPackageFlag=" + flag;
    Platform.ShowMessage("Vorlen",
                         "RunTime Package not found. Install Ressa.exe\n" + ini +
                             " (a game that brings all its files sets FullPackageFlag=1).\n"
                             "On this system the package folder is RuntimePackagePath in section "
                             "[Vorlen] of " + UserSettingsPath() +
                             ", or the environment variable KESTEL_RUNTIME_PACKAGE_PATH",
                         false);
    return false;
  }
  // Each step stops the start with its own message; the audio log and the recording open before
  // the audio library loads.
  if (!Melvane.OpenLog(CommandLine.audioLog)) {
    Platform.ShowMessage("Vorlen", "cannot write the audio log " + CommandLine.audioLog, false);
    return false;
  }
  if (!OpenRecording()) return false;
  if (!Melvane.Load(package)) {
    Platform.ShowMessage("Vorlen", "Melvane.dll not found", false);
    return false;
  }
  return true;
}

bool TFormLcfGameMain::OpenRecording() {
  if (CommandLine.recordFile.empty()) return true;
  // How to replay it: the same game and positional words, headless, with this seed.
  std::string replay = "kestel --headless --seed " + std::to_string(Seed) + " --game " +
                       GameFolder + " --input " + CommandLine.recordFile;
  if (!CommandLine.encoding.empty()) replay += " --encoding " + CommandLine.encoding;
  // An empty word is written as "" so the replay keeps the same number of positional words.
  for (const std::string& word : CommandLine.positional) replay += " " + (word.empty() ? "\"\"" : word);
  std::string given = "kestel";
  // The arguments as given, recorded next to the replay line.
  for (const std::string& arg : CommandLine.arguments) given += " " + arg;
  try {
    Recorder = std::make_unique<TInputRecorder>(
        CommandLine.recordFile,
        "kestel input recording\nseed " + std::to_string(Seed) + "\ncommand line: " + given +
            "\nreplay: " + replay);
  } catch (const FileError& e) {
    Platform.ShowMessage("Vorlen", std::string("cannot write the input recording ") + e.what(), false);
    return false;
  }
  return true;
}

void TFormLcfGameMain::FormCreate() {
  Draw.OnMain = [this] { VeliskDrawMain(); };
  Draw.SetFrameRate(60);
  Draw.SetMaxLag(20);
  Draw.SetScreenZoom(true);
  Draw.UseMovie = true;

  Mode = EvaluateArguments(CommandLine.positional, build::kTestPlayKeyword);
  if (const std::string w = UnknownModeWarning(CommandLine.positional, build::kTestPlayKeyword);
      !w.empty())
    platform::Warn(w);
  if (CommandLine.monkey)
    Harness.SetMonkey(std::make_unique<TMonkeyInput>(
        *CommandLine.monkey, Mode.TestPlayMode ? TMonkeyKeys::TestPlay : TMonkeyKeys::Play));
  Draw.SetScreenMode(Mode.WindowMode || CommandLine.window ? TScreenMode::smWindow
                                                            : TScreenMode::smFullScreen);
  if (CommandLine.scale > 0) {
    // F5 then switches to the other of 320 x 240 and 640 x 480.
    Draw.SetScreenZoom(CommandLine.scale >= 2);
    Draw.SetWindowScale(CommandLine.scale);
  }
  // The player and the game live apart here, so the question is whether the game folder can
  // take a new file, asked by making one (write bits say nothing to root or on a read-only
  // mount).
  ExeReadOnly = !CanCreateFileIn(GameFolder);

  Draw.Initialize();
  // Drops the delimiter that IncludeDelimiter added, so BaseName returns the folder's name and not
  // "".
  const std::string folder = GameFolder.substr(0, GameFolder.size() - 1);
  GameFolderName = BaseName(folder);
  SaveData.Location = {GameFolder, GameFolderName, ExeReadOnly};
  // Example: an executable at "/usr/bin/kestel" reads "kestel.ini"; with no path, "kestel.ini" as
  // well.
  const std::string iniName = WithoutExtension(BaseName(exePath_.empty() ? "kestel" : exePath_)) + ".ini";
  GameTitle = GameIni(GameFolder, iniName).ReadString("KESTEL", "GameTitle", "Untitled");
  Draw.SetCaption(GameTitle);
}

TCodePageChoice ChooseGameCodePage(const std::string& gameFolder, const std::string& option,
                                   const std::function<TCodePageChoice()>& detect) {
  const auto ini = FindNoCase(gameFolder, "KESTEL.ini");
  const std::string fromIni = ini ? TIniFile(*ini).ReadString("KESTEL", "CodePage", "") : "";
  // A missing KESTEL.ini gives an empty value and the plain file name for messages.
  return ChooseCodePage(option, fromIni, ini ? *ini : "KESTEL.ini", detect);
}

void TFormLcfGameMain::SelectCodePage() {
  // Detection reads the database and the map tree, so this must run after both are loaded.
  CodePageChoice = ChooseGameCodePage(GameFolder, CommandLine.encoding, [this] {
    return DetectGameCodePage(GameFolder, Database.get(), MapTree.get());
  });
  for (const std::string& warning : CodePageChoice.Warnings) platform::Warn(warning);
  CodePage.Select(CodePageChoice.Number);
  platform::Warn("code page " + CodePageChoice.Describe());
  // The title was read before the code page was known; the window shows UTF-8.
  if (!IsUtf8(GameTitle)) {
    GameTitle = CodePage.ToUtf8(GameTitle);
    Draw.SetCaption(GameTitle);
  }
}

void TFormLcfGameMain::FormShow() {
  Melvane.MelvaneCreate();
  Melvane.MelvaneInitMidi();
  Melvane.MelvaneInitWave();
  // Seeded before the game is reset and scenes are built, the first code here that can draw
  // numbers.
  Rng.Seed(Seed);

  Input = std::make_unique<TMultiInput>(Platform);
  if (Recorder) Recorder->SetKeyTable(Input->KeyTable());
  Draw.OnKeyEvent = [this](const platform::KeyEvent& e) {
    Input->OnKey(e);
    if (Recorder) Recorder->OnKey(e, Draw.InputFrame());
    // Only a press of F8 saves, not its release.
    if (e.down && e.vk == platform::vk::F8) SaveScreenshot();
  };
  Draw.OnActiveChange = [this](bool active) {
    Input->SetActive(active);
    // On losing focus the recorder releases every key it has down, so a replay does not keep keys
    // held.
    if (!active && Recorder) Recorder->ReleaseAll(Draw.InputFrame());
  };

  // Map tree and database load before SelectCodePage, whose detection reads both.
  MapTree = std::make_unique<TLcfMapIndex>();
  Map = std::make_unique<TLcfMap>(0);
  MapTree->LoadMapTree(GameFolder);
  Database = std::make_unique<TLcfGameDatabase>();
  Database->LoadDatabase(GameFolder);
  SelectCodePage();

  SaveData.ResetGame();
  MessagePool = std::make_unique<TLcfMessagePool>();
  MessageWindow = std::make_unique<TLcfMessageWindow>(Context, SaveData.Party, SaveData.Actors);
  MessageWindow->TestPlay = Mode.TestPlayMode;

  // ownScenes_ owns each scene; scenes_ holds the raw pointers that Scene(id) returns.
  for (const TSceneRow& row : SceneRows()) {
    ownScenes_[row.Id] = row.Make(Context);
    scenes_[row.Id] = ownScenes_[row.Id].get();
  }
  // Runs after the scenes exist, because it looks up the field and battle scenes.
  WireWorld();
}

void TFormLcfGameMain::WireWorld() {
  // Null when the field row is missing or not a TLcfFieldScene; PlaceParty then stays unset and
  // travel skips the event refresh.
  auto* field = dynamic_cast<TLcfFieldScene*>(ownScenes_[sidField].get());
  ScriptContext = std::make_unique<TScriptContext>(TScriptContext{
      SaveData.Map, *MessageWindow, *MessagePool, System, SaveData.Party, SaveData.World(), Input,
      Rng, Database, Mode.TestPlayMode, field, &SaveData.CommonEvents, &SaveData.Player});
  SceneCalls = std::make_unique<TLcfSceneCalls>(Context);
  ScriptContext->Scenes = SceneCalls.get();
  ScriptContext->Teleport = &SaveData.Teleport;
  ScriptContext->Screen = &SaveData.Screen;
  ScriptContext->Pictures = &SaveData.Pictures;
  ScriptContext->Audio = &Melvane;
  ScriptContext->Draw = &Draw;
  ScriptContext->Resources = &Resources;
  ScriptContext->UnknownCommands = &UnknownCommands;
  SaveData.Scripter.Attach(*ScriptContext);
  SaveData.BattleScripter.Attach(*ScriptContext);
  ScriptContext->Battle = dynamic_cast<TLcfBattleScene*>(ownScenes_[sidBattle].get());
  SaveData.Map.ScriptContext = ScriptContext.get();
  SaveData.CommonEvents.ScriptContext = ScriptContext.get();
  SaveData.Player.Links = field;
  MessageWindow->PlayerScreenY = [this] { return SaveData.Player.ScreenY(); };
  Context.RefreshMapEvents = [this] { SaveData.Map.RefreshAllEvents(); };
  // Travel keeps a reference to the MapTree pointer itself, so a map tree replaced later is still
  // the one it reads.
  Travel = std::make_unique<TFieldTravel>(SaveData, MapTree, field);
  Context.Travel = Travel.get();
  if (field) {
    SaveData.PlaceParty = [field](int mapId, int x, int y) {
      field->RequestTeleport(mapId, x, y);
      // The request is carried out at once, not on the field's next step.
      field->PerformTeleport();
    };
  }
}

std::string TFormLcfGameMain::SaveScreenshot() {
  const TVeliskBoard* board = Draw.Board();
  if (!board) return "";
  const std::string folder = PicturesFolder();
  const std::tm t = Platform.LocalTime();
  char stamp[32];
  std::snprintf(stamp, sizeof stamp, "%04d%02d%02d-%02d%02d%02d", t.tm_year + 1900, t.tm_mon + 1,
                t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec);
  const std::string base = folder + (GameFolderName.empty() ? "kestel" : GameFolderName) + "-" + stamp;
  std::string path = base + ".png";
  // Example: if "name.png" exists, "name-2.png" is tried, then "name-3.png", until a free name is
  // found.
  for (int n = 2; FileExists(path); ++n) path = base + "-" + std::to_string(n) + ".png";
  try {
    std::error_code ec;
    // A failure to create the folder is ignored here; the write that follows raises FileError and
    // reports it.
    std::filesystem::create_directories(folder, ec);
    SaveBoardPng(*board, path);
  } catch (const FileError& e) {
    platform::Warn(std::string("cannot save the screenshot: ") + e.what());
    return "";
  }
  platform::Warn("screenshot saved to " + path);
  return path;
}

void TFormLcfGameMain::ShutDown() {
  // A soak runs its whole length: the monkey choosing shut-down starts the game afresh.
  if (CommandLine.monkey) Draw.RequestReset();
  Close();
}

void TFormLcfGameMain::FormCloseQuery() {
  for (int i = 0; i < 2; ++i) {  // both pages of a flip chain
    // Clearing and presenting twice leaves both pages black before audio and the board are
    // released.
    if (TVeliskBoard* board = Draw.Board()) board->Clear();
    Draw.Present();
  }
  Melvane.MelvaneRelease();
  Draw.ReleaseBoard();
}

TLcfScene* TFormLcfGameMain::Scene(int id) {
  // Ids outside 0 to kSceneCount - 1, and rows never built, give null.
  return id >= 0 && id < kSceneCount ? scenes_[id] : nullptr;
}

void TFormLcfGameMain::VeliskDrawMain() {
  ResetToStart();
  RunFrames();
}

void TFormLcfGameMain::RunFrames() {
  // In normal play the condition stays true; in a battle test the loop ends as soon as the scene
  // is no longer the battle.
  while (!Mode.BattleTestMode || System.SceneId == sidBattle) {
    const uint8_t before = System.SceneId;
    // The count rises on every step, switch frames included.
    ++System.FrameCount;
    Input->UpdateInput();
    if (TLcfScene* scene = Scene(System.SceneId)) scene->Step();
    if (System.SceneId != before) continue;  // a switch frame is neither drawn nor waited for

    TLcfScene* scene = Scene(System.SceneId);
    const bool due = Draw.DrawDue();
    // The field can demand a draw even when the display skips one for lag.
    const bool forced = System.SceneId == sidField && scene && scene->MustDraw;
    if (due || forced) {
      if (scene) scene->Draw();
      Draw.Present();
    }
    // Every frame that did not switch scene waits, drawn or not.
    Draw.WaitFrame();
  }
  Close();  // battle test over
}

void TFormLcfGameMain::ResetToStart() {
  Melvane.MelvaneStopMusic();
  Melvane.MelvaneStopSound();
  if (TVeliskBoard* board = Draw.Board()) {
    board->Clear();
    // Brightness 0 leaves the screen black during the pause below.
    board->Brightness = 0;
  }
  Draw.Present();
  SaveData.ResetGame();
  MessagePool->Clear();
  MessageWindow->Release();
  for (const TSceneRow& row : SceneRows())
    if (scenes_[row.Id] && !row.KeptOnReset) scenes_[row.Id]->Reset();
  while (Input->KeyHeld(platform::vk::F12)) Draw.WaitFrame();
  // A fixed pause of 20 frames, a third of a second at the 60 frames set in FormCreate.
  for (int i = 0; i < 20; ++i) Draw.WaitFrame();
  if (Mode.BattleTestMode) SetUpBattleTest();
  else System.SceneId = sidTitle;
}

void TFormLcfGameMain::SetUpBattleTest() {
  System.SceneId = sidBattle;
  const TLcfGameDatabase& db = *Database;
  TBattleSetup setup;
  setup.BackdropName = db.System.BattleTestBackground;
  setup.CanEscape = true;
  const std::string& arg = Mode.TroopArgument;
  // A decimal integer, as StrToInt takes it: optional sign, digits, nothing else.
  size_t pos = 0;
  bool valid = false;
  try {
    setup.TroopId = std::stoi(arg, &pos, 10);
    // Example: "12" and "+5" pass; " 12" fails the space check although stoi skips the space;
    // "12a" fails on pos; "" and overflowing values throw and are caught.
    valid = pos == arg.size() && !arg.empty() && !std::isspace(static_cast<unsigned char>(arg[0]));
  } catch (const std::exception&) {
    valid = false;
  }
  if (!valid)
    throw Error(arg.empty() ? "Invalid Monsters Group: no troop was given (BattleTest HideTitle Window TROOP)"
                            : "Invalid Monsters Group: the troop \"" + arg + "\" is not a number");
  SaveData.Battle = setup;

  TLcfgPartyInfo& party = SaveData.Party;
  while (party.MemberCount() > 0) party.RemoveMember(party.MemberId(0));
  for (int i = 0; i < db.System.TestPlayers.Count(); ++i) {
    const TLcfTestPlayerItem& entry = *db.System.TestPlayers.Items(i);
    party.AddMember(entry.ActorID);
    TLcfgPlayerItem& actor = SaveData.Actors.Get(entry.ActorID);
    // Down to the lowest level first, then up to the entry's.
    actor.LoseLevels(100);
    // Example: level 10 loses up to 100 levels, stopping at level 1, then gains 9 to reach 10.
    actor.GainLevels(entry.Level - 1);
    for (int slot = 0; slot < TLcfgPlayerItem::kSlots; ++slot) actor.SetEquipmentRaw(slot, 0);
    for (int slot = 0; slot < TLcfgPlayerItem::kSlots; ++slot)
      if (actor.CanEquip(slot, entry.Equip(slot))) actor.SetEquipmentRaw(slot, entry.Equip(slot));
    actor.FullRecovery();
  }
  for (int id = 1; id <= db.Items.Count(); ++id)
    if (party.CanUseItem(id)) party.GainItem(id, TLcfgPartyInfo::kMaxItemCount);
  System.PlayMusic(System.BattleMusic());
  System.PlaySound(TSystemSound::BattleStart);
}

}  // namespace kestel
