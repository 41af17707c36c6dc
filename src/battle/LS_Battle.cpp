#include "battle/LS_Battle.h"

namespace kestel {

// Until this scene's screens exist it draws nothing and stays current.
void TLcfBattleScene::Reset() { TLcfScene::Reset(); }
void TLcfBattleScene::Draw() {}
void TLcfBattleScene::Step() {}

}  // namespace kestel
