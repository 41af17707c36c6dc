// The database file: signature, top-level tables, kept chunks, reload rules and system tables.
#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

#include "BuildConfig.h"
#include "DataFixtures.h"
#include "data/DataBaseObj.h"
#include "data/DataFile.h"

namespace kestel {
namespace {

using namespace kestel::testing;

// Builds the build's database signature as WriteString lays it out; every database stream starts
// with these bytes, and the tests add chunks after them.
Bytes Signature() {
  TByteWriter w;
  w.WriteString(build::kDatabaseSignature);
  return w.Take();
}

Bytes SwitchTable(const std::string& name) {
  // one switch, ID 1, chunk 1 = name
  TByteWriter w;
  w.WriteCompressed(1);
  w.WriteCompressed(1);
  Chunk(w, 1, Bytes(name.begin(), name.end()));
  // The zero ends switch 1's chunk list, so the reader moves on to the next top-level chunk.
  w.WriteByte(0);
  return w.Take();
}

// The stream holds only the signature and chunk 23. Every assertion beyond the switch name
// therefore checks the defaults a fresh database keeps: "(OFF)" sounds, a party of one member
// (actor 1), one variable and common event 1 with trigger 5.
TEST(Database, MissingSystemChunkLeavesDefaults) {
  TByteWriter w;
  w.WriteBytes(Signature());
  Chunk(w, 23, SwitchTable("Door"));
  TLcfGameDatabase db;
  TByteReader r(w.Bytes());
  db.LoadFromStream(r);
  EXPECT_EQ(db.Switches.Get(1).Name, "Door");
  EXPECT_EQ(db.System.TitleMusic.Name, "(OFF)");
  EXPECT_EQ(db.System.ItemSound.Name, "(OFF)");
  EXPECT_EQ(db.System.PartyCount(), 1);
  EXPECT_EQ(db.System.PartyMember(0), 1);
  EXPECT_EQ(db.Variables.Count(), 1);
  EXPECT_EQ(db.CommonEvents.Get(1).Trigger, 5);
}

// Fields in the system, vocabulary, switch and common event tables are set, saved and loaded into
// a second database. The final check requires that saving the loaded copy gives back
// byte-identical output.
TEST(Database, WritesAndReadsBackEveryTable) {
  TLcfGameDatabase db;
  db.System.TitleName = "Title1";
  db.System.BattleMusic.Name = "Battle";
  db.System.BattleMusic.Tempo = 120;
  db.System.DecisionSound.Volume = 80;
  // The loaded party has count 3, member 0 = 3 and member 2 = 2, so SetParty keeps the given
  // order.
  db.System.SetParty({3, 1, 2});
  db.System.TeleportShowTransition = 7;
  // Only equipment slot 4 of the new test player is set, so slot 5 must read back as 0.
  db.System.TestPlayers.Add().Equipment[4] = 12;
  db.System.EditCount = 41;
  db.Vocabulary.SetText(1, " appears!");
  // Chunk 54 is read back below through ShopTexts(1)->Greeting(), so SetText and the shop groups
  // reach the same text.
  db.Vocabulary.SetText(54, "Welcome");
  db.Switches.FindOrCreate(3).Name = "Gate";
  auto& ce = db.CommonEvents.FindOrCreate(2);
  ce.Name = "Heal";
  ce.Trigger = 4;
  // Script.Clear() leaves no lines here, so the script is exactly the message line and the empty
  // end line, hence Count() 2 after loading.
  ce.Script.Clear();
  ce.Script.Add({10110, 0, "Hi", {}});
  ce.Script.Add({});
  Bytes b = db.SaveToBytes();

  TLcfGameDatabase back;
  TByteReader r(b);
  back.LoadFromStream(r);
  EXPECT_EQ(back.System.TitleName, "Title1");
  EXPECT_EQ(back.System.BattleMusic, db.System.BattleMusic);
  EXPECT_EQ(back.System.DecisionSound.Volume, 80);
  EXPECT_EQ(back.System.PartyCount(), 3);
  EXPECT_EQ(back.System.PartyMember(0), 3);
  EXPECT_EQ(back.System.PartyMember(2), 2);
  EXPECT_EQ(back.System.TeleportShowTransition, 7);
  EXPECT_EQ(back.System.TestPlayers.Get(1).Equip(4), 12);
  EXPECT_EQ(back.System.TestPlayers.Get(1).Equip(5), 0);
  EXPECT_EQ(back.System.EditCount, 41);
  EXPECT_EQ(back.Vocabulary.ShopTexts(1)->Greeting(), "Welcome");
  EXPECT_EQ(back.Vocabulary.Text(1), " appears!");
  EXPECT_EQ(back.Switches.Get(3).Name, "Gate");
  EXPECT_EQ(back.CommonEvents.Get(2).Script.Count(), 2);
  EXPECT_EQ(back.CommonEvents.Get(2).Script.Lines(0)->Text, "Hi");
  EXPECT_EQ(back.SaveToBytes(), b);
}

// The three unknown chunks must be kept and written back where they stood: chunk 0 straight after
// the signature, and chunks 26 and 40 after the tables. That is why the resaved bytes equal the
// built ones.
TEST(Database, UnknownTopLevelChunksAreKeptInPlace) {
  // Every table, with chunk 0 before them and chunks 26 and 40 after them.
  TLcfGameDatabase fresh;
  fresh.Switches.Get(1).Name = "A";
  Bytes tables = fresh.SaveToBytes();
  const Bytes sig = Signature();
  TByteWriter w;
  w.WriteBytes(sig);
  Chunk(w, 0, {0xEE});
  // The saved bytes begin with the signature, so that many bytes are skipped to copy only the
  // tables.
  w.WriteBytes(tables.data() + sig.size(), tables.size() - sig.size());
  Chunk(w, 26, {0x01, 0x02, 0x03});
  Chunk(w, 40, {});
  TLcfGameDatabase db;
  TByteReader r(w.Bytes());
  db.LoadFromStream(r);
  EXPECT_EQ(db.KeptChunks.size(), 3u);
  EXPECT_EQ(db.Switches.Get(1).Name, "A");
  EXPECT_EQ(db.SaveToBytes(), w.Bytes());
}

// Four failures are tried: no file, a wrong signature, a signature holding quotes and a backslash,
// and truncated files. Each must raise FileError.
TEST(Database, FileErrorsNameTheFile) {
  ScratchFolder folder;
  TLcfGameDatabase db;
  try {
    // The scratch folder holds no database, yet the error still carries the file name that was
    // looked for.
    db.LoadDatabase(folder.Path());
    FAIL();
  } catch (const FileError& e) {
    EXPECT_NE(e.Path().find("KESTEL.ldb"), std::string::npos);
  }

  TByteWriter wrong;
  wrong.WriteString("NotTheRight");
  folder.Write("KESTEL.ldb", wrong.Bytes());
  try {
    db.LoadDatabase(folder.Path());
    FAIL();
  } catch (const FileError& e) {
    // The load error, then what the file holds and what this build expects.
    EXPECT_EQ(e.Message(), "Stream read error: the file's signature is \"NotTheRight\", this "
                           "build expects \"" + std::string(build::kDatabaseSignature) +
                           "\" (build setting KESTEL_DATABASE_SIGNATURE; see \"Build settings\" "
                           "in README.md)");
    // what() adds the path to the message, so the file name shows there too.
    EXPECT_NE(std::string(e.what()).find("KESTEL.ldb"), std::string::npos);
  }
  wrong = TByteWriter();
  wrong.WriteString("Say \"hi\"\\");  // quotes and backslashes in a name are escaped
  folder.Write("KESTEL.ldb", wrong.Bytes());
  try {
    db.LoadDatabase(folder.Path());
    FAIL();
  } catch (const FileError& e) {
    // Inside the quoted signature a double quote appears as \x22 and a backslash as \x5C, so the
    // name cannot end the quoted text early.
    EXPECT_NE(e.Message().find("signature is \"Say \\x22hi\\x22\\x5C\""), std::string::npos)
        << e.Message();
  }

  TLcfGameDatabase good;
  Bytes b = good.SaveToBytes();
  // The cuts are one byte short, half the file and five bytes, and each must fail as a stream read
  // error. rfind(prefix, 0) == 0 checks that the message starts with the prefix.
  for (size_t cut : {b.size() - 1, b.size() / 2, size_t{5}}) {
    folder.Write("KESTEL.ldb", Bytes(b.begin(), b.begin() + cut));
    try {
      db.LoadDatabase(folder.Path());
      FAIL() << cut;
    } catch (const FileError& e) {
      EXPECT_EQ(e.Message().rfind("Stream read error", 0), 0u) << e.Message();
    }
  }
}

// Only a start that reads as another editor's signature (a short printable name) is blamed on
// the build setting; random bytes, or a name that is no text, are a foreign or damaged file.
TEST(Database, SignatureBlamesTheBuildOnlyForAnotherName) {
  const std::string ours = build::kDatabaseSignature;
  const std::string setting = "(build setting KESTEL_DATABASE_SIGNATURE";
  const std::string notOurs = "Stream read error: not a game database, or damaged";
  const std::string cutShort = "file is cut short or damaged";
  auto named = [](const std::string& name) {
    TByteWriter w;
    w.WriteString(name);
    return w.Take();
  };
  struct Case {
    const char* name;
    Bytes bytes;
    std::string message;  // the start of the message, or with `setting`, a part of it
  };
  // These cases mark the edges. Names of four to 32 printable ASCII characters are blamed on the
  // build setting. Two or 33 characters, a control byte or a byte above 127 count as not a
  // database. An empty stream and a declared length running past the end are reported as cut
  // short, with the byte where reading stopped.
  const Case cases[] = {
      {"ours", named(ours), ""},
      {"another name as long as ours", named(std::string(ours.size(), 'Q')), setting},
      {"a short other name", named("Lcf4"), setting},
      {"a long other name", named(std::string(32, 'x')), setting},
      {"too long a name", named(std::string(33, 'x')), notOurs},
      {"too short a name", named("ab"), notOurs},
      {"no name", named(""), notOurs},
      {"a control byte", named("Kestel\x01" "DBase"), notOurs},
      {"a byte above ASCII", named("Kestel\xC3\xA9" "Base"), notOurs},
      {"random bytes", Bytes{0xC3, 0x9F, 0x00, 0x12, 0xFE, 0x7A, 0x33, 0x01}, notOurs},
      {"a huge length", Bytes{0x8F, 0xFF, 0xFF, 0x7F, 'a'}, notOurs},
      {"empty", Bytes{}, "Stream read error at byte 0: " + cutShort},
      {"a length longer than the file", Bytes{0x0B, 'K', 'e', 's'},
       "Stream read error at byte 1: " + cutShort},
  };
  // A case passes without a throw only if it expects an empty message. The check at the end of the
  // catch fails the opposite: a throw for the case that expects none.
  for (const Case& c : cases) {
    TByteReader r(c.bytes);
    try {
      ReadSignature(r, build::kDatabaseSignature, "KESTEL_DATABASE_SIGNATURE",
                    "not a game database");
      EXPECT_EQ(c.message, "") << c.name << " was taken for ours";
    } catch (const EStreamRead& e) {
      // Messages blamed on the setting begin with the load error and only contain the setting's
      // text, so they are searched. All other messages are matched as a prefix.
      if (c.message == setting)
        EXPECT_NE(e.Message().find(setting), std::string::npos) << c.name << ": " << e.Message();
      else
        EXPECT_EQ(e.Message().rfind(c.message, 0), 0u) << c.name << ": " << e.Message();
      EXPECT_FALSE(c.message.empty()) << c.name;
    }
  }
}

// The file is written as kestel.LDB, so LoadDatabase must find it by name regardless of case.
TEST(Database, FoundIgnoringCaseAndNotClearedWhenUnchanged) {
  ScratchFolder folder;
  TByteWriter w;
  w.WriteBytes(Signature());
  Chunk(w, 23, SwitchTable("Lever"));
  folder.Write("kestel.LDB", w.Bytes());

  TLcfGameDatabase db;
  db.LoadDatabase(folder.Path());
  EXPECT_EQ(db.Switches.Get(1).Name, "Lever");
  // FileSize records the loaded file's size, which the next load compares together with the file
  // time.
  EXPECT_GT(db.FileSize(), 0);

  // Same size and time: tables the file lacks keep what they hold.
  db.Variables.FindOrCreate(9).Name = "kept";
  db.LoadDatabase(folder.Path());
  EXPECT_EQ(db.Variables.Get(9).Name, "kept");

  // A changed file clears everything first.
  std::filesystem::last_write_time(folder.Path() + "kestel.LDB",
                                   std::filesystem::file_time_type::clock::now() + std::chrono::seconds(5));
  // The file time was moved five seconds ahead, so it differs from the time recorded at the
  // previous load even on coarse timestamps. The reload clears first: variable 9 is gone and only
  // the single default variable remains.
  db.LoadDatabase(folder.Path());
  EXPECT_EQ(db.Variables.Find(9), nullptr);
  EXPECT_EQ(db.Variables.Count(), 1);
}

TEST(Database, LookupsRaiseTheirTablesMessages) {
  TLcfGameDatabase db;
  // Each lambda does one lookup that must raise Error with its table's own message;
  // Variables.Get(0) fails as well.
  struct Case { std::function<void()> lookup; const char* message; };
  // In the last case, Script.Count() on common event 1 succeeds first, so the throw can only come
  // from ItemAt(3) past the single common event.
  const Case cases[] = {
      {[&] { db.Switches.Get(2); }, "Invalid Switch"},
      {[&] { db.Variables.Get(0); }, "Invalid Variable"},
      {[&] { db.CommonEvents.Get(7); }, "Invalid Common Event"},
      {[&] { db.CommonEvents.Get(1).Script.Count(); db.CommonEvents.ItemAt(3); }, "Invalid Common Event"},
  };
  for (const Case& c : cases) {
    try {
      c.lookup();
      FAIL() << c.message;
    } catch (const Error& e) {
      EXPECT_EQ(e.Message(), c.message);
    }
  }
}

// PartyMembers stores two values per entry, and PartyCount is the smaller of PartySize and the
// stored entries. Four values give 2 entries, so size 3 counts 2; three values give 1.
// PartyMember(1) reads the second entry (6). A negative index, or one at or past the count, gives
// 0: with PartySize 1, member 1 is 0 although it is stored.
TEST(SystemTables, PartyLookupIsBoundedByTheStoredEntries) {
  TLcfSystem s;
  s.Clear();
  s.PartySize = 3;
  s.PartyMembers = {5, 0, 6, 0};  // only two entries stored
  EXPECT_EQ(s.PartyCount(), 2);
  EXPECT_EQ(s.PartyMember(1), 6);
  EXPECT_EQ(s.PartyMember(2), 0);
  EXPECT_EQ(s.PartyMember(-1), 0);
  s.PartySize = 1;
  EXPECT_EQ(s.PartyMember(1), 0);
  s.PartyMembers = {7, 0, 8};  // odd length: the half entry does not count
  s.PartySize = 2;
  EXPECT_EQ(s.PartyCount(), 1);
}

TEST(SystemTables, MusicAndSoundChunks) {
  TLcfMusic m;
  m.Clear();
  TByteWriter w;
  m.SaveToStream(w);
  // "(OFF)" is always written; everything else is at its default.
  EXPECT_EQ(w.Bytes(), (Bytes{1, 5, '(', 'O', 'F', 'F', ')', 0}));
  TLcfSound s;
  s.Clear();
  s.Name.clear();
  s.Balance = 0;
  TByteWriter ws;
  s.SaveToStream(ws);
  EXPECT_EQ(ws.Bytes(), (Bytes{1, 0, 5, 1, 0, 0}));
}

// The loop reads chunk IDs up to the zero end marker and requires each chunk's length to be zero,
// so no data bytes need skipping. A cleared vocabulary therefore writes 120 empty chunks.
TEST(SystemTables, VocabularyWritesEveryTextAndGroupsShopsAndInns) {
  TLcfVocabulary v;
  v.Clear();
  TByteWriter w;
  v.SaveToStream(w);
  TByteReader r(w.Bytes());
  int chunks = 0;
  for (;;) {
    uint32_t id = r.ReadCompressed();
    if (!id) break;
    EXPECT_EQ(r.ReadCompressed(), 0u);
    ++chunks;
  }
  EXPECT_EQ(chunks, 120);
  v.SetText(88, "Stay");
  // Chunk 77 becomes shop set 2's sold text and chunk 88 inn set 1's stay text. SetText ignores
  // chunk 38, so Text(38) stays empty. ShopTexts(3), InnTexts(2) and a negative index give null.
  v.SetText(67 + 10, "Thanks");
  v.SetText(38, "not a vocabulary chunk");
  EXPECT_EQ(v.InnTexts(1)->Stay(), "Stay");
  EXPECT_EQ(v.ShopTexts(2)->Sold(), "Thanks");
  EXPECT_EQ(v.Text(38), "");
  EXPECT_EQ(v.ShopTexts(3), nullptr);
  EXPECT_EQ(v.InnTexts(2), nullptr);
  EXPECT_EQ(v.InnTexts(-1), nullptr);
}

}  // namespace
}  // namespace kestel
