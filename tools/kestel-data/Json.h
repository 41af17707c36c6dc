// A small JSON value with an ordered object, a parser that reports line and column, and a
// pretty printer. Strings are UTF-8; a lone surrogate U+DC80..U+DCFF (written "\udcXX") stands for
// a raw byte that the game's code page does not decode, so texts round-trip byte for byte.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace kestel::json {

class TJson;
using TArray = std::vector<TJson>;
using TObject = std::vector<std::pair<std::string, TJson>>;

class TJson {
public:
  TJson() = default;
  TJson(std::nullptr_t) {}
  TJson(bool b) : v_(b) {}
  TJson(int v) : v_(int64_t{v}) {}
  TJson(int64_t v) : v_(v) {}
  TJson(uint32_t v) : v_(int64_t{v}) {}
  TJson(double v) : v_(v) {}
  TJson(std::string s) : v_(std::move(s)) {}
  TJson(const char* s) : v_(std::string(s)) {}
  TJson(TArray a) : v_(std::move(a)) {}
  TJson(TObject o) : v_(std::move(o)) {}

  bool IsNull() const { return v_.index() == 0; }
  bool IsBool() const { return v_.index() == 1; }
  bool IsInt() const { return v_.index() == 2; }
  bool IsReal() const { return v_.index() == 3; }
  bool IsNumber() const { return IsInt() || IsReal(); }
  bool IsString() const { return v_.index() == 4; }
  bool IsArray() const { return v_.index() == 5; }
  bool IsObject() const { return v_.index() == 6; }

  bool Bool() const { return std::get<bool>(v_); }
  int64_t Int() const { return IsReal() ? static_cast<int64_t>(std::get<double>(v_)) : std::get<int64_t>(v_); }
  double Real() const { return IsInt() ? static_cast<double>(std::get<int64_t>(v_)) : std::get<double>(v_); }
  const std::string& Str() const { return std::get<std::string>(v_); }
  const TArray& Array() const { return std::get<TArray>(v_); }
  TArray& Array() { return std::get<TArray>(v_); }
  const TObject& Object() const { return std::get<TObject>(v_); }
  TObject& Object() { return std::get<TObject>(v_); }

  // Member of an object, or nullptr.
  const TJson* Get(const std::string& key) const;
  void Set(const std::string& key, TJson value);  // appends or replaces

private:
  std::variant<std::nullptr_t, bool, int64_t, double, std::string, TArray, TObject> v_;
};

class ParseError : public std::runtime_error {
public:
  ParseError(int line, int column, const std::string& what)
      : std::runtime_error("line " + std::to_string(line) + ", column " + std::to_string(column) +
                           ": " + what) {}
};

TJson Parse(const std::string& text);
std::string Write(const TJson& value);  // pretty, ends with a newline

// UTF-8 helpers shared with the code-page codec. Surrogates are encoded like other code points
// (three bytes), which only ever happens for the raw-byte escapes.
void AppendUtf8(std::string& out, uint32_t cp);
// Decodes the code point at `i` and advances; returns 0xFFFFFFFF for malformed input.
uint32_t NextUtf8(const std::string& s, size_t& i);

}  // namespace kestel::json
