/*
 * Builds the scene table that SceneRows hands out as a span, pairing each scene number with a
 * factory that constructs that scene type around the shared game context.
 */
#include "shell/GameScenes.h"

#include "game/LS_GameOver.h"
#include "game/LS_SaveFile.h"
#include "game/LS_Title.h"
#include "menus/LS_Menu.h"
#include "menus/LS_Shop.h"
#include "presentation/LS_Debug.h"
#include "presentation/LS_Name.h"
#include "shell/LS_Placeholder.h"
#include "world/LS_Field.h"

namespace kestel {

namespace {

template <class Scene>
std::unique_ptr<TLcfScene> Make(TGameContext& game) {
  return std::make_unique<Scene>(game);
}

// The battle number is built as a placeholder scene, and only the debug row sets KeptOnReset.
constexpr TSceneRow kScenes[] = {
    {sidField, Make<TLcfFieldScene>},
    {sidMenu, Make<TLcfMenuScene>},
    {sidBattle, Make<TLcfPlaceholderScene>},
    {sidShop, Make<TLcfShopScene>},
    {sidName, Make<TLcfNameScene>},
    {sidSaveFile, Make<TLcfSaveFileScene>},
    {sidTitle, Make<TLcfTitleScene>},
    {sidGameOver, Make<TLcfGameOverScene>},
    {sidDebug, Make<TLcfDebugScene>, true},
};
// The build fails if a row is added or removed without kSceneCount changing too, so the table
// always covers every scene number.
static_assert(std::size(kScenes) == kSceneCount);

}  // namespace

std::span<const TSceneRow> SceneRows() { return kScenes; }

}  // namespace kestel
