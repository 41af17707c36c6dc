// A real root on a fake platform for driving one scene frame by frame: the test fills a database,
// starts the root, puts the scene's number in SceneId and steps it as the main loop does, with
// keys pressed and let go inside a frame. The skin is painted (presentation/SkinFixture.h), so
// pictures of whole screens stay the same from machine to machine; the audio log tells which
// sounds played.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <initializer_list>
#include <sstream>

#include "battlers/BattlerFixture.h"
#include "kit/VeliskPng.h"
#include "presentation/SkinFixture.h"
#include "shell/GameMain.h"
#include "support/FakePlatform.h"
#include "support/TempDir.h"

namespace kestel::testing {

namespace keys {
inline constexpr int kDown = platform::vk::Down, kUp = platform::vk::Up, kLeft = platform::vk::Left,
                     kRight = platform::vk::Right, kDecision = platform::vk::Return,
                     kCancel = platform::vk::Escape;
}  // namespace keys

// A 192 x 192 face picture whose sixteen 48 x 48 cells are plainly told apart in a picture: a
// light ground in a colour of its own and a dark square whose place moves with the cell number.
inline void WriteFaces(const std::string& path) {
  constexpr int kSize = 192, kCell = 48;
  std::vector<uint8_t> indices(kSize * kSize), palette(768);
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      const int cell = y / kCell * 4 + x / kCell, cx = x % kCell, cy = y % kCell;
      const int mark = 4 + cell % 4 * 10, markY = 4 + cell / 4 * 10;
      const bool dark = cx >= mark && cx < mark + 8 && cy >= markY && cy < markY + 8;
      indices[y * kSize + x] = static_cast<uint8_t>(dark ? 17 : cell + 1);
    }
  for (int c = 0; c < 16; ++c) {
    palette[3 * (c + 1)] = static_cast<uint8_t>(120 + c * 8);
    palette[3 * (c + 1) + 1] = static_cast<uint8_t>(200 - c * 6);
    palette[3 * (c + 1) + 2] = static_cast<uint8_t>(90 + c % 4 * 40);
  }
  palette[3 * 17] = 30, palette[3 * 17 + 1] = 20, palette[3 * 17 + 2] = 10;
  SaveIndexedPng(path, kSize, kSize, indices, palette);
}

struct SceneRig : ::testing::Test {
  TempDir game, config, home;
  ScopedEnv xdg{"XDG_CONFIG_HOME", config.Path().c_str()};
  ScopedEnv homeEnv{"HOME", home.Path().c_str()};
  FakePlatform platform;
  TLcfGameDatabase db;
  std::unique_ptr<TFormLcfGameMain> root;

  SceneRig() {
    db.ClearAll();
    db.System.CursorSound.Name = "Tick";
    db.System.DecisionSound.Name = "Chime";
    db.System.CancelSound.Name = "Back";
    db.System.BuzzerSound.Name = "Buzz";
    db.System.ItemSound.Name = "Use";
    db.Vocabulary.SetText(95, "G");
  }

  // Writes the game and makes the root; the system state is reset for a new game.
  void Start(std::vector<std::string> positional = {}) {
    game.Write("KESTEL.ini", "[KESTEL]\nFullPackageFlag=1\n");
    db.SaveToFile(game.File(TLcfGameDatabase::kFileName));
    TLcfMapIndex tree;
    tree.StartPosition.PartyMapID = 1;
    tree.SaveToFile(game.File(TLcfMapIndex::kFileName));
    TCommandLine cl;
    cl.audioLog = game.File("audio.log");
    // A fixed seed: without one the stream follows the clock and a test of spreads could fail
    // on an unlucky draw.
    cl.seed = 1;
    cl.positional = std::move(positional);
    root = std::make_unique<TFormLcfGameMain>(platform, cl, game.Path(), "/usr/bin/kestel");
    ASSERT_TRUE(root->CheckEntry());
    root->FormCreate();
    root->FormShow();
    PaintSkin(root->SystemGraphic.Skin());
    if (TVeliskBoard* board = root->Draw.Board()) board->Brightness = 100;
  }
  // The party, from actors of the database.
  void Party(std::initializer_list<int> members) {
    TLcfgPartyInfo& party = root->SaveData.Party;
    while (party.MemberCount() > 0) party.RemoveMember(party.MemberId(0));
    for (int id : members) party.AddMember(id);
  }
  TLcfgPlayerItem& Actor(int id) { return root->SaveData.Actors.Get(id); }
  TLcfgPartyInfo& PartyInfo() { return root->SaveData.Party; }
  TLcfgSystem& System() { return root->System; }
  TLcfScene& Scene(int id) { return *root->Scene(id); }

  // One iteration of the main loop for the current scene, with `keys` pressed and let go.
  void Frame(std::initializer_list<int> keys = {}) {
    for (int vk : keys) {
      root->Input->OnKey({vk, true});
      root->Input->OnKey({vk, false});
    }
    ++root->System.FrameCount;
    root->Input->UpdateInput();
    if (TLcfScene* scene = root->Scene(root->System.SceneId)) scene->Step();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  // The scene's picture as the main loop would present it.
  const TVeliskBoard& Picture() {
    root->Scene(root->System.SceneId)->Draw();
    return *root->Draw.Board();
  }

  std::string Audio() {
    std::ifstream in(game.File("audio.log"));
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // How often the sound effect `name` played since the last call.
  int Sounds(const std::string& name) {
    const std::string audio = Audio();
    const std::string what = "MelvanePlaySoundEx " + name;
    int n = 0;
    for (size_t at = audio.find(what, seen_); at != std::string::npos; at = audio.find(what, at + 1)) ++n;
    return n;
  }
  // Forgets the sounds played so far.
  void ClearSounds() { seen_ = Audio().size(); }

private:
  size_t seen_ = 0;
};

}  // namespace kestel::testing
