/*
 * Compiles the demo's line-based event script into event command lines and move-route text into
 * move-route items. Symbols maps names to ids, and numeric arguments go through Resolve, so a
 * token may be either a literal number or a defined name. Compiler reads each source line once and
 * emits lines whose indent is the current block depth: openers push a Structure, case markers such
 * as "when", "else" and "win" must match the innermost open block, and "end" pops it, emitting the
 * closing code one level shallower. CompileRoute expands words with an optional "*N" repeat and
 * ":"-separated parameters; the "route" command encodes that result into bytes appended to its
 * SetMoveRoute parameters.
 */
#include "DemoScript.h"

#include <cctype>
#include <functional>

#include "DemoText.h"
#include "common/Error.h"
#include "interpreter/EventCode.h"
#include "world/MoveCode.h"

namespace kestel::demo {

// Numeric names are refused because Resolve tries a number first, so such a name could never be
// looked up; emplace reports a duplicate without overwriting the first id.
void Symbols::Define(const std::string& name, int id, const std::string& where) {
  if (IsInt(name)) throw Error(where + ": a name cannot be a number ('" + name + "')");
  if (!ids_.emplace(name, id).second) throw Error(where + ": name '" + name + "' is already defined");
}

// A literal integer wins over any name; otherwise an unknown name raises an Error naming where.
int Symbols::Resolve(const std::string& token, const std::string& where) const {
  if (IsInt(token)) return ToInt(token, where);
  auto it = ids_.find(token);
  if (it == ids_.end()) throw Error(where + ": unknown name '" + token + "'");
  return it->second;
}

namespace {

using enum EventCode;

// Character codes of the move-route and event commands.
constexpr int32_t kPlayerCharacter = 10001;
// Substituted for the word "this" in "route" and simple commands, and used as the default target
// of "anim" and "set-event".
constexpr int32_t kThisEvent = 10005;

// Structure openers and the code of their closing line.
struct Structure {
  const char* opener;
  EventCode closeCode;
};
// The compiler pushes these by position ([0] choices, [1] if, [2] battle, [3] inn, [4] loop), so
// reordering the table pairs openers with the wrong closing code.
const Structure kStructures[] = {
    {"choices", ChoicesEnd}, {"if", BranchEnd}, {"battle", BattleCasesEnd},
    {"inn", InnCasesEnd}, {"loop", LoopEnd},
};

// Simple commands: a fixed code, integer arguments resolved as names or numbers, padded to
// `params` with the defaults; an optional quoted text.
struct Simple {
  const char* name;
  EventCode code;
  // Its size is the largest number of arguments accepted, and trailing arguments left out take
  // these values.
  std::vector<int32_t> defaults;  // parameter count and defaults
};
// Searched only after every named command in Line, so an entry whose name matches an earlier
// branch is never reached.
const Simple kSimple[] = {
    {"transfer", TransferPlayer, {0, 0, 0}},              // map x y
    {"wait", Wait, {1}},                                  // tenths of a second
    {"fadeout", FadeOutMusic, {1000}},                    // milliseconds
    {"erase-event", EraseEvent, {}},
    {"stop", EndEventProcessing, {}},
    {"save", SaveMenu, {}},
    {"menu", MainMenu, {}},
    {"gameover", GameOver, {}},
    {"title", ReturnToTitle, {}},
    {"wait-moves", WaitForAllMovement, {}},
    {"halt-moves", HaltAllMovement, {}},
    {"erase-screen", EraseScreen, {-1}},
    {"show-screen", ShowScreen, {-1}},
    {"tint", TintScreen, {100, 100, 100, 100, 10, 0}},    // r g b saturation tenths wait
    {"flash", FlashScreen, {31, 31, 31, 31, 5, 0}},       // r g b strength tenths wait
    {"shake", ShakeScreen, {5, 5, 10, 0}},                // strength speed tenths wait
    {"weather", Weather, {0, 1}},
    {"anim", ShowBattleAnimation, {1, kThisEvent, 0, 0}},  // animation target wait whole-screen
    {"label", Label, {1}},
    {"jump", JumpToLabel, {1}},
    {"break", BreakLoop, {}},
    {"message-options", MessageOptions, {0, 2, 1, 0}},    // transparent position avoid events-move
    {"save-access", SaveAccess, {1}},
    {"menu-access", MenuAccess, {1}},
    {"teleport-access", TeleportAccess, {1}},
    {"escape-access", EscapeAccess, {1}},
    {"encounter-rate", ChangeEncounterRate, {25}},
    {"player-visible", PlayerVisibility, {1}},
    {"set-event", SetEventLocation, {kThisEvent, 0, 0, 0}},  // event const x y
    {"memorize", MemorizeLocation, {1, 2, 3}},
    {"number", NumberInput, {1, 1}},                      // digits variable
    {"recall", RecallLocation, {1, 2, 3}},
};

class Compiler {
public:
  explicit Compiler(const Symbols& s) : sym_(s) {}

  // Lines are compiled in order; a block still open at the end raises an Error naming the last
  // line seen.
  std::vector<TLcfEventScriptLine> Run(const std::vector<SourceLine>& src) {
    for (const SourceLine& l : src) Line(l);
    if (!stack_.empty()) throw Error(lastWhere_ + ": '" + std::string(stack_.back()->opener) + "' without 'end'");
    // A closing line with code 0 and indent 0 terminates the emitted list.
    out_.push_back({0, 0, "", {}});
    return out_;
  }

private:
  const Symbols& sym_;
  std::vector<TLcfEventScriptLine> out_;
  std::vector<const Structure*> stack_;
  std::string lastWhere_;

  // Whether a face shows beside the messages that follow (the script's last face command).
  bool faceShown_ = false;

  // Columns a message line takes once typed: codes take none, "\N[n]" a name of up to 8,
  // "\V[n]" up to 7 digits.
  static int Columns(const std::string& text) {
    // For example "Hi \N[1]!" counts H, i and the space as 3, \N as 8, skips up to ']' and counts
    // '!' for 12; "\\" counts 1, a trailing backslash counts 1 and any other escape letter counts
    // none.
    int n = 0;
    for (size_t i = 0; i < text.size(); ++i) {
      if (text[i] != '\\' || i + 1 == text.size()) {
        ++n;
        continue;
      }
      const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(text[++i])));
      if (c == '\\') ++n;
      if (c == 'N' || c == 'V') n += c == 'N' ? 8 : 7;
      if ((c == 'N' || c == 'V' || c == 'C' || c == 'S') && i + 1 < text.size() && text[i + 1] == '[')
        i = text.find(']', i) == std::string::npos ? text.size() : text.find(']', i);
    }
    return n;
  }
  // Text past the window's edge is not drawn: 50 columns fit, 38 beside a face.
  void CheckWidth(const std::string& text, const std::string& where, int indent = 0) const {
    // faceShown_ follows the last face command in file order, not any branch the script takes when
    // it runs.
    const int limit = faceShown_ ? 38 : 50;
    const int n = Columns(text) + indent;
    if (n > limit)
      throw Error(where + ": message line is " + std::to_string(n) + " columns wide; " +
                  std::to_string(limit) + " fit" + (faceShown_ ? " beside a face" : "") + ": \"" + text + "\"");
  }

  int Depth() const { return int(stack_.size()); }
  // Indent is the block depth plus indentDelta; markers and closing lines pass -1 so they sit
  // level with their opener.
  void Emit(int32_t code, std::vector<int32_t> params, const std::string& text = "", int indentDelta = 0) {
    out_.push_back({code, Depth() + indentDelta, text, std::move(params)});
  }
  void Emit(EventCode code, std::vector<int32_t> params, const std::string& text = "", int indentDelta = 0) {
    Emit(CodeNumber(code), std::move(params), text, indentDelta);
  }
  int R(const std::string& t, const std::string& where) const { return sym_.Resolve(t, where); }
  void Expect(bool ok, const std::string& where, const std::string& usage) const {
    if (!ok) throw Error(where + ": usage: " + usage);
  }
  // Checks only the innermost block, so a "when" inside an "if" inside "choices" is rejected.
  void Marker(const char* opener, EventCode code, std::vector<int32_t> params, const std::string& text,
              const std::string& where, const std::string& name) {
    if (stack_.empty() || std::string(stack_.back()->opener) != opener)
      throw Error(where + ": '" + name + "' outside '" + opener + "'");
    Emit(code, std::move(params), text, -1);
  }

  void Line(const SourceLine& l) {
    const std::string& where = l.where;
    lastWhere_ = where;
    // Quoted tokens are converted to CP1252 and collected in texts and bare tokens in args, so the
    // relative order of texts and args is not kept.
    auto t = Tokenize(l.text, where);
    if (t.empty()) return;
    const std::string cmd = t[0].text;
    std::vector<std::string> args;
    std::vector<std::string> texts;
    for (size_t i = 1; i < t.size(); ++i) (t[i].quoted ? texts : args).push_back(t[i].quoted ? ToCp1252(t[i].text, where) : t[i].text);
    auto text0 = texts.empty() ? std::string() : texts[0];

    if (cmd == "say") {
      // One to four quoted lines: the first becomes ShowMessage and each further one a
      // MessageLine, all checked for width first.
      Expect(!texts.empty() && texts.size() <= 4 && args.empty(), where, "say \"line\" [\"line\" ...] (at most 4)");
      for (const std::string& t : texts) CheckWidth(t, where);
      Emit(ShowMessage, {}, texts[0]);
      for (size_t i = 1; i < texts.size(); ++i) Emit(MessageLine, {}, texts[i]);
      return;
    }
    if (cmd == "face") {
      // A face without text clears faceShown_, and with no arguments at all emits an empty face,
      // which widens later messages back to 50 columns.
      faceShown_ = !texts.empty();
      if (texts.empty() && args.empty()) return Emit(MessageFace, {0, 0, 0}, "");
      Expect(texts.size() == 1 && !args.empty(), where, "face \"FaceSet\" INDEX [right] [flip]");
      int right = 0, flip = 0;
      for (size_t i = 1; i < args.size(); ++i) {
        if (args[i] == "right") right = 1;
        else if (args[i] == "flip") flip = 1;
        else Expect(false, where, "face \"FaceSet\" INDEX [right] [flip]");
      }
      return Emit(MessageFace, {R(args[0], where), right, flip}, texts[0]);
    }
    if (cmd == "choices") {
      int cancel = 0;
      for (const auto& a : args) {
        // Every argument must start with "cancel="; if several are given, the last one wins.
        Expect(a.rfind("cancel=", 0) == 0, where, "choices [cancel=N]");
        cancel = ToInt(a.substr(7), where);
      }
      Emit(ShowChoices, {cancel}, "");
      stack_.push_back(&kStructures[0]);
      // choiceCount_ is a stack parallel to the "choices" entries of stack_, holding the number of
      // text choices seen in each open block.
      choiceCount_.push_back(0);
      return;
    }
    if (cmd == "when") {
      Expect(texts.size() == 1 || (args.size() == 1 && args[0] == "cancel"), where, "when \"choice\" | when cancel");
      if (stack_.empty() || std::string(stack_.back()->opener) != "choices")
        throw Error(where + ": 'when' outside 'choices'");
      if (!texts.empty()) CheckWidth(texts[0], where, 2);  // a choice is indented by two spaces
      // Text choices are numbered in order from 0 and the cancel case is 4; "when" "A", "when"
      // "B", "when cancel" give 0, 1 and 4.
      const int index = texts.empty() ? 4 : choiceCount_.back()++;
      // The choices line lists every choice, separated by '/', as the editor shows it.
      if (!texts.empty()) {
        // Walks back to the most recent ShowChoices one level above the current depth, which is
        // the opener of the innermost open choices block, since a second one at that indent could
        // only start after this block closed.
        for (auto it = out_.rbegin(); it != out_.rend(); ++it)
          if (it->Code == CodeNumber(ShowChoices) && it->Indent == Depth() - 1) {
            // Choice texts are appended with '/' between them, so the opener line lists "A/B"
            // after two choices.
            it->Text += (it->Text.empty() ? "" : "/") + texts[0];
            break;
          }
      }
      return Marker("choices", ChoiceCase, {index}, text0, where, cmd);
    }
    if (cmd == "if") return If(args, texts, where);
    if (cmd == "else") return Marker("if", ElseBranch, {}, "", where, cmd);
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
      // "escape" stores 2 and "escape-ends" 1 in the fourth parameter; a quoted text sets the
      // third parameter to 1 and becomes the line's text.
      Emit(Battle, {0, R(args[0], where), texts.empty() ? 0 : 1, escape, lose, first}, text0);
      stack_.push_back(&kStructures[2]);
      return;
    }
    if (cmd == "win") return Marker("battle", VictoryCase, {}, "", where, cmd);
    if (cmd == "escaped") return Marker("battle", EscapeCase, {}, "", where, cmd);
    if (cmd == "lost") return Marker("battle", DefeatCase, {}, "", where, cmd);
    if (cmd == "inn") {
      Expect(args.size() == 2, where, "inn SET PRICE");
      Emit(Inn, {R(args[0], where), R(args[1], where)}, "");
      stack_.push_back(&kStructures[3]);
      return;
    }
    if (cmd == "stay") return Marker("inn", StayCase, {}, "", where, cmd);
    if (cmd == "no-stay") return Marker("inn", NoStayCase, {}, "", where, cmd);
    if (cmd == "loop") {
      Emit(Loop, {});
      stack_.push_back(&kStructures[4]);
      return;
    }
    if (cmd == "end") {
      if (stack_.empty()) throw Error(where + ": 'end' without an open block");
      const Structure* s = stack_.back();
      // The choice counter is popped with its block so the two stacks stay aligned.
      if (std::string(s->opener) == "choices") choiceCount_.pop_back();
      // The closing code comes from the Structure, so one "end" serves every block kind.
      Emit(s->closeCode, {}, "", -1);
      stack_.pop_back();
      return;
    }
    if (cmd == "shop") {
      Expect(args.size() >= 3, where, "shop TYPE STYLE ITEM...");
      // Type and style are followed by two zeros, then one parameter per item.
      std::vector<int32_t> p = {R(args[0], where), R(args[1], where), 0, 0};
      for (size_t i = 2; i < args.size(); ++i) p.push_back(R(args[i], where));
      return Emit(Shop, p);
    }
    if (cmd == "switch") {
      Expect(args.size() == 2, where, "switch NAME on|off|toggle");
      // on, off and toggle map to 0, 1 and 2; any other word gives -1 and the usage Error.
      const int op = args[1] == "on" ? 0 : args[1] == "off" ? 1 : args[1] == "toggle" ? 2 : -1;
      Expect(op >= 0, where, "switch NAME on|off|toggle");
      return Emit(ControlSwitches, {0, R(args[0], where), 0, op});
    }
    if (cmd == "var") {
      Expect(args.size() >= 3, where, "var NAME =|+=|-=|*=|/=|%= VALUE | var NAME = random LOW HIGH");
      static const char* ops[] = {"=", "+=", "-=", "*=", "/=", "%="};
      int op = -1;
      for (int i = 0; i < 6; ++i)
        if (args[1] == ops[i]) op = i;
      Expect(op >= 0, where, "var NAME =|+=|-=|*=|/=|%= VALUE");
      // The operator index is its position in ops; a "random" operand is type 3 with low and high,
      // "steps" and "gold" are type 7 with 4 or 0, and anything else is type 0 with one resolved
      // value.
      if (args[2] == "random") {
        Expect(args.size() == 5, where, "var NAME = random LOW HIGH");
        return Emit(ControlVariables, {0, R(args[0], where), 0, op, 3, R(args[3], where), R(args[4], where)});
      }
      if (args[2] == "steps" || args[2] == "gold") {
        return Emit(ControlVariables, {0, R(args[0], where), 0, op, 7, args[2] == "gold" ? 0 : 4, 0});
      }
      return Emit(ControlVariables, {0, R(args[0], where), 0, op, 0, R(args[2], where), 0});
    }
    // "set" stores the seconds in the third parameter, "start" takes optional shown and battle
    // flags, and "stop" takes nothing.
    if (cmd == "timer") {
      const std::string usage = "timer set SECONDS | timer start [shown] [battle] | timer stop";
      Expect(!args.empty(), where, usage);
      if (args[0] == "set") {
        Expect(args.size() == 2, where, usage);
        return Emit(ControlTimer, {0, 0, R(args[1], where), 0, 0});
      }
      if (args[0] == "stop") {
        Expect(args.size() == 1, where, usage);
        return Emit(ControlTimer, {2, 0, 0, 0, 0});
      }
      Expect(args[0] == "start", where, usage);
      int shown = 0, battle = 0;
      for (size_t i = 1; i < args.size(); ++i) {
        if (args[i] == "shown") shown = 1;
        else if (args[i] == "battle") battle = 1;
        else Expect(false, where, usage);
      }
      return Emit(ControlTimer, {1, 0, 0, shown, battle});
    }
    if (cmd == "gold") {
      Expect(args.size() == 2 && (args[0] == "+" || args[0] == "-"), where, "gold +|- AMOUNT");
      // "+" stores 0 and "-" stores 1 as the first parameter.
      return Emit(ChangeGold, {args[0] == "+" ? 0 : 1, 0, R(args[1], where)});
    }
    if (cmd == "item") {
      Expect(args.size() == 3 && (args[1] == "+" || args[1] == "-"), where, "item NAME +|- COUNT");
      return Emit(ChangeItems, {args[1] == "+" ? 0 : 1, 0, R(args[0], where), 0, R(args[2], where)});
    }
    if (cmd == "join" || cmd == "part") {
      Expect(args.size() == 1, where, cmd + " ACTOR");
      return Emit(ChangePartyMembers, {cmd == "join" ? 0 : 1, 0, R(args[0], where)});
    }
    if (cmd == "recover") {
      if (args.empty()) return Emit(FullRecovery, {0, 0});
      return Emit(FullRecovery, {1, R(args[0], where)});
    }
    if (cmd == "exp" || cmd == "level") {
      Expect(args.size() == 2, where, cmd + " ACTOR|party AMOUNT");
      const bool all = args[0] == "party";
      // "party" stores 0 as the first parameter and 0 for the actor; a named actor stores 1 and
      // its id.
      return Emit(cmd == "exp" ? ChangeExperience : ChangeLevel, {all ? 0 : 1, all ? 0 : R(args[0], where), 0, 0, R(args[1], where), 1});
    }
    if (cmd == "sound" || cmd == "music") {
      Expect(texts.size() == 1, where, cmd + " \"Name\" [volume] [tempo] [balance]");
      // Music has one more leading value, the fade-in, so arguments are written from index 1;
      // "music" "Town" 80 gives {0, 80, 100, 50}.
      std::vector<int32_t> p = cmd == "sound" ? std::vector<int32_t>{100, 100, 50} : std::vector<int32_t>{0, 100, 100, 50};
      const size_t first = cmd == "music" ? 1 : 0;  // music starts with the fade-in
      Expect(args.size() <= 3, where, cmd + " \"Name\" [volume] [tempo] [balance]");
      for (size_t i = 0; i < args.size(); ++i) p[first + i] = R(args[i], where);
      return Emit(cmd == "sound" ? PlaySound : PlayMusic, p, texts[0]);
    }
    if (cmd == "call") {
      Expect(args.size() == 1, where, "call COMMON_EVENT");
      return Emit(CallEvent, {0, R(args[0], where), 0});
    }
    if (cmd == "route") {
      Expect(args.size() >= 1 && texts.size() == 1, where, "route player|this|EVENT \"moves\" [repeat] [skip] [freq=N]");
      // "player" and "this" are keywords here; any other target is resolved as a name or number.
      int target = args[0] == "player" ? kPlayerCharacter : args[0] == "this" ? kThisEvent : R(args[0], where);
      int repeat = 0, skip = 0, freq = 8;
      for (size_t i = 1; i < args.size(); ++i) {
        if (args[i] == "repeat") repeat = 1;
        else if (args[i] == "skip") skip = 1;
        else if (args[i].rfind("freq=", 0) == 0) freq = ToInt(args[i].substr(5), where);
        else Expect(false, where, "route TARGET \"moves\" [repeat] [skip] [freq=N]");
      }
      TLcfMoveRoute route;
      // The route text is compiled into items, then serialized; each encoded byte becomes one
      // parameter after target, frequency, repeat and skip.
      route.Commands = CompileRoute(texts[0], sym_, where);
      TByteWriter w;
      EncodeMoveRoute(route.Commands, w);
      std::vector<int32_t> p = {target, freq, repeat, skip};
      for (uint8_t b : w.Bytes()) p.push_back(b);
      return Emit(SetMoveRoute, p);
    }
    if (cmd == "comment") {
      Expect(texts.size() >= 1, where, "comment \"text\" ...");
      Emit(Comment, {}, texts[0]);
      for (size_t i = 1; i < texts.size(); ++i) Emit(CommentLine, {}, texts[i]);
      return;
    }
    // "@name" looks the command up by name first; if that fails, the rest must be an integer code,
    // or ToInt raises an Error.
    if (cmd[0] == '@') {
      // Any command by its name or its code number.
      const TEventCommandRow* row = FindEventCommand(std::string_view(cmd).substr(1));
      std::vector<int32_t> p;
      for (const auto& a : args) p.push_back(R(a, where));
      return Emit(row ? CodeNumber(row->Code) : ToInt(cmd.substr(1), where), p, text0);
    }
    for (const Simple& s : kSimple)
      if (cmd == s.name) {
        Expect(args.size() <= s.defaults.size(), where, cmd + " takes at most " + std::to_string(s.defaults.size()) + " values");
        std::vector<int32_t> p = s.defaults;
        // "this" and "player" are accepted in any argument position, not just target slots.
        for (size_t i = 0; i < args.size(); ++i) p[i] = args[i] == "this" ? kThisEvent : args[i] == "player" ? kPlayerCharacter : R(args[i], where);
        return Emit(s.code, p, text0);
      }
    // Reached only when no named branch and no simple command matched.
    throw Error(where + ": unknown command '" + cmd + "'");
  }

  // Builds one ConditionalBranch parameter list, whose first value picks the kind of condition,
  // and opens an "if" block.
  void If(const std::vector<std::string>& a, const std::vector<std::string>& texts, const std::string& where) {
    static const char* ops[] = {"==", ">=", "<=", ">", "<", "!="};
    std::vector<int32_t> p;
    const std::string usage =
        "if switch NAME on|off | if var NAME OP VALUE | if timer|gold >=|<= N | if item NAME [not] | "
        "if actor NAME in-party | if facing EVENT up|right|down|left | if action-key";
    Expect(!a.empty(), where, usage);
    // Any word other than "off" counts as on.
    if (a[0] == "switch" && a.size() == 3) {
      p = {0, R(a[1], where), a[2] == "off" ? 1 : 0};
    } else if (a[0] == "var" && a.size() == 4) {
      int op = -1;
      for (int i = 0; i < 6; ++i)
        if (a[2] == ops[i]) op = i;
      Expect(op >= 0, where, usage);
      // The comparison index is the operator's position in ops, stored last.
      p = {1, R(a[1], where), 0, R(a[3], where), op};
    } else if (a[0] == "timer" && a.size() == 3 && (a[1] == ">=" || a[1] == "<=")) {
      p = {2, R(a[2], where), a[1] == "<=" ? 1 : 0};
    } else if (a[0] == "gold" && a.size() == 3) {
      // Only "<=" stores 1; any other operator word stores 0.
      p = {3, R(a[2], where), a[1] == "<=" ? 1 : 0};
    } else if (a[0] == "item" && (a.size() == 2 || a.size() == 3)) {
      // A third word of any spelling sets the flag to 1.
      p = {4, R(a[1], where), a.size() == 3 ? 1 : 0};
    } else if (a[0] == "actor" && a.size() == 3 && a[2] == "in-party") {
      p = {5, R(a[1], where), 0, 0};
    } else if (a[0] == "action-key" && a.size() == 1) {
      p = {8};
    } else {
      Expect(false, where, usage);
    }
    (void)texts;
    Emit(ConditionalBranch, p);
    stack_.push_back(&kStructures[1]);
  }

  // One counter per open "choices" block, kept in step with stack_ by "choices" and "end".
  std::vector<int> choiceCount_;
};

// Route words for the move commands without parameters.
struct RouteName {
  const char* name;
  MoveCode code;
};
// These words take no ":" parameters; a word that carries any is not matched here.
const RouteName kRoute[] = {
    {"up", MoveCode::MoveUp},
    {"right", MoveCode::MoveRight},
    {"down", MoveCode::MoveDown},
    {"left", MoveCode::MoveLeft},
    {"up-right", MoveCode::MoveUpRight},
    {"down-right", MoveCode::MoveDownRight},
    {"down-left", MoveCode::MoveDownLeft},
    {"up-left", MoveCode::MoveUpLeft},
    {"random", MoveCode::MoveRandom},
    {"toward", MoveCode::MoveTowardPlayer},
    {"away", MoveCode::MoveAwayFromPlayer},
    {"forward", MoveCode::MoveForward},
    {"face-up", MoveCode::FaceUp},
    {"face-right", MoveCode::FaceRight},
    {"face-down", MoveCode::FaceDown},
    {"face-left", MoveCode::FaceLeft},
    {"turn-right", MoveCode::TurnRight},
    {"turn-left", MoveCode::TurnLeft},
    {"turn-around", MoveCode::TurnAround},
    {"turn-random", MoveCode::TurnRandom90},
    {"face-random", MoveCode::FaceRandom},
    {"face-player", MoveCode::FacePlayer},
    {"face-away", MoveCode::FaceAwayFromPlayer},
    {"wait", MoveCode::Wait},
    {"jump", MoveCode::BeginJump},
    {"land", MoveCode::EndJump},
    {"lock-facing", MoveCode::LockFacing},
    {"unlock-facing", MoveCode::UnlockFacing},
    {"faster", MoveCode::SpeedUp},
    {"slower", MoveCode::SpeedDown},
    {"more-often", MoveCode::FrequencyUp},
    {"less-often", MoveCode::FrequencyDown},
    {"through-on", MoveCode::ThroughOn},
    {"through-off", MoveCode::ThroughOff},
    {"pause-anim", MoveCode::PauseAnimation},
    {"resume-anim", MoveCode::ResumeAnimation},
    {"fade", MoveCode::TransparencyUp},
    {"unfade", MoveCode::TransparencyDown},
};

}  // namespace

// A fresh Compiler per script, so open blocks and face state never carry over from one script to
// the next.
std::vector<TLcfEventScriptLine> CompileScript(const std::vector<SourceLine>& lines, const Symbols& symbols) {
  Compiler c(symbols);
  return c.Run(lines);
}

// Each whitespace-separated word becomes one item, repeated by a "*N" suffix; e.g. "up*3" gives
// three MoveUp items, and "*0" gives none.
std::vector<TLcfMoveRouteItem> CompileRoute(const std::string& text, const Symbols& symbols, const std::string& where) {
  std::vector<TLcfMoveRouteItem> out;
  for (const Token& tok : Tokenize(text, where)) {
    std::string word = tok.text;
    int times = 1;
    // The repeat count is split off before the ':' split, so "graphic:Hero:2*2" yields two items
    // with parts graphic, Hero and 2.
    if (auto star = word.find('*'); star != std::string::npos) {
      times = ToInt(word.substr(star + 1), where);
      word = word.substr(0, star);
    }
    std::vector<std::string> parts;
    size_t start = 0;
    // The loop runs to i == size so the final part is pushed; a word without ':' yields one part.
    for (size_t i = 0; i <= word.size(); ++i)
      if (i == word.size() || word[i] == ':') parts.push_back(word.substr(start, i - start)), start = i + 1;
    TLcfMoveRouteItem item;
    if (parts[0] == "switch-on" || parts[0] == "switch-off") {
      if (parts.size() != 2) throw Error(where + ": " + parts[0] + ":NAME");
      item.Code = CodeNumber(parts[0] == "switch-on" ? MoveCode::SwitchOn : MoveCode::SwitchOff);
      item.SwitchID = symbols.Resolve(parts[1], where);
    } else if (parts[0] == "graphic") {
      if (parts.size() != 3) throw Error(where + ": graphic:CHARSET:INDEX");
      item.Code = CodeNumber(MoveCode::ChangeGraphic), item.Name = parts[1], item.Index = ToInt(parts[2], where);
    } else if (parts[0] == "sound") {
      if (parts.size() != 2) throw Error(where + ": sound:NAME");
      // A route sound uses volume 100, tempo 100 and balance 50, with no way to change them from
      // the text.
      item.Code = CodeNumber(MoveCode::PlaySound), item.Name = parts[1], item.Volume = 100, item.Tempo = 100, item.Balance = 50;
    } else {
      // -1 marks no match; it stays when the word is unknown or carried parameters.
      item.Code = -1;
      for (const RouteName& r : kRoute)
        if (parts[0] == r.name && parts.size() == 1) item.Code = CodeNumber(r.code);
      if (item.Code < 0) throw Error(where + ": unknown move '" + tok.text + "'");
    }
    // The same item is copied times times.
    for (int i = 0; i < times; ++i) out.push_back(item);
  }
  return out;
}

}  // namespace kestel::demo
