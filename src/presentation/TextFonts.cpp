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

std::vector<std::string> Concat(std::vector<std::string> a, std::initializer_list<std::string> b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

}  // namespace

TFontFiles DefaultFontFiles() {
  const std::string misc = kMisc;
  TFontFiles files;
  // efont covers Latin, kana and kanji at exactly 12 pixels; IPA Gothic fills its few gaps.
  files.Tavrin = Concat(FromEnv("KESTEL_FONT_TAVRIN"),
                        {misc + "h12.pcf.gz", misc + "f12.pcf.gz", kIpaGothic});
  // Shinonome's mincho has only the JIS X 0208 set; single-byte text falls through to efont.
  // IPA Mincho is left out: at 12 pixels it breaks up.
  files.Sardel = Concat(FromEnv("KESTEL_FONT_SARDEL"),
                        {misc + "shnmk12min.pcf.gz", misc + "h12.pcf.gz", misc + "f12.pcf.gz",
                         kIpaGothic});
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
    uint32_t code;
    if (font->Charset() == platform::FontCharset::JisX0208) code = ch.Jis;
    // CP932's wave dash decodes to U+FF5E, which efont draws as a raised tilde.
    else code = ch.Unicode == 0xFF5E ? 0x301C : ch.Unicode;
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
