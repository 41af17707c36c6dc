#include "game/LS_SaveFile.h"

namespace kestel {

// Until this scene's screens exist it draws nothing and stays current.
void TLcfSaveFileScene::Reset() { TLcfScene::Reset(); }
void TLcfSaveFileScene::Draw() {}
void TLcfSaveFileScene::Step() {}

}  // namespace kestel
