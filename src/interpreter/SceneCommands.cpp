// Scene-call commands.
#include "interpreter/SceneCommands.h"

#include <algorithm>
#include <vector>

#include "game/LGD_System.h"
#include "interpreter/FlowCommands.h"
#include "interpreter/LGD_Scripter.h"
#include "presentation/MessageWindow.h"

namespace kestel {
namespace scene {

namespace {

// The shop's goods start at this parameter.
constexpr int kFirstGood = 4;
// What the shop leaves in its branch byte.
constexpr int kTraded = 0, kNotTraded = 1;
// The name table has two pages; any other number would show a table without a way out.
constexpr int kLastNamePage = 1;
// The fade before the game-over screen: brightness down by 3 a frame.
constexpr int kGameOverFade = 3;

TSceneCalls* Scenes(const TCommandStep& step) { return step.Game.Scenes; }

void Open(const TCommandStep& step, TSceneId scene) { step.Game.System.SceneId = scene; }

bool Allowed(const TLcfEventScriptLine& line) { return line.Param(0) != 0; }

}  // namespace

void Shop(const TCommandStep& step) {
  TSceneCalls* scenes = Scenes(step);
  if (!scenes) return;
  const TLcfEventScriptLine& line = step.Line;
  std::vector<int> goods;
  for (int i = kFirstGood; i < line.Count(); ++i) goods.push_back(line.Param(i));
  // The shop shows the message face beside its texts.
  step.Game.System.FaceAllowed = 1;
  scenes->SetUpShop(line.Param(0), line.Param(1), std::move(goods), step.Frame.Branch(line.Indent));
  step.Game.Message.Release();
  Open(step, sidShop);
}

void TransactionCase(const TCommandStep& step) { EnterCase(step, kTraded); }

void NoTransactionCase(const TCommandStep& step) { EnterCase(step, kNotTraded); }

void NameEntry(const TCommandStep& step) {
  TSceneCalls* scenes = Scenes(step);
  if (!scenes) return;
  const TLcfEventScriptLine& line = step.Line;
  scenes->SetUpNameEntry(line.Param(0), std::clamp(line.Param(1), 0, kLastNamePage), line.Param(2) != 0);
  step.Game.Message.Release();
  Open(step, sidName);
}

void SaveMenu(const TCommandStep& step) {
  TSceneCalls* scenes = Scenes(step);
  if (!scenes) return;
  scenes->SetUpSaveMenu();
  Open(step, sidSaveFile);
}

void SaveAccess(const TCommandStep& step) { step.Game.System.SaveAllowed = Allowed(step.Line); }

void MainMenu(const TCommandStep& step) { Open(step, sidMenu); }

void MenuAccess(const TCommandStep& step) { step.Game.System.MenuAllowed = Allowed(step.Line); }

void GameOver(const TCommandStep& step) {
  TSceneCalls* scenes = Scenes(step);
  if (!scenes) return;
  TLcfgSystem& system = step.Game.System;
  system.PlayMusic(system.GameOverMusic());
  scenes->FadeOutCurrentScene(kGameOverFade);
  Open(step, sidGameOver);
}

void ReturnToTitle(const TCommandStep& step) {
  // Raises the reset: the game starts afresh at the title, every interpreter emptied.
  if (TSceneCalls* scenes = Scenes(step)) scenes->ReturnToTitle();
}

}  // namespace scene
}  // namespace kestel
