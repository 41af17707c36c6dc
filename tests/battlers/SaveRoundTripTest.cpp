// The actors and the party as a save holds them: which chunks are written, a game in progress
// written to bytes and read back into fresh objects field for field, and actors a save lacks.
#include "BattlerFixture.h"
#include "support/TempDir.h"

namespace kestel {
namespace {

using namespace kestel::testing;

using Bytes = std::vector<uint8_t>;

// The same database for the world that saves and the world that loads.
void BuildDatabase(TLcfGameDatabase& db) {
  // Only actor 2 may hold two weapons, which the round-trip test needs to put a weapon in its
  // second hand. The party list places actor 2 first, making it the leader.
  for (int id = 1; id <= 3; ++id) MakeActor(db, id, "Actor" + std::to_string(id)).TwoWeapons = id == 2;
  MakeItem(db, 1, TItemType::Weapon);
  MakeItem(db, 2, TItemType::Armour);
  MakeItem(db, 3, TItemType::Medicine).Uses = 4;
  MakeItem(db, 4, TItemType::Weapon);
  for (int id = 1; id <= 3; ++id) MakeSkill(db, id, TSkillScope::OneEnemy);
  MakeCondition(db, 2, 50);
  MakeCondition(db, 3, 55);
  db.System.SetParty({2, 1});
}

template <class T>
Bytes Save(T& object) {
  // Serialises any object that has SaveToStream and returns its bytes.
  TByteWriter w;
  object.SaveToStream(w);
  return w.Take();
}

template <class T>
void Load(T& object, const Bytes& bytes) {
  TByteReader r(bytes);
  object.LoadFromStream(r);
  // Loading must consume every byte, so a reader that stops early fails the test.
  EXPECT_TRUE(r.AtEnd());
}

// A record is a run of compressed id and length pairs, each followed by its payload and ended by
// id 0. This returns the ids in order and skips the payloads.
std::vector<uint32_t> ChunkIds(const Bytes& record) {
  std::vector<uint32_t> ids;
  TByteReader r(record);
  while (uint32_t id = r.ReadCompressed()) {
    ids.push_back(id);
    r.Skip(r.ReadCompressed());
  }
  return ids;
}

void ExpectSameActor(const TLcfgPlayerItem& a, const TLcfgPlayerItem& b) {
  SCOPED_TRACE("actor " + std::to_string(a.ID));
  EXPECT_EQ(a.ID, b.ID);
  EXPECT_EQ(a.NameOverride, b.NameOverride);
  EXPECT_EQ(a.TitleOverride, b.TitleOverride);
  EXPECT_EQ(a.CharsetFile, b.CharsetFile);
  EXPECT_EQ(a.CharsetIndex, b.CharsetIndex);
  EXPECT_EQ(a.CharsetTranslucent, b.CharsetTranslucent);
  EXPECT_EQ(a.FaceFile, b.FaceFile);
  EXPECT_EQ(a.FaceIndex, b.FaceIndex);
  EXPECT_EQ(a.Level, b.Level);
  EXPECT_EQ(a.Exp, b.Exp);
  for (TUnitParam p : {TUnitParam::MaxHp, TUnitParam::MaxMp, TUnitParam::Attack, TUnitParam::Defense,
                       TUnitParam::Intelligence, TUnitParam::Agility})
    EXPECT_EQ(a.Bonus(p), b.Bonus(p));
  EXPECT_EQ(a.Skills, b.Skills);
  EXPECT_EQ(a.Equipment, b.Equipment);
  EXPECT_EQ(a.Hp, b.Hp);
  EXPECT_EQ(a.Mp, b.Mp);
  // Condition turns are compared for ids 1 to 4, which covers death and both test conditions.
  for (int id = 1; id <= 4; ++id) EXPECT_EQ(a.ConditionTurns(id), b.ConditionTurns(id)) << id;
}

void ExpectSameParty(const TLcfgPartyInfo& a, const TLcfgPartyInfo& b) {
  EXPECT_EQ(a.Members, b.Members);
  EXPECT_EQ(a.ItemIds, b.ItemIds);
  EXPECT_EQ(a.ItemCounts, b.ItemCounts);
  EXPECT_EQ(a.ItemUses, b.ItemUses);
  EXPECT_EQ(a.Gold, b.Gold);
  EXPECT_EQ(a.TimerFrames, b.TimerFrames);
  EXPECT_EQ(a.TimerRunning, b.TimerRunning);
  EXPECT_EQ(a.TimerVisible, b.TimerVisible);
  EXPECT_EQ(a.TimerInBattle, b.TimerInBattle);
  EXPECT_EQ(a.BattleCount, b.BattleCount);
  EXPECT_EQ(a.VictoryCount, b.VictoryCount);
  EXPECT_EQ(a.DefeatCount, b.DefeatCount);
  EXPECT_EQ(a.EscapeCount, b.EscapeCount);
  EXPECT_EQ(a.TurnCount, b.TurnCount);
  EXPECT_EQ(a.StepCount, b.StepCount);
}

class SaveRoundTripTest : public ::testing::Test {
protected:
  // Both worlds share the face folder and identical databases. Only the saving world is reset, so
  // the loading world gets its actors and party only from bytes.
  SaveRoundTripTest() {
    WriteFacePicture(dir.File("Faces.png"));
    saved.faceFolder = loaded.faceFolder = dir.Path();
    BuildDatabase(saved.db);
    BuildDatabase(loaded.db);
    saved.actors.Reset();
    saved.party.ResetParty();
  }

  TempDir dir;
  TestWorld saved;
  TestWorld loaded;
};

// A new-game actor and a never-reset party each write a fixed list of chunk ids.
TEST_F(SaveRoundTripTest, NewGameRecordsWriteTheirFixedChunks) {
  EXPECT_EQ(ChunkIds(Save(saved.actors.Get(3))),
            (std::vector<uint32_t>{1, 2, 31, 32, 33, 34, 51, 52, 61, 71, 72, 82}));
  TLcfgPartyInfo& empty = loaded.party;
  EXPECT_EQ(ChunkIds(Save(empty)), (std::vector<uint32_t>{1, 2, 11, 12, 13, 14}));
}

TEST_F(SaveRoundTripTest, AGameInProgressLoadsBackFieldForField) {
  // Actor 1 changes each kind of field the save holds, including an empty title, which differs
  // from having no override.
  TLcfgPlayerItem& a = saved.actors.Get(1);
  a.SetName("Robin");
  a.SetTitle("");
  a.SetCharset("Monsters", 6, true);
  a.SetFace("Faces", 5);
  a.GainExp(600);
  a.ChangeBonus(TUnitParam::MaxHp, -12);
  a.ChangeBonus(TUnitParam::Attack, 7);
  a.ChangeBonus(TUnitParam::Agility, -3);
  a.LearnSkill(3);
  a.LearnSkill(1);
  a.SetEquipmentRaw(0, 1);
  a.SetEquipmentRaw(2, 2);
  a.AddCondition(3);
  a.SetConditionTurns(3, 4);
  a.Hp = 17;
  a.Mp = 2;
  TLcfgPlayerItem& b = saved.actors.Get(2);
  b.SetEquipmentRaw(1, 4);  // a second weapon
  b.AddCondition(TLcfgUnitItem::kDeath);
  b.ChangeBonus(TUnitParam::Defense, 999);

  // The party changes each saved counter, an item with one use spent, and a running timer that has
  // ticked once.
  TLcfgPartyInfo& party = saved.party;
  party.AddMember(3);
  party.GainItem(3, 12);
  party.SpendItem(3);
  party.GainItem(1, 2);
  party.GainGold(4321);
  party.SetTimer(90);
  party.StartTimer(true, true);
  party.TickTimer();
  for (int i = 0; i < 5; ++i) party.CountBattle();
  party.CountVictory();
  party.CountDefeat();
  party.CountEscape();
  party.CountTurn();
  for (int i = 0; i < 300; ++i) party.CountStep();

  // Actors and party are saved separately and loaded into the second world.
  const Bytes actorBytes = Save(saved.actors);
  const Bytes partyBytes = Save(party);
  Load(loaded.actors, actorBytes);
  Load(loaded.party, partyBytes);

  ASSERT_EQ(loaded.actors.Count(), 3);
  for (int id = 1; id <= 3; ++id) ExpectSameActor(saved.actors.Get(id), loaded.actors.Get(id));
  ExpectSameParty(party, loaded.party);
  // Party position 1 is actor 1, whose own face is cell 5, giving 6.
  EXPECT_EQ(loaded.party.FaceSheet(1).Pixels()[0], 6);  // actor 1's own face, cell 5
  EXPECT_EQ(loaded.party.Leader()->GetName(), "Actor2");
  EXPECT_EQ(loaded.actors.Get(1).GetName(), "Robin");
  EXPECT_EQ(loaded.actors.Get(1).GetTitle(), "");
  // Written again, nothing changes.
  EXPECT_EQ(Save(loaded.actors), actorBytes);
  EXPECT_EQ(Save(loaded.party), partyBytes);
}

TEST_F(SaveRoundTripTest, ActorsTheSaveLacksStartAfresh) {
  // Only actor 1 is saved. The loaded actors 2 and 3 start afresh with their new-game values.
  saved.actors.Get(1).GainLevels(4);
  saved.actors.Delete(3);
  saved.actors.Delete(2);
  Load(loaded.actors, Save(saved.actors));
  ASSERT_EQ(loaded.actors.Count(), 3);
  EXPECT_EQ(loaded.actors.Get(1).Level, 5);
  EXPECT_EQ(loaded.actors.Get(3).Level, 1);
  EXPECT_EQ(loaded.actors.Get(3).NameOverride, "\x01");
  EXPECT_EQ(loaded.actors.Get(3).Hp, 40);
}

TEST_F(SaveRoundTripTest, DamagedListsAreReadSoundly) {
  // Five members with a duplicate and an unknown actor, items whose lists disagree in length.
  TByteWriter w;
  auto chunk = [&](int id, const Bytes& payload) {
    w.WriteCompressed(id);
    w.WriteCompressed(static_cast<uint32_t>(payload.size()));
    w.WriteBytes(payload);
  };
  chunk(2, {1, 0, 1, 0, 9, 0, 2, 0, 3, 0});
  chunk(12, {5, 0, 0, 0, 7, 0});
  chunk(13, {3, 4});
  chunk(21, {0x8F, 0xFF, 0xFF, 0xFF, 0x7F});  // gold -1
  w.WriteByte(0);
  // The loading world's actors are reset so that member ids can be checked against known actors.
  loaded.actors.Reset();
  Load(loaded.party, w.Take());
  // Duplicate and unknown members are dropped, the uses list is cut to the single item id, and a
  // negative gold value reads as 0.
  EXPECT_EQ(loaded.party.Members, (std::vector<uint16_t>{1, 2, 3}));
  EXPECT_EQ(loaded.party.ItemIds, (std::vector<uint16_t>{5}));
  EXPECT_EQ(loaded.party.ItemUses, (std::vector<uint8_t>{0}));
  EXPECT_EQ(loaded.party.Gold, 0);
}

}  // namespace
}  // namespace kestel
