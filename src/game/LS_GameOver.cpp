#include "game/LS_GameOver.h"

namespace kestel {

// Until this scene's screens exist it draws nothing and stays current.
void TLcfGameOverScene::Reset() { TLcfScene::Reset(); }
void TLcfGameOverScene::Draw() {}
void TLcfGameOverScene::Step() {}

}  // namespace kestel
