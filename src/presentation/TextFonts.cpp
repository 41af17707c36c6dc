#include "presentation/TextFonts.h"

#include "platform/Warning.h"

#include <cstdio>
#include <cstdlib>

namespace kestel {
namespace {

constexpr const char* kMisc = "/usr/share/fonts/X11/misc/";
constexpr const char* kIpaGothic = "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf";

std::vector<std::string> FromEnv(const char* name) {
  std::vector<std::string> files;
  const char* value = std::getenv(name);
  if (!value) return files;
  std::string list = value;
  size_t start = 0;
  while (start <= list.size()) {
    const size_t end = std::min(list.find(':', start), list.size());
    if (end > start) files.push_back(list.substr(start, end - start));
    start = end + 1;
  }
  return files;
}

// The TIS-620 byte of a Thai character (ASCII stays), 0 for the rest.
uint32_t ThaiByte(char32_t c) {
  if (c < 0x80) return c;
  return c >= 0xE01 && c <= 0xE5B ? c - 0xE00 + 0xA0 : 0;
}

std::vector<std::string> Concat(std::vector<std::string> a, std::initializer_list<std::string> b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

}  // namespace

TFontFiles DefaultFontFiles() {
  const std::string misc = kMisc;
  TFontFiles files;
  // efont covers Latin, Greek, Cyrillic, Hebrew, kana, kanji, hanzi and the hangul of KS X 1001
  // at exactly 12 pixels. WenQuanYi's 9-point face (12 pixels) has the GBK and Big5 hanzi efont
  // lacks, Manop's 6 x 14 font the Thai script; IPA Gothic fills the last gaps.
  const std::vector<std::string> fallbacks = {misc + "wenquanyi_9pt.pcf", misc + "thai6x14.pcf.gz",
                                              kIpaGothic};
  files.Tavrin = Concat(FromEnv("KESTEL_FONT_TAVRIN"), {misc + "h12.pcf.gz", misc + "f12.pcf.gz"});
  files.Tavrin.insert(files.Tavrin.end(), fallbacks.begin(), fallbacks.end());
  // Shinonome's mincho has only the JIS X 0208 set; single-byte text falls through to efont.
  // IPA Mincho is left out: at 12 pixels it breaks up.
  files.Sardel = Concat(FromEnv("KESTEL_FONT_SARDEL"),
                        {misc + "shnmk12min.pcf.gz", misc + "h12.pcf.gz", misc + "f12.pcf.gz"});
  files.Sardel.insert(files.Sardel.end(), fallbacks.begin(), fallbacks.end());
  return files;
}

TTextFonts::TTextFonts(TFontFiles files) {
  faces_[0].name = kFaceNames[0];
  faces_[0].files = std::move(files.Tavrin);
  faces_[1].name = kFaceNames[1];
  faces_[1].files = std::move(files.Sardel);
}

TTextFonts::~TTextFonts() = default;

TTextFonts::Face& TTextFonts::FaceOf(int choice) { return faces_[choice == 0 ? 0 : 1]; }

void TTextFonts::Load(Face& face) {
  if (face.loaded) return;
  face.loaded = true;
  std::string problems;
  for (const std::string& path : face.files) {
    std::string error;
    if (auto font = platform::FontFace::Open(path, kGlyphCell, error)) face.opened.push_back(std::move(font));
    else problems += "\n  " + error;
  }
  if (face.opened.empty()) {
    platform::Warn(std::string("warning: no font file of the text face \"") + face.name +
                   "\" could be opened; text in it is not drawn. Install xfonts-efont-unicode (and "
                   "xfonts-shinonome, fonts-ipafont-gothic) or name 12-pixel fonts in KESTEL_FONT_" +
                   (face.name == kFaceNames[0] ? "TAVRIN" : "SARDEL") + "." + problems);
  }
}

bool TTextFonts::Available(int choice) {
  Face& face = FaceOf(choice);
  Load(face);
  return !face.opened.empty();
}

bool TTextFonts::Render(int choice, const TTextChar& ch, TGlyphMask& mask) {
  mask.fill(0);
  Face& face = FaceOf(choice);
  Load(face);
  const uint64_t key = static_cast<uint64_t>(ch.Unicode) << 20 | static_cast<uint64_t>(ch.Jis) << 4 |
                       static_cast<uint64_t>(ch.Bytes & 0xF);
  if (auto it = face.cache.find(key); it != face.cache.end()) {
    mask = it->second.second;
    return it->second.first;
  }
  const int wanted = 6 * ch.Bytes;
  bool found = false;
  TGlyphMask trial;
  for (auto& font : face.opened) {
    uint32_t code = ch.Unicode;
    if (font->Charset() == platform::FontCharset::JisX0208) code = ch.Jis;
    else if (font->Charset() == platform::FontCharset::Tis620) code = ThaiByte(ch.Unicode);
    // CP932's wave dash decodes to U+FF5E, which efont draws as a raised tilde (in the other
    // pages U+FF5E is the full-width tilde it is).
    else if (ch.Jis != 0 && ch.Unicode == 0xFF5E) code = 0x301C;
    if (code == 0) continue;
    trial.fill(0);
    const int advance = font->Render(code, kGlyphCell, kGlyphCell, trial.data());
    if (advance < 0) continue;
    if (!found) {
      mask = trial;
      found = true;
    }
    if (advance == wanted) {
      mask = trial;
      break;
    }
  }
  face.cache.emplace(key, std::make_pair(found, mask));
  return found;
}

}  // namespace kestel
