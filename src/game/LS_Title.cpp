#include "game/LS_Title.h"

namespace kestel {

// Until this scene's screens exist it draws nothing and stays current.
void TLcfTitleScene::Reset() { TLcfScene::Reset(); }
void TLcfTitleScene::Draw() {}
void TLcfTitleScene::Step() {}

}  // namespace kestel
