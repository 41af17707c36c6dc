// The interpreter's scene calls.
#include "shell/SceneCalls.h"

#include "game/LS_SaveFile.h"
#include "interpreter/LGD_Scripter.h"
#include "menus/LS_Shop.h"
#include "presentation/LS_Name.h"
#include "shell/GameContext.h"
#include "shell/LS_Base.h"

namespace kestel {

namespace {

// The scene of that number when it is of that class (a test may have put another there).
template <class Scene>
Scene* SceneOf(TGameContext& game, TSceneId id) {
  // Null when no scene lookup is set or the scene has another class; every caller then does
  // nothing.
  return game.Scene ? dynamic_cast<Scene*>(game.Scene(id)) : nullptr;
}

}  // namespace

// The result pointer is held until ReleaseResult clears it for the frame that owns that byte.
void TLcfSceneCalls::SetUpShop(int shopType, int messageStyle, std::vector<int> goods, uint8_t* result) {
  auto* shop = SceneOf<TLcfShopScene>(game_, sidShop);
  if (!shop) return;
  shop->ShopType = shopType;
  shop->ShopStyle = messageStyle;
  shop->Goods = std::move(goods);
  shop->ResultTarget = result;
}

void TLcfSceneCalls::SetUpNameEntry(int actorId, int page, bool showCurrentName) {
  auto* name = SceneOf<TLcfNameScene>(game_, sidName);
  if (!name) return;
  name->ActorId = actorId;
  name->Page = page;
  name->ShowCurrentName = showCurrentName;
}

void TLcfSceneCalls::SetUpSaveMenu() {
  auto* save = SceneOf<TLcfSaveFileScene>(game_, sidSaveFile);
  if (!save) return;
  save->SavingMode = true;
  save->FromMenu = false;
}

void TLcfSceneCalls::FadeOutCurrentScene(int step) {
  // Any scene but battle fades the field scene.
  const TSceneId current = game_.System.SceneId == sidBattle ? sidBattle : sidField;
  if (TLcfScene* scene = game_.Scene ? game_.Scene(current) : nullptr) scene->FadeOut(step);
}

void TLcfSceneCalls::ReturnToTitle() {
  game_.Audio.MelvaneStopMusic();
  game_.Audio.MelvaneStopSound();
  // Audio stops first; the reset itself is only requested and carried out by Draw.
  game_.Draw.RequestReset();
}

void TLcfSceneCalls::ReleaseResult(const TLcfgScriptData& frame) {
  auto* shop = SceneOf<TLcfShopScene>(game_, sidShop);
  // Clears the target when the script frame being released holds the byte, so the shop no longer
  // keeps that pointer.
  if (shop && frame.HoldsBranchByte(shop->ResultTarget)) shop->ResultTarget = nullptr;
}

}  // namespace kestel
