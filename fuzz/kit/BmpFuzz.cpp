// Feeds arbitrary bytes to the BMP reader and, when it accepts them, loads the result into a
// sheet: only its own errors may come out.
#include "kit/VeliskBmp.h"
#include "kit/VeliskSheet.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  try {
    const kestel::TVeliskBitmap bitmap = kestel::DecodeBmp({data, size});
    if (bitmap.Pixels.size() != bitmap.RowBytes() * static_cast<size_t>(bitmap.Height)) __builtin_trap();
    kestel::TVeliskSheet sheet;
    sheet.AutoSize = true;
    sheet.LoadFromBitmap(bitmap);
  } catch (const kestel::Error&) {
  }
  return 0;
}
