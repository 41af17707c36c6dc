// The test world with the interpreter's collaborators around it: the message window over a
// blank skin, the message pool, the input fed by key events, a field scene that counts inn
// rests, and the common events' auto-start as a slot a test fills. The map interpreter is
// attached and answers the map's idle question; map events run their parallel pages.
#pragma once

#include <memory>
#include <vector>

#include "interpreter/EventCode.h"
#include "interpreter/LGD_Scripter.h"
#include "kit/MultiInput.h"
#include "presentation/MessagePool.h"
#include "presentation/MessageWindow.h"
#include "presentation/UiContext.h"
#include "world/WorldFixture.h"

namespace kestel::testing {

struct TestField : TFieldSceneHooks {
  void InnRest() override { ++rests; }
  bool VehicleInTransition() const override { return transition; }
  void FieldEraseScreen(int transition) override { screenChanges.push_back(-1000 - transition); }
  void FieldShowScreen(int transition) override { screenChanges.push_back(transition); }
  int rests = 0;
  bool transition = false;
  // Shown screens by transition, erased ones as -1000 - transition.
  std::vector<int> screenChanges;
};

struct TestCommonEvents : TCommonEventStarts {
  const TLcfEventScriptList* ReadyAutoStart() const override { return ready; }
  const TLcfEventScriptList* ready = nullptr;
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

class TestInterpreter : public TestWorld {
public:
  TestInterpreter()
      : input(std::make_unique<TMultiInput>(platform)),
        ui{draw, graphic, system, input, database},
        window(ui, battlers.party, battlers.actors),
        context{map, window, pool, system, battlers.party, input, rng, database, false, &field, &commons} {
    graphic.Skin().SetSize(160, 80);  // a blank skin: nothing here looks at the pictures
    map.Scripts = &scripter;
    map.ScriptContext = &context;
    scripter.Attach(context);
    Load();
  }

  // A key goes down or up (virtual-key code); the input sees it at the next frame.
  void Key(int vk, bool down) { input->OnKey(platform::KeyEvent{vk, down}); }
  void Tap(int vk) {
    Key(vk, true);
    Key(vk, false);
  }
  // One field frame as the field scene runs it: input, was-open rule, characters, window, map
  // interpreter.
  void FieldFrame() {
    input->UpdateInput();
    if (window.CloseState > 0) window.SetWasOpen(false);
    map.UpdateCharacters();
    window.Update();
    scripter.RunMapFrame();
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
  TScriptContext context;
  TLcfgScripter scripter;
};

}  // namespace kestel::testing
