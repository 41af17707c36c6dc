// The test world with the interpreter's collaborators around it: the message window over a
// blank skin, the message pool, the input fed by key events, a field scene that counts inn
// rests and moves the player for transfers, and the common events' auto-start as a slot a test
// fills. The map interpreter is attached and answers the map's idle question; map events run
// their parallel pages. TestInterpreter stands on the small world with a stand-in player;
// InterpreterOn<PartyWorld> on the one with the real player character and the vehicles.
#pragma once

#include <array>
#include <memory>
#include <type_traits>
#include <vector>

#include "data/LD_CmnEvent.h"
#include "interpreter/EventCode.h"
#include "interpreter/LGD_Scripter.h"
#include "kit/MultiInput.h"
#include "presentation/MessagePool.h"
#include "presentation/MessageWindow.h"
#include "presentation/UiContext.h"
#include "world/LGD_Teleport.h"
#include "world/PartyFixture.h"
#include "world/WorldFixture.h"

namespace kestel::testing {

// The field's part: a transfer moves the player to the requested cell (a real player loads the
// map), without the screen's transitions.
struct TestField : TFieldSceneHooks {
  void RequestTeleport(int mapId, int x, int y) override {
    pending = true;
    target = {mapId, x, y};
  }
  void PerformTeleport() override {
    if (!pending) return;
    pending = false;
    ++transfers;
    if (player) player->SetPosition(target[0], target[1], target[2]);
  }
  void InnRest() override { ++rests; }
  bool VehicleInTransition() const override { return transition; }
  void CheckAllDead() override { ++deathChecks; }
  TLcfgCharacter* player = nullptr;
  bool pending = false;
  std::array<int, 3> target{};
  int transfers = 0;
  void FieldEraseScreen(int transition) override { screenChanges.push_back(-1000 - transition); }
  void FieldShowScreen(int transition) override { screenChanges.push_back(transition); }
  int rests = 0;
  bool transition = false;
  int deathChecks = 0;
  // Shown screens by transition, erased ones as -1000 - transition.
  std::vector<int> screenChanges;
};

struct TestCommonEvents : TCommonEventStarts {
  const TLcfCommonEventItem* ReadyAutoStart() const override { return ready; }
  const TLcfCommonEventItem* ready = nullptr;
};

inline TLcfEventScriptLine Line(EventCode code, int indent = 0, std::vector<int32_t> params = {},
                                std::string text = "") {
  return {CodeNumber(code), indent, std::move(text), std::move(params)};
}

// A script of the lines given, with the end line added.
inline TLcfEventScriptList Script(std::initializer_list<TLcfEventScriptLine> lines) {
  TLcfEventScriptList script;
  for (const TLcfEventScriptLine& line : lines) script.Add(line);
  script.Add(Line(EventCode::EndOfScript));
  return script;
}

template <class World>
class InterpreterOn : public World {
public:
  InterpreterOn()
      : input(std::make_unique<TMultiInput>(this->platform)),
        ui{this->draw, this->graphic, this->system, input, this->database},
        window(ui, this->battlers.party, this->battlers.actors),
        context{this->map,       window,         pool,  this->system, this->battlers.party,
                this->battlers,  input,          this->rng, this->database, false, &field, &commons} {
    this->graphic.Skin().SetSize(160, 80);  // a blank skin: nothing here looks at the pictures
    this->map.Scripts = &scripter;
    this->map.ScriptContext = &context;
    context.Teleport = &teleport;
    field.player = this->map.Player;
    scripter.Attach(context);
    if constexpr (std::is_base_of_v<PartyWorld, World>) {
      context.Player = &this->party;
      this->Enter(0, 0);
    } else {
      this->Load();
    }
  }

  // A key goes down or up (virtual-key code); the input sees it at the next frame.
  void Key(int vk, bool down) { input->OnKey(platform::KeyEvent{vk, down}); }
  void Tap(int vk) {
    Key(vk, true);
    Key(vk, false);
  }
  // One field frame as the field scene runs it: input, was-open rule, characters, window, map
  // interpreter, a requested transfer.
  void FieldFrame() {
    input->UpdateInput();
    if (window.CloseState > 0) window.SetWasOpen(false);
    this->map.UpdateCharacters();
    window.Update();
    scripter.RunMapFrame();
    field.PerformTeleport();
  }
  void FieldFrames(int n) {
    for (int i = 0; i < n; ++i) FieldFrame();
  }
  // Field frames until the window has typed everything and takes an answer (or `limit` frames
  // passed).
  void UntilTyped(int limit = 200) {
    for (int i = 0; i < limit && !(window.IsReady() && window.TextDone() && window.Wait() == 0); ++i) FieldFrame();
  }

  std::unique_ptr<TMultiInput> input;
  TUiContext ui;
  TLcfMessageWindow window;
  TLcfMessagePool pool;
  TestField field;
  TestCommonEvents commons;
  TLcfgTeleport teleport;
  TScriptContext context;
  TLcfgScripter scripter;
};

using TestInterpreter = InterpreterOn<TestWorld>;

}  // namespace kestel::testing
