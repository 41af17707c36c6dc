#include "presentation/LS_Name.h"

namespace kestel {

// Until this scene's screens exist it draws nothing and stays current.
void TLcfNameScene::Reset() { TLcfScene::Reset(); }
void TLcfNameScene::Draw() {}
void TLcfNameScene::Step() {}

}  // namespace kestel
