#include "DemoScript.h"

#include <functional>

#include "DemoText.h"
#include "common/Error.h"

namespace kestel::demo {

void Symbols::Define(const std::string& name, int id, const std::string& where) {
  if (IsInt(name)) throw Error(where + ": a name cannot be a number ('" + name + "')");
  if (!ids_.emplace(name, id).second) throw Error(where + ": name '" + name + "' is already defined");
}

int Symbols::Resolve(const std::string& token, const std::string& where) const {
  if (IsInt(token)) return ToInt(token, where);
  auto it = ids_.find(token);
  if (it == ids_.end()) throw Error(where + ": unknown name '" + token + "'");
  return it->second;
}

namespace {

// Structure openers and the codes of their markers and closing line.
struct Structure {
  const char* opener;
  int closeCode;
};
const Structure kStructures[] = {
    {"choices", 20141}, {"if", 22011}, {"battle", 20713}, {"inn", 20732}, {"loop", 22210},
};

// Simple commands: a fixed code, integer arguments resolved as names or numbers, padded to
// `params` with the defaults; an optional quoted text.
struct Simple {
  const char* name;
  int code;
  std::vector<int32_t> defaults;  // parameter count and defaults
};
const Simple kSimple[] = {
    {"transfer", 10810, {0, 0, 0}},            // map x y
    {"wait", 11410, {1}},                       // tenths of a second
    {"fadeout", 11520, {1000}},                 // milliseconds
    {"erase-event", 12320, {}},
    {"stop", 12310, {}},
    {"save", 11910, {}},
    {"menu", 11950, {}},
    {"gameover", 12420, {}},
    {"title", 12510, {}},
    {"wait-moves", 11340, {}},
    {"halt-moves", 11350, {}},
    {"erase-screen", 11010, {-1}},
    {"show-screen", 11020, {-1}},
    {"tint", 11030, {100, 100, 100, 100, 10, 0}},   // r g b saturation tenths wait
    {"flash", 11040, {31, 31, 31, 31, 5, 0}},       // r g b strength tenths wait
    {"shake", 11050, {5, 5, 10, 0}},                // strength speed tenths wait
    {"weather", 11070, {0, 1}},
    {"anim", 11210, {1, 10005, 0, 0}},              // animation target wait whole-screen
    {"label", 12110, {1}},
    {"jump", 12120, {1}},
    {"break", 12220, {}},
    {"message-options", 10120, {0, 2, 1, 0}},       // transparent position avoid events-move
    {"save-access", 11930, {1}},
    {"menu-access", 11960, {1}},
    {"teleport-access", 11820, {1}},
    {"escape-access", 11840, {1}},
    {"encounter-rate", 11740, {25}},
    {"player-visible", 11310, {1}},
    {"set-event", 10860, {10005, 0, 0, 0}},         // event const x y
    {"memorize", 10820, {1, 2, 3}},
    {"recall", 10830, {1, 2, 3}},
};

class Compiler {
public:
  explicit Compiler(const Symbols& s) : sym_(s) {}

  std::vector<TLcfEventScriptLine> Run(const std::vector<SourceLine>& src) {
    for (const SourceLine& l : src) Line(l);
    if (!stack_.empty()) throw Error(lastWhere_ + ": '" + std::string(stack_.back()->opener) + "' without 'end'");
    out_.push_back({0, 0, "", {}});
    return out_;
  }

private:
  const Symbols& sym_;
  std::vector<TLcfEventScriptLine> out_;
  std::vector<const Structure*> stack_;
  std::string lastWhere_;

  int Depth() const { return int(stack_.size()); }
  void Emit(int code, std::vector<int32_t> params, const std::string& text = "", int indentDelta = 0) {
    out_.push_back({code, Depth() + indentDelta, text, std::move(params)});
  }
  int R(const std::string& t, const std::string& where) const { return sym_.Resolve(t, where); }
  void Expect(bool ok, const std::string& where, const std::string& usage) const {
    if (!ok) throw Error(where + ": usage: " + usage);
  }
  void Marker(const char* opener, int code, std::vector<int32_t> params, const std::string& text,
              const std::string& where, const std::string& name) {
    if (stack_.empty() || std::string(stack_.back()->opener) != opener)
      throw Error(where + ": '" + name + "' outside '" + opener + "'");
    Emit(code, std::move(params), text, -1);
  }

  void Line(const SourceLine& l) {
    const std::string& where = l.where;
    lastWhere_ = where;
    auto t = Tokenize(l.text, where);
    if (t.empty()) return;
    const std::string cmd = t[0].text;
    std::vector<std::string> args;
    std::vector<std::string> texts;
    for (size_t i = 1; i < t.size(); ++i) (t[i].quoted ? texts : args).push_back(t[i].quoted ? ToCp1252(t[i].text, where) : t[i].text);
    auto text0 = texts.empty() ? std::string() : texts[0];

    if (cmd == "say") {
      Expect(!texts.empty() && texts.size() <= 4 && args.empty(), where, "say \"line\" [\"line\" ...] (at most 4)");
      Emit(10110, {}, texts[0]);
      for (size_t i = 1; i < texts.size(); ++i) Emit(20110, {}, texts[i]);
      return;
    }
    if (cmd == "face") {
      if (texts.empty() && args.empty()) return Emit(10130, {0, 0, 0}, "");
      Expect(texts.size() == 1 && !args.empty(), where, "face \"FaceSet\" INDEX [right] [flip]");
      int right = 0, flip = 0;
      for (size_t i = 1; i < args.size(); ++i) {
        if (args[i] == "right") right = 1;
        else if (args[i] == "flip") flip = 1;
        else Expect(false, where, "face \"FaceSet\" INDEX [right] [flip]");
      }
      return Emit(10130, {R(args[0], where), right, flip}, texts[0]);
    }
    if (cmd == "choices") {
      int cancel = 0;
      for (const auto& a : args) {
        Expect(a.rfind("cancel=", 0) == 0, where, "choices [cancel=N]");
        cancel = ToInt(a.substr(7), where);
      }
      Emit(10140, {cancel}, "");
      stack_.push_back(&kStructures[0]);
      choiceCount_.push_back(0);
      return;
    }
    if (cmd == "when") {
      Expect(texts.size() == 1 || (args.size() == 1 && args[0] == "cancel"), where, "when \"choice\" | when cancel");
      if (stack_.empty() || std::string(stack_.back()->opener) != "choices")
        throw Error(where + ": 'when' outside 'choices'");
      const int index = texts.empty() ? 4 : choiceCount_.back()++;
      // The choices line lists every choice, separated by '/', as the editor shows it.
      if (!texts.empty()) {
        for (auto it = out_.rbegin(); it != out_.rend(); ++it)
          if (it->Code == 10140 && it->Indent == Depth() - 1) {
            it->Text += (it->Text.empty() ? "" : "/") + texts[0];
            break;
          }
      }
      return Marker("choices", 20140, {index}, text0, where, cmd);
    }
    if (cmd == "if") return If(args, texts, where);
    if (cmd == "else") return Marker("if", 22010, {}, "", where, cmd);
    if (cmd == "battle") {
      Expect(!args.empty(), where, "battle TROOP [escape] [lose] [first] [backdrop \"Name\"]");
      int escape = 0, lose = 0, first = 0;
      for (size_t i = 1; i < args.size(); ++i) {
        if (args[i] == "escape") escape = 2;
        else if (args[i] == "escape-ends") escape = 1;
        else if (args[i] == "lose") lose = 1;
        else if (args[i] == "first") first = 1;
        else Expect(false, where, "battle TROOP [escape|escape-ends] [lose] [first]");
      }
      Emit(10710, {0, R(args[0], where), texts.empty() ? 0 : 1, escape, lose, first}, text0);
      stack_.push_back(&kStructures[2]);
      return;
    }
    if (cmd == "win") return Marker("battle", 20710, {}, "", where, cmd);
    if (cmd == "escaped") return Marker("battle", 20711, {}, "", where, cmd);
    if (cmd == "lost") return Marker("battle", 20712, {}, "", where, cmd);
    if (cmd == "inn") {
      Expect(args.size() == 2, where, "inn SET PRICE");
      Emit(10730, {R(args[0], where), R(args[1], where)}, "");
      stack_.push_back(&kStructures[3]);
      return;
    }
    if (cmd == "stay") return Marker("inn", 20730, {}, "", where, cmd);
    if (cmd == "no-stay") return Marker("inn", 20731, {}, "", where, cmd);
    if (cmd == "loop") {
      Emit(12210, {});
      stack_.push_back(&kStructures[4]);
      return;
    }
    if (cmd == "end") {
      if (stack_.empty()) throw Error(where + ": 'end' without an open block");
      const Structure* s = stack_.back();
      if (std::string(s->opener) == "choices") choiceCount_.pop_back();
      Emit(s->closeCode, {}, "", -1);
      stack_.pop_back();
      return;
    }
    if (cmd == "shop") {
      Expect(args.size() >= 3, where, "shop TYPE STYLE ITEM...");
      std::vector<int32_t> p = {R(args[0], where), R(args[1], where), 0, 0};
      for (size_t i = 2; i < args.size(); ++i) p.push_back(R(args[i], where));
      return Emit(10720, p);
    }
    if (cmd == "switch") {
      Expect(args.size() == 2, where, "switch NAME on|off|toggle");
      const int op = args[1] == "on" ? 0 : args[1] == "off" ? 1 : args[1] == "toggle" ? 2 : -1;
      Expect(op >= 0, where, "switch NAME on|off|toggle");
      return Emit(10210, {0, R(args[0], where), 0, op});
    }
    if (cmd == "var") {
      Expect(args.size() >= 3, where, "var NAME =|+=|-=|*=|/=|%= VALUE | var NAME = random LOW HIGH");
      static const char* ops[] = {"=", "+=", "-=", "*=", "/=", "%="};
      int op = -1;
      for (int i = 0; i < 6; ++i)
        if (args[1] == ops[i]) op = i;
      Expect(op >= 0, where, "var NAME =|+=|-=|*=|/=|%= VALUE");
      if (args[2] == "random") {
        Expect(args.size() == 5, where, "var NAME = random LOW HIGH");
        return Emit(10220, {0, R(args[0], where), 0, op, 3, R(args[3], where), R(args[4], where)});
      }
      if (args[2] == "steps" || args[2] == "gold") {
        return Emit(10220, {0, R(args[0], where), 0, op, 7, args[2] == "gold" ? 0 : 4, 0});
      }
      return Emit(10220, {0, R(args[0], where), 0, op, 0, R(args[2], where), 0});
    }
    if (cmd == "gold") {
      Expect(args.size() == 2 && (args[0] == "+" || args[0] == "-"), where, "gold +|- AMOUNT");
      return Emit(10310, {args[0] == "+" ? 0 : 1, 0, R(args[1], where)});
    }
    if (cmd == "item") {
      Expect(args.size() == 3 && (args[1] == "+" || args[1] == "-"), where, "item NAME +|- COUNT");
      return Emit(10320, {args[1] == "+" ? 0 : 1, 0, R(args[0], where), 0, R(args[2], where)});
    }
    if (cmd == "join" || cmd == "part") {
      Expect(args.size() == 1, where, cmd + " ACTOR");
      return Emit(10330, {cmd == "join" ? 0 : 1, 0, R(args[0], where)});
    }
    if (cmd == "recover") {
      if (args.empty()) return Emit(10490, {0, 0});
      return Emit(10490, {1, R(args[0], where)});
    }
    if (cmd == "exp" || cmd == "level") {
      Expect(args.size() == 2, where, cmd + " ACTOR|party AMOUNT");
      const bool all = args[0] == "party";
      return Emit(cmd == "exp" ? 10410 : 10420, {all ? 0 : 1, all ? 0 : R(args[0], where), 0, 0, R(args[1], where), 1});
    }
    if (cmd == "sound" || cmd == "music") {
      Expect(texts.size() == 1, where, cmd + " \"Name\" [volume] [tempo] [balance]");
      std::vector<int32_t> p = cmd == "sound" ? std::vector<int32_t>{100, 100, 50} : std::vector<int32_t>{0, 100, 100, 50};
      const size_t first = cmd == "music" ? 1 : 0;  // music starts with the fade-in
      Expect(args.size() <= 3, where, cmd + " \"Name\" [volume] [tempo] [balance]");
      for (size_t i = 0; i < args.size(); ++i) p[first + i] = R(args[i], where);
      return Emit(cmd == "sound" ? 11550 : 11510, p, texts[0]);
    }
    if (cmd == "call") {
      Expect(args.size() == 1, where, "call COMMON_EVENT");
      return Emit(12330, {0, R(args[0], where), 0});
    }
    if (cmd == "route") {
      Expect(args.size() >= 1 && texts.size() == 1, where, "route player|this|EVENT \"moves\" [repeat] [skip] [freq=N]");
      int target = args[0] == "player" ? 10001 : args[0] == "this" ? 10005 : R(args[0], where);
      int repeat = 0, skip = 0, freq = 8;
      for (size_t i = 1; i < args.size(); ++i) {
        if (args[i] == "repeat") repeat = 1;
        else if (args[i] == "skip") skip = 1;
        else if (args[i].rfind("freq=", 0) == 0) freq = ToInt(args[i].substr(5), where);
        else Expect(false, where, "route TARGET \"moves\" [repeat] [skip] [freq=N]");
      }
      TLcfMoveRoute route;
      route.Commands = CompileRoute(texts[0], sym_, where);
      TByteWriter w;
      EncodeMoveRoute(route.Commands, w);
      std::vector<int32_t> p = {target, freq, repeat, skip};
      for (uint8_t b : w.Bytes()) p.push_back(b);
      return Emit(11330, p);
    }
    if (cmd == "comment") {
      Expect(texts.size() >= 1, where, "comment \"text\" ...");
      Emit(12410, {}, texts[0]);
      for (size_t i = 1; i < texts.size(); ++i) Emit(22410, {}, texts[i]);
      return;
    }
    if (cmd[0] == '@') {
      std::vector<int32_t> p;
      for (const auto& a : args) p.push_back(R(a, where));
      return Emit(ToInt(cmd.substr(1), where), p, text0);
    }
    for (const Simple& s : kSimple)
      if (cmd == s.name) {
        Expect(args.size() <= s.defaults.size(), where, cmd + " takes at most " + std::to_string(s.defaults.size()) + " values");
        std::vector<int32_t> p = s.defaults;
        for (size_t i = 0; i < args.size(); ++i) p[i] = args[i] == "this" ? 10005 : args[i] == "player" ? 10001 : R(args[i], where);
        return Emit(s.code, p, text0);
      }
    throw Error(where + ": unknown command '" + cmd + "'");
  }

  void If(const std::vector<std::string>& a, const std::vector<std::string>& texts, const std::string& where) {
    static const char* ops[] = {"==", ">=", "<=", ">", "<", "!="};
    std::vector<int32_t> p;
    const std::string usage =
        "if switch NAME on|off | if var NAME OP VALUE | if gold >=|<= N | if item NAME [not] | "
        "if actor NAME in-party | if facing EVENT up|right|down|left | if action-key";
    Expect(!a.empty(), where, usage);
    if (a[0] == "switch" && a.size() == 3) {
      p = {0, R(a[1], where), a[2] == "off" ? 1 : 0};
    } else if (a[0] == "var" && a.size() == 4) {
      int op = -1;
      for (int i = 0; i < 6; ++i)
        if (a[2] == ops[i]) op = i;
      Expect(op >= 0, where, usage);
      p = {1, R(a[1], where), 0, R(a[3], where), op};
    } else if (a[0] == "gold" && a.size() == 3) {
      p = {3, R(a[2], where), a[1] == "<=" ? 1 : 0};
    } else if (a[0] == "item" && (a.size() == 2 || a.size() == 3)) {
      p = {4, R(a[1], where), a.size() == 3 ? 1 : 0};
    } else if (a[0] == "actor" && a.size() == 3 && a[2] == "in-party") {
      p = {5, R(a[1], where), 0, 0};
    } else if (a[0] == "action-key" && a.size() == 1) {
      p = {8};
    } else {
      Expect(false, where, usage);
    }
    (void)texts;
    Emit(12010, p);
    stack_.push_back(&kStructures[1]);
  }

  std::vector<int> choiceCount_;
};

struct RouteName {
  const char* name;
  int code;
};
const RouteName kRoute[] = {
    {"up", 0}, {"right", 1}, {"down", 2}, {"left", 3}, {"up-right", 4}, {"down-right", 5},
    {"down-left", 6}, {"up-left", 7}, {"random", 8}, {"toward", 9}, {"away", 10}, {"forward", 11},
    {"face-up", 12}, {"face-right", 13}, {"face-down", 14}, {"face-left", 15}, {"turn-right", 16},
    {"turn-left", 17}, {"turn-around", 18}, {"turn-random", 19}, {"face-random", 20},
    {"face-player", 21}, {"face-away", 22}, {"wait", 23}, {"jump", 24}, {"land", 25},
    {"lock-facing", 26}, {"unlock-facing", 27}, {"faster", 28}, {"slower", 29}, {"more-often", 30},
    {"less-often", 31}, {"through-on", 36}, {"through-off", 37}, {"pause-anim", 38},
    {"resume-anim", 39}, {"fade", 40}, {"unfade", 41},
};

}  // namespace

std::vector<TLcfEventScriptLine> CompileScript(const std::vector<SourceLine>& lines, const Symbols& symbols) {
  Compiler c(symbols);
  return c.Run(lines);
}

std::vector<TLcfMoveRouteItem> CompileRoute(const std::string& text, const Symbols& symbols, const std::string& where) {
  std::vector<TLcfMoveRouteItem> out;
  for (const Token& tok : Tokenize(text, where)) {
    std::string word = tok.text;
    int times = 1;
    if (auto star = word.find('*'); star != std::string::npos) {
      times = ToInt(word.substr(star + 1), where);
      word = word.substr(0, star);
    }
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t i = 0; i <= word.size(); ++i)
      if (i == word.size() || word[i] == ':') parts.push_back(word.substr(start, i - start)), start = i + 1;
    TLcfMoveRouteItem item;
    if (parts[0] == "switch-on" || parts[0] == "switch-off") {
      if (parts.size() != 2) throw Error(where + ": " + parts[0] + ":NAME");
      item.Code = parts[0] == "switch-on" ? 32 : 33;
      item.SwitchID = symbols.Resolve(parts[1], where);
    } else if (parts[0] == "graphic") {
      if (parts.size() != 3) throw Error(where + ": graphic:CHARSET:INDEX");
      item.Code = 34, item.Name = parts[1], item.Index = ToInt(parts[2], where);
    } else if (parts[0] == "sound") {
      if (parts.size() != 2) throw Error(where + ": sound:NAME");
      item.Code = 35, item.Name = parts[1], item.Volume = 100, item.Tempo = 100, item.Balance = 50;
    } else {
      item.Code = -1;
      for (const RouteName& r : kRoute)
        if (parts[0] == r.name && parts.size() == 1) item.Code = r.code;
      if (item.Code < 0) throw Error(where + ": unknown move '" + tok.text + "'");
    }
    for (int i = 0; i < times; ++i) out.push_back(item);
  }
  return out;
}

}  // namespace kestel::demo
