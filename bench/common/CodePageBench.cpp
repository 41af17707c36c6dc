// What choosing the code page costs at start-up: every page's tables and a scoring pass over a
// large game's text (5,000 texts, some 200 KB, the size of a big database's strings).
#include <benchmark/benchmark.h>

#include "common/CodePage.h"
#include "common/CodePageGuess.h"

namespace kestel {
namespace {

std::vector<std::string> KoreanTexts() {
  // 철수의 아이템을 저장 (bytes of code page 949), with ASCII between.
  const std::string word = "\xc3\xb6\xbc\xf6\xc0\xc7 \xbe\xc6\xc0\xcc\xc5\xdb\xc0\xbb \xc0\xfa\xc0\xe5 HP+10 ";
  std::vector<std::string> texts;
  for (int i = 0; i < 5000; ++i) texts.push_back(word + word.substr(0, static_cast<size_t>(i % 20)));
  return texts;
}

void BM_SelectEveryPage(benchmark::State& state) {
  for (auto _ : state) {
    for (const TCodePageInfo& info : TCodePage::All()) {
      TCodePage page(info.Number);
      const uint8_t pair[2] = {0xB0, 0xA1};
      benchmark::DoNotOptimize(page.Decode(pair, page.IsDoubleByte() ? 2 : 1));
    }
  }
}
BENCHMARK(BM_SelectEveryPage)->Unit(benchmark::kMillisecond);

void BM_DetectLargeGame(benchmark::State& state) {
  const std::vector<std::string> texts = KoreanTexts();
  for (auto _ : state) benchmark::DoNotOptimize(DetectCodePage(texts).Number);
}
BENCHMARK(BM_DetectLargeGame)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kestel
