// A small game's worth of text in the language of each code page (actors, items, a skill, the
// battle and menu words, map names), written in UTF-8 and stored in the page's bytes as the
// editor on such a system would, to test finding the code page from the text.
#pragma once

#include <iconv.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace kestel::testing {

struct LanguageSample {
  int page;
  std::vector<std::string> actors, items, skills, vocabulary, maps;
};

inline const std::vector<LanguageSample>& LanguageSamples() {
  static const std::vector<LanguageSample> samples = {
      {932, {"アレックス", "ブライアン"}, {"薬草", "銅の剣"}, {"ヒール"},
       {"戦う", "逃げる", "アイテム", "装備", "セーブ", "ゲーム終了"}, {"はじまりの村", "洞窟"}},
      {936, {"李逍遥", "赵灵儿"}, {"草药", "铜剑"}, {"治疗术"},
       {"战斗", "逃跑", "物品", "装备", "存档", "结束游戏", "你的队伍全灭了"}, {"新手村", "山洞"}},
      {950, {"李逍遙", "趙靈兒"}, {"草藥", "銅劍"}, {"治療術"},
       {"戰鬥", "逃跑", "物品", "裝備", "存檔", "結束遊戲", "你的隊伍全滅了"}, {"新手村", "山洞"}},
      {949, {"철수", "영희"}, {"약초", "구리 검"}, {"치료"},
       {"싸운다", "도망친다", "아이템", "장비", "저장", "게임 종료", "전투에서 이겼다"}, {"시작의 마을", "동굴"}},
      {1251, {"Алексей", "Мария"}, {"Целебная трава", "Медный меч"}, {"Лечение"},
       {"Бой", "Бежать", "Предметы", "Снаряжение", "Сохранить", "Выход"}, {"Деревня", "Пещера"}},
      {1253, {"Αλέξανδρος", "Μαρία"}, {"Βότανο", "Χάλκινο σπαθί"}, {"Θεραπεία"},
       {"Μάχη", "Φυγή", "Αντικείμενα", "Εξοπλισμός", "Αποθήκευση", "Έξοδος"}, {"Χωριό", "Σπηλιά"}},
      {1250, {"Łukasz", "Małgorzata"}, {"Zioło lecznicze", "Miedziany miecz"}, {"Leczenie"},
       {"Walka", "Ucieczka", "Przedmioty", "Ekwipunek", "Zapisz", "Wyjście"}, {"Wioska", "Jaskinia"}},
      {1252, {"Zoë", "José"}, {"Potion de soin", "Épée de cuivre"}, {"Guérison"},
       {"Combattre", "Fuir", "Objets", "Équipement", "Sauvegarder", "Größe"}, {"Village de départ", "Grotte"}},
      {1254, {"Ayşe", "Mehmet"}, {"Şifalı ot", "Bakır kılıç"}, {"İyileştirme"},
       {"Savaş", "Kaç", "Eşyalar", "Teçhizat", "Kaydet", "Çıkış"}, {"Başlangıç köyü", "Mağara"}},
      {1257, {"Šarūnas", "Rūta"}, {"Gydomoji žolė", "Varinis kardas"}, {"Gydymas"},
       {"Kovoti", "Bėgti", "Daiktai", "Įranga", "Išsaugoti", "Išeiti"}, {"Kaimas", "Urvas"}},
      {1258, {"Nguyễn", "Trần"}, {"Thảo dược", "Kiếm đồng"}, {"Hồi phục"},
       {"Chiến đấu", "Bỏ chạy", "Vật phẩm", "Trang bị", "Lưu", "Thoát"}, {"Làng khởi đầu", "Hang động"}},
      {1255, {"אלכסנדר", "מרים"}, {"עשב מרפא", "חרב נחושת"}, {"ריפוי"},
       {"הילחם", "ברח", "חפצים", "ציוד", "שמור", "יציאה"}, {"כפר", "מערה"}},
      {1256, {"أحمد", "فاطمة"}, {"عشبة شافية", "سيف نحاسي"}, {"علاج"},
       {"قتال", "هروب", "أغراض", "عتاد", "حفظ", "خروج"}, {"قرية", "كهف"}},
      {874, {"สมชาย", "สมหญิง"}, {"สมุนไพร", "ดาบทองแดง"}, {"รักษา"},
       {"ต่อสู้", "หนี", "ไอเทม", "อุปกรณ์", "บันทึก", "ออก"}, {"หมู่บ้าน", "ถ้ำ"}},
      // Languages of the Latin pages whose letters the neighbouring pages read too.
      {1250, {"Gergő", "Tünde"}, {"Gyógyfű", "Rézkard"}, {"Gyógyítás"},
       {"Harc", "Menekülés", "Tárgyak", "Felszerelés", "Mentés", "Kilépés"}, {"Kezdő falu", "Barlang"}},
      {1250, {"Jiří", "Božena"}, {"Léčivá bylina", "Měděný meč"}, {"Léčení"},
       {"Bojovat", "Utéct", "Předměty", "Vybavení", "Uložit", "Konec"}, {"Počáteční vesnice", "Jeskyně"}},
      {1252, {"Jürgen", "Käthe"}, {"Heiltrank", "Kupferschwert"}, {"Heilung"},
       {"Kämpfen", "Fliehen", "Gegenstände", "Ausrüstung", "Speichern", "Beenden"}, {"Anfangsdorf", "Höhle"}},
      {1252, {"João", "Conceição"}, {"Poção de cura", "Espada de cobre"}, {"Cura"},
       {"Lutar", "Fugir", "Itens", "Equipamento", "Salvar", "Sair"}, {"Aldeia inicial", "Caverna"}},
  };
  return samples;
}

// `utf8` in the bytes of code page `page` (glibc's converter; Vietnamese letters with a tone
// become a base letter and a combining mark, as Windows writes them).
inline std::string EncodeIn(int page, const std::string& utf8) {
  iconv_t cd = iconv_open(("CP" + std::to_string(page)).c_str(), "UTF-8");
  if (cd == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error("no converter for " + std::to_string(page));
  std::string out(utf8.size() * 4 + 16, '\0');
  char* in = const_cast<char*>(utf8.data());
  char* o = out.data();
  size_t inLeft = utf8.size(), outLeft = out.size();
  const size_t r = iconv(cd, &in, &inLeft, &o, &outLeft);
  iconv(cd, nullptr, nullptr, &o, &outLeft);
  iconv_close(cd);
  if (r == static_cast<size_t>(-1)) throw std::runtime_error("cannot write \"" + utf8 + "\" in " + std::to_string(page));
  out.resize(out.size() - outLeft);
  return out;
}

// Every text of the sample, in its page's bytes.
inline std::vector<std::string> EncodedTexts(const LanguageSample& s) {
  std::vector<std::string> texts;
  for (const auto* list : {&s.actors, &s.items, &s.skills, &s.vocabulary, &s.maps})
    for (const std::string& t : *list) texts.push_back(EncodeIn(s.page, t));
  return texts;
}

}  // namespace kestel::testing
