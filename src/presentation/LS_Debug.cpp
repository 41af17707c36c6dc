#include "presentation/LS_Debug.h"

namespace kestel {

// Until this scene's screens exist it draws nothing and stays current.
void TLcfDebugScene::Reset() { TLcfScene::Reset(); }
void TLcfDebugScene::Draw() {}
void TLcfDebugScene::Step() {}

}  // namespace kestel
