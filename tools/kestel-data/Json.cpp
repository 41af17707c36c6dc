#include "Json.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace kestel::json {

// A linear search that returns the first of duplicate keys; a non-object has no keys.
const TJson* TJson::Get(const std::string& key) const {
  if (!IsObject()) return nullptr;
  for (const auto& [k, v] : Object()) {
    if (k == key) return &v;
  }
  return nullptr;
}

void TJson::Set(const std::string& key, TJson value) {
  // A value that is not an object is replaced by an empty object, losing what it held.
  if (!IsObject()) v_ = TObject{};
  // Replaces the first entry with this key, otherwise appends, so key order is kept.
  for (auto& [k, v] : Object()) {
    if (k == key) {
      v = std::move(value);
      return;
    }
  }
  Object().emplace_back(key, std::move(value));
}

// E.g. U+00E9 becomes C3 A9, U+20AC becomes E2 82 AC.
void AppendUtf8(std::string& out, uint32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// Needs i < s.size(). A bad lead byte, a sequence cut off by the end or a bad continuation byte
// returns 0xFFFFFFFF and moves i on by one byte; a good sequence moves i past all its bytes.
uint32_t NextUtf8(const std::string& s, size_t& i) {
  const uint8_t c = static_cast<uint8_t>(s[i]);
  const int n = c < 0x80 ? 0 : (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : -1;
  if (n < 0 || i + n >= s.size()) {
    ++i;
    return n == 0 ? c : 0xFFFFFFFF;
  }
  uint32_t cp = n == 0 ? c : n == 1 ? (c & 0x1F) : n == 2 ? (c & 0x0F) : (c & 0x07);
  for (int k = 1; k <= n; ++k) {
    const uint8_t t = static_cast<uint8_t>(s[i + k]);
    if ((t & 0xC0) != 0x80) {
      ++i;
      return 0xFFFFFFFF;
    }
    cp = (cp << 6) | (t & 0x3F);
  }
  i += n + 1;
  return cp;
}

namespace {

class Parser {
public:
  // Keeps a reference to the text, which must outlive the parser.
  explicit Parser(const std::string& t) : t_(t) {}

  TJson Document() {
    TJson v = Value();
    Space();
    if (p_ < t_.size()) Fail("unexpected text after the value");
    return v;
  }

private:
  [[noreturn]] void Fail(const std::string& what) const {
    // Line and column are counted in bytes from the start up to the failing position, both from 1.
    int line = 1, col = 1;
    for (size_t i = 0; i < p_ && i < t_.size(); ++i) {
      if (t_[i] == '\n') {
        ++line;
        col = 1;
      } else {
        ++col;
      }
    }
    throw ParseError(line, col, what);
  }

  void Space() {
    while (p_ < t_.size() && (t_[p_] == ' ' || t_[p_] == '\t' || t_[p_] == '\n' || t_[p_] == '\r')) ++p_;
  }

  // Skips whitespace first, so callers never need to.
  bool Eat(char c) {
    Space();
    if (p_ < t_.size() && t_[p_] == c) {
      ++p_;
      return true;
    }
    return false;
  }

  void Expect(char c) {
    if (!Eat(c)) Fail(std::string("expected '") + c + "'");
  }

  TJson Value() {
    // The depth limit stops deeply nested input before it can exhaust the stack.
    if (++depth_ > 200) Fail("nested too deeply");
    Space();
    if (p_ >= t_.size()) Fail("unexpected end of text");
    TJson v;
    char c = t_[p_];
    if (c == '{') {
      ++p_;
      TObject o;
      if (!Eat('}')) {
        // Duplicate keys are all kept; a comma before '}' makes Value fail on the brace.
        do {
          Space();
          if (p_ >= t_.size() || t_[p_] != '"') Fail("expected a key in quotes");
          std::string k = String();
          Expect(':');
          o.emplace_back(std::move(k), Value());
        } while (Eat(','));
        Expect('}');
      }
      v = TJson(std::move(o));
    } else if (c == '[') {
      ++p_;
      TArray a;
      if (!Eat(']')) {
        do a.push_back(Value());
        while (Eat(','));
        Expect(']');
      }
      v = TJson(std::move(a));
    } else if (c == '"') {
      v = TJson(String());
    } else if (t_.compare(p_, 4, "true") == 0) {
      p_ += 4;
      v = TJson(true);
    } else if (t_.compare(p_, 5, "false") == 0) {
      p_ += 5;
      v = TJson(false);
    } else if (t_.compare(p_, 4, "null") == 0) {
      // Null leaves v as the default-constructed TJson.
      p_ += 4;
    } else if (c == '-' || (c >= '0' && c <= '9')) {
      v = Number();
    } else {
      Fail("unexpected character");
    }
    --depth_;
    return v;
  }

  // The scan takes any run of digits, signs, dots and exponents, and strtoll or strtod then
  // rejects a bad one, e.g. "1-2" stops at the second '-' and fails; an integer outside long long
  // sets errno and fails.
  TJson Number() {
    size_t start = p_;
    bool real = false;
    if (t_[p_] == '-') ++p_;
    while (p_ < t_.size()) {
      char c = t_[p_];
      if (c >= '0' && c <= '9') {
        ++p_;
      } else if (c == '.' || c == 'e' || c == 'E' || c == '+' || c == '-') {
        real = true;
        ++p_;
      } else {
        break;
      }
    }
    std::string s = t_.substr(start, p_ - start);
    char* end = nullptr;
    // Text with no '.', 'e', 'E' or extra sign stays an integer, e.g. "42" is Int and "42.0" is
    // Real.
    if (!real) {
      errno = 0;
      long long v = std::strtoll(s.c_str(), &end, 10);
      if (*end || errno) Fail("bad number");
      return TJson(static_cast<int64_t>(v));
    }
    double d = std::strtod(s.c_str(), &end);
    if (*end) Fail("bad number");
    return TJson(d);
  }

  uint32_t Hex4() {
    // All four characters must be present before any is read.
    if (p_ + 4 > t_.size()) Fail("short \\u escape");
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) {
      char c = t_[p_++];
      v <<= 4;
      if (c >= '0' && c <= '9') v |= c - '0';
      else if (c >= 'a' && c <= 'f') v |= c - 'a' + 10;
      else if (c >= 'A' && c <= 'F') v |= c - 'A' + 10;
      else Fail("bad \\u escape");
    }
    return v;
  }

  std::string String() {
    ++p_;  // opening quote
    std::string s;
    for (;;) {
      if (p_ >= t_.size()) Fail("unterminated string");
      char c = t_[p_++];
      if (c == '"') return s;
      if (static_cast<uint8_t>(c) < 0x20) Fail("control character in a string");
      if (c != '\\') {
        s += c;
        continue;
      }
      if (p_ >= t_.size()) Fail("unterminated string");
      char e = t_[p_++];
      switch (e) {
        case '"': s += '"'; break;
        case '\\': s += '\\'; break;
        case '/': s += '/'; break;
        case 'b': s += '\b'; break;
        case 'f': s += '\f'; break;
        case 'n': s += '\n'; break;
        case 'r': s += '\r'; break;
        case 't': s += '\t'; break;
        case 'u': {
          uint32_t cp = Hex4();
          if (cp >= 0xD800 && cp < 0xDC00 && t_.compare(p_, 2, "\\u") == 0) {
            size_t save = p_;
            p_ += 2;
            uint32_t lo = Hex4();
            if (lo >= 0xDC00 && lo < 0xE000) {
              cp = 0x10000 + ((cp - 0xD800) << 10) + (lo - 0xDC00);
            } else {
              // Not a low surrogate: the second escape is read again on the next pass, and the
              // high surrogate is stored alone.
              p_ = save;
            }
          }
          AppendUtf8(s, cp);
          break;
        }
        default: Fail("bad escape");
      }
    }
  }

  const std::string& t_;
  size_t p_ = 0;
  int depth_ = 0;
};

void WriteString(std::string& out, const std::string& s) {
  out += '"';
  for (size_t i = 0; i < s.size();) {
    uint8_t c = static_cast<uint8_t>(s[i]);
    char buf[8];
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
      ++i;
    } else if (c == '\n') {
      out += "\\n";
      ++i;
    } else if (c == '\t') {
      out += "\\t";
      ++i;
    } else if (c == '\r') {
      out += "\\r";
      ++i;
    } else if (c < 0x20 || c == 0x7F) {
      std::snprintf(buf, sizeof buf, "\\u%04x", c);
      out += buf;
      ++i;
    } else if (c < 0x80) {
      out += static_cast<char>(c);
      ++i;
    } else {
      size_t start = i;
      uint32_t cp = NextUtf8(s, i);
      // A decoded surrogate is escaped instead of copied so that the parser stores it again as the
      // same bytes; any other decoded value, a bad byte included, is copied as it stands.
      if (cp >= 0xD800 && cp < 0xE000) {
        std::snprintf(buf, sizeof buf, "\\u%04x", cp);  // a raw-byte escape
        out += buf;
      } else {
        out.append(s, start, i - start);
      }
    }
  }
  out += '"';
}

// An array is flat when it holds no objects and no non-empty arrays; an object is flat when it
// holds no objects, only flat arrays and at most 6 keys, e.g. {"x": 1, "y": 2} fits on one line.
bool IsFlat(const TJson& v) {
  if (v.IsArray()) {
    for (const TJson& e : v.Array()) {
      if (e.IsObject() || (e.IsArray() && !e.Array().empty())) return false;
    }
    return true;
  }
  if (v.IsObject()) {
    for (const auto& [k, e] : v.Object()) {
      if (e.IsObject() || (e.IsArray() && !IsFlat(e))) return false;
    }
    return v.Object().size() <= 6;
  }
  return true;
}

void WriteValue(std::string& out, const TJson& v, int indent) {
  if (v.IsNull()) {
    out += "null";
  } else if (v.IsBool()) {
    out += v.Bool() ? "true" : "false";
  } else if (v.IsInt()) {
    out += std::to_string(v.Int());
  } else if (v.IsReal()) {
    char buf[40];
    // 17 significant digits give back the same double when read again.
    std::snprintf(buf, sizeof buf, "%.17g", v.Real());
    std::string s = buf;
    // Adds ".0" when the digits look like an integer, so 3.0 is read back as a Real; 'n' covers
    // "nan" and "inf".
    if (s.find_first_of(".eEn") == std::string::npos) s += ".0";
    out += s;
  } else if (v.IsString()) {
    WriteString(out, v.Str());
  } else {
    const bool flat = IsFlat(v);
    const std::string pad(indent + 2, ' ');
    // Flat containers separate their items by ", " on one line; others put each item on its own
    // line indented two spaces deeper.
    const char* sep = flat ? ", " : ",\n";
    if (v.IsArray()) {
      if (v.Array().empty()) {
        out += "[]";
        return;
      }
      out += flat ? "[" : "[\n";
      bool first = true;
      for (const TJson& e : v.Array()) {
        if (!first) out += sep;
        first = false;
        if (!flat) out += pad;
        WriteValue(out, e, indent + 2);
      }
      if (!flat) out += "\n" + std::string(indent, ' ');
      out += "]";
    } else {
      if (v.Object().empty()) {
        out += "{}";
        return;
      }
      out += flat ? "{" : "{\n";
      bool first = true;
      for (const auto& [k, e] : v.Object()) {
        if (!first) out += sep;
        first = false;
        if (!flat) out += pad;
        WriteString(out, k);
        out += ": ";
        WriteValue(out, e, indent + 2);
      }
      if (!flat) out += "\n" + std::string(indent, ' ');
      out += "}";
    }
  }
}

}  // namespace

TJson Parse(const std::string& text) { return Parser(text).Document(); }

std::string Write(const TJson& value) {
  std::string out;
  WriteValue(out, value, 0);
  // The document ends with a newline.
  out += '\n';
  return out;
}

}  // namespace kestel::json
