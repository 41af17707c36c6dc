// Line tokenising shared by the demo's text formats: words separated by blanks, "quoted text"
// as one token (\" and \\ escape), and '#' starting a comment outside quotes.
#pragma once

#include <string>
#include <vector>

namespace kestel::demo {

struct Token {
  std::string text;
  bool quoted = false;
};

// Raises Error naming `where` for an unterminated quote.
std::vector<Token> Tokenize(const std::string& line, const std::string& where);
// The lines of a text that hold tokens, one at a time, with their "file:line" position.
class TokenLines {
public:
  TokenLines(const std::string& text, std::string source);
  // Advances to the next line with tokens; false at the end. Raises Error as Tokenize does.
  bool Next();

  std::vector<Token> tokens;
  std::string where;
  int number = 0;

private:
  std::string text_, source_;
  size_t pos_ = 0;
};

// Leading blanks of a line (tabs count as two).
int IndentOf(const std::string& line);
// Reads a whole text file; raises FileError.
std::string ReadText(const std::string& path);
// Integer of a token, raising Error naming `where` when it is none.
int ToInt(const std::string& s, const std::string& where);
bool IsInt(const std::string& s);
// Converts UTF-8 text to code page 1252, raising Error naming `where` for characters it lacks.
std::string ToCp1252(const std::string& utf8, const std::string& where);

}  // namespace kestel::demo
