// The demo game's busiest field frame through the real root, headless: New Game in the village
// (its villagers walking, the elder's welcome typing in the message window, the parallel lamp
// common event running), then one whole field frame (update and draw) per iteration, and its
// parts alone. A plain copy of a 320 x 240 board is the yardstick.
#include <benchmark/benchmark.h>

#include <memory>

#include "platform/Platform.h"
#include "shell/GameMain.h"
#include "world/LS_Field.h"

namespace {

using namespace kestel;

struct DemoField {
  std::unique_ptr<platform::Platform> platform = platform::CreateHeadlessPlatform();
  std::unique_ptr<TFormLcfGameMain> root;
  TLcfFieldScene* field = nullptr;

  DemoField() {
    TCommandLine cl;
    cl.headless = true;
    cl.seed = 1;
    root = std::make_unique<TFormLcfGameMain>(*platform, cl, std::string(KESTEL_BINARY_DIR) + "/games/demo/",
                                              "kestel");
    if (!root->CheckEntry()) throw std::runtime_error("the demo game does not start");
    root->FormCreate();
    root->FormShow();
    root->System.SceneId = sidField;
    root->SaveData.NewGame();
    field = dynamic_cast<TLcfFieldScene*>(root->Scene(sidField));
    field->Entered = true;
    // Into the frames where the welcome is typing and everyone walks.
    for (int i = 0; i < 120; ++i) Frame();
  }
  void Frame() {
    ++root->System.FrameCount;
    root->Input->UpdateInput();
    field->Step();
    field->Draw();
  }
};

DemoField& Demo() {
  static DemoField demo;
  return demo;
}

void BM_DemoFieldFrame(benchmark::State& state) {
  DemoField& d = Demo();
  for (auto _ : state) d.Frame();
}
BENCHMARK(BM_DemoFieldFrame);

void BM_DemoFieldCharacters(benchmark::State& state) {
  TLcfgMap& map = Demo().root->SaveData.Map;
  for (auto _ : state) map.UpdateCharacters();
}
BENCHMARK(BM_DemoFieldCharacters);

void BM_DemoFieldCommonEvents(benchmark::State& state) {
  TLcfgCommonEvent& events = Demo().root->SaveData.CommonEvents;
  for (auto _ : state) events.ParallelStepAll();
}
BENCHMARK(BM_DemoFieldCommonEvents);

void BM_DemoFieldInterpreterAndMessage(benchmark::State& state) {
  DemoField& d = Demo();
  for (auto _ : state) {
    d.root->SaveData.Scripter.RunMapFrame();
    d.root->MessageWindow->Update();
  }
}
BENCHMARK(BM_DemoFieldInterpreterAndMessage);

void BM_DemoFieldDraw(benchmark::State& state) {
  DemoField& d = Demo();
  for (auto _ : state) d.field->Draw();
}
BENCHMARK(BM_DemoFieldDraw);

}  // namespace
