#include "world/LS_Field.h"

namespace kestel {

// Until this scene's screens exist it draws nothing and stays current.
void TLcfFieldScene::Reset() { TLcfScene::Reset(); }
void TLcfFieldScene::Draw() { MustDraw = false; }
void TLcfFieldScene::Step() {}

}  // namespace kestel
