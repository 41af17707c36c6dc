#include "menus/LS_Menu.h"

namespace kestel {

// Until this scene's screens exist it draws nothing and stays current.
void TLcfMenuScene::Reset() { TLcfScene::Reset(); }
void TLcfMenuScene::Draw() {}
void TLcfMenuScene::Step() {}

}  // namespace kestel
