#include "menus/LS_Shop.h"

namespace kestel {

// Until this scene's screens exist it draws nothing and stays current.
void TLcfShopScene::Reset() { TLcfScene::Reset(); }
void TLcfShopScene::Draw() {}
void TLcfShopScene::Step() {}

}  // namespace kestel
