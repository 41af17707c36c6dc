// Input: one mode byte (even: full load, odd: header only), then the save file's bytes.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "data/SaveData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const bool headerOnly = (data[0] & 1) != 0;
  kestel::TLcfgSaveHeader header;
  kestel::TLcfSaveFile file;
  file.Bind(kestel::ssHeader, &header);
  kestel::TByteReader stream(data + 1, size - 1);
  try {
    file.Read(stream, headerOnly);
  } catch (const kestel::Error&) {
    return 0;
  }
  // Whatever loaded saves into a file that loads again and saves the same.
  const std::vector<uint8_t> first = file.Write();
  kestel::TLcfgSaveHeader header2;
  kestel::TLcfSaveFile again;
  again.Bind(kestel::ssHeader, &header2);
  kestel::TByteReader reread(first);
  if (!again.Read(reread, false)) std::abort();
  if (again.Write() != first) std::abort();
  return 0;
}
