// TLcfSceneCalls: the scene calls of the event interpreter, answered by the scenes themselves.
// Each call fills the public fields of the scene the command opens (the shop's goods and result
// byte, the renamed actor, the save screen's mode); fades and the return to the title go through
// the current scene and the display driver. The root makes one and hands it to the
// interpreters' context.
#pragma once

#include "interpreter/ScriptContext.h"

namespace kestel {

struct TGameContext;

class TLcfSceneCalls : public TSceneCalls {
public:
  explicit TLcfSceneCalls(TGameContext& game) : game_(game) {}

  void SetUpShop(int shopType, int messageStyle, std::vector<int> goods, uint8_t* result) override;
  void SetUpNameEntry(int actorId, int page, bool showCurrentName) override;
  void SetUpSaveMenu() override;
  void FadeOutCurrentScene(int step) override;
  void ReturnToTitle() override;
  void ReleaseResult(const TLcfgScriptData& frame) override;

private:
  TGameContext& game_;
};

}  // namespace kestel
