// One battle turn of four actors against eight monsters, headless: every actor attacks with a
// weapon animation, every monster attacks back, each action with its waits, flashes, blinks
// and messages, every frame updated and drawn. Reported per turn and per frame.
#include <benchmark/benchmark.h>

#include "battle/BattleFixture.h"

namespace {

using namespace kestel;
using namespace kestel::testing;

// A picture of `w` x `h` filled with colour 1 on a transparent ground.
void WritePicture(const std::string& path, int w, int h) {
  std::vector<uint8_t> indices(static_cast<size_t>(w * h)), palette(768);
  // Only pixels at least 4 in from every edge are filled, with colours 1 to 7 by diagonal: (4, 4)
  // gets 1 + 8 % 7 = 2; the border stays index 0.
  for (int y = 4; y < h - 4; ++y)
    for (int x = 4; x < w - 4; ++x) indices[static_cast<size_t>(y * w + x)] = static_cast<uint8_t>(1 + (x + y) % 7);
  // Entries 1 to 7 get red 30 * i and blue 200; entry 0 stays all zero.
  for (int i = 1; i < 8; ++i) palette[3 * i] = static_cast<uint8_t>(30 * i), palette[3 * i + 2] = 200;
  SaveIndexedPng(path, w, h, indices, palette);
}

struct TurnRig : BattleFixture {
  // An empty TestBody lets the fixture be made as a plain object here.
  void TestBody() override {}

  void Build() {
    std::filesystem::create_directories(game.File("Monster"));
    std::filesystem::create_directories(game.File("Battle"));
    std::filesystem::create_directories(game.File("Backdrop"));
    WritePicture(game.File("Monster/Blob.png"), 64, 64);
    WritePicture(game.File("Battle/Cuts.png"), 480, 192);
    WritePicture(game.File("Backdrop/Field.png"), 320, 160);
    // Animation 1: ten frames of three cells each, at X -10, 0 and 10 with zoom 80, 90 and 100,
    // plus a target flash on frame 3.
    TLcfAnimationItem& cut = db.Animations.FindOrCreate(1);
    cut.Clear();
    cut.GraphicName = "Cuts";
    cut.AnimScope = TAnimScope::Target;
    cut.Frames.Clear();
    for (int f = 0; f < 10; ++f) {
      TLcfAnimationPatternItem& frame = cut.Frames.Add();
      for (int c = 0; c < 3; ++c) {
        TLcfAnimationCellItem& cell = frame.Cells.Add();
        cell.CellIndex = (f + c) % 10;
        cell.X = 10 * c - 10;
        cell.Zoom = 80 + 10 * c;
      }
    }
    TLcfAnimationTimingItem& flash = cut.Timings.Add();
    flash.Frame = 3;
    flash.FlashScope = TFlashScope::Target;
    TLcfItemItem& sword = MakeItem(db, 5, TItemType::Weapon, "Sword");
    // The sword carries animation 1, so each actor's basic attack with it plays that animation.
    sword.AnimationID = 1;
    TLcfMonsterItem& slime = db.Monsters.Get(kSlime);
    slime.GraphicName = "Blob";
    slime.MaxHp = 9999;
    TLcfMonGroupItem& troop = db.MonGroups.FindOrCreate(3);
    troop.Clear();
    troop.BattlePages.Clear();
    for (int i = 0; i < 8; ++i) {
      TLcfMonGroupMonsterItem& m = troop.Members.Add();
      m.MonsterID = kSlime;
      // Eight slimes in a row: X runs from 40 to 285 in steps of 35, and Y cycles through 60, 80
      // and 100.
      m.X = 40 + 35 * i;
      m.Y = 60 + 20 * (i % 3);
    }
    for (int id = 3; id <= 4; ++id) {
      TLcfPlayerItem& a = MakeActor(db, id, "Extra");
      a.SetCurve(0, 1, 9999);
      a.SetCurve(2, 1, 100);
      a.SetCurve(3, 1, 40);
      a.SetCurve(5, 1, 20);
    }
    // Actors 1 and 2 get the same curve 0 value as the two actors made above.
    for (int id = 1; id <= 2; ++id) db.Actors.Get(id).SetCurve(0, 1, 9999);
    // Start comes after the pictures and database entries are made. The party, equipment and
    // battle setup follow, and one Frame() runs after the scene id is set.
    Start();
    Party({1, 2, 3, 4});
    for (int id = 1; id <= 4; ++id) Actor(id).SetEquipmentRaw(0, 5);
    TBattleSetup setup;
    setup.TroopId = 3;
    setup.BackdropName = "Field";
    setup.ScreenWasVisible = true;
    root->SaveData.Battle = setup;
    System().SceneId = sidBattle;
    Frame();
  }

  // Every member attacks the next monster; the monsters choose their own attacks.
  void Turn() {
    TLcfBattleScene& battle = Battle();
    // Actor i + 1 targets monster index i, so only the first four monsters are attacked. Refilling
    // every HP here makes each iteration start the same turn.
    for (int i = 0; i < 4; ++i) {
      TLcfgUnitActItem& a = Actor(i + 1).Action;
      a.Reset();
      a.Kind = TActionKind::Basic;
      a.TargetKind = TTargetKind::Monster;
      a.TargetIndex = i;
      Actor(i + 1).Hp = Actor(i + 1).MaxHp();
    }
    for (int m = 0; m < 8; ++m) Monsters().MonsterAt(m).Hp = Monsters().MonsterAt(m).MaxHp();
    battle.StartTurn();
    // StartTurn fills TurnOrder; each unit is taken from the front and removed before it acts,
    // until the order is empty.
    while (!battle.TurnOrder.empty()) {
      TLcfgUnitItem* next = battle.TurnOrder.front();
      battle.TurnOrder.erase(battle.TurnOrder.begin());
      battle.Actions.Act(*next);
    }
  }
};

void BM_BattleTurn(benchmark::State& state) {
  TurnRig rig;
  rig.Build();
  int64_t frames = 0;
  for (auto _ : state) {
    const int64_t before = rig.root->Draw.InputFrame();
    rig.Turn();
    // Frames are counted from the draw's input frame counter before and after the turn.
    frames += rig.root->Draw.InputFrame() - before;
  }
  // The average over all turns; for example, 600 frames over 3 turns gives 200.
  state.counters["frames/turn"] = benchmark::Counter(static_cast<double>(frames) / state.iterations());
  // CPU seconds per frame, each frame updated and drawn.
  state.counters["s/frame"] =
      benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_BattleTurn)->Unit(benchmark::kMillisecond);

}  // namespace
