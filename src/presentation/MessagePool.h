// TLcfMessagePool: the queue of text lines waiting for the message window. The interpreter and
// the battle add lines; the message window takes them from the front, one page at a time.
#pragma once

#include <deque>
#include <string>

namespace kestel {

class TLcfMessagePool {
public:
  int Count() const { return static_cast<int>(lines_.size()); }
  void Clear() { lines_.clear(); }
  void Add(std::string line) { lines_.push_back(std::move(line)); }
  // Removes and returns the first line; an empty string when the queue is empty.
  std::string Take();

private:
  std::deque<std::string> lines_;
};

}  // namespace kestel
