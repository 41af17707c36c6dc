/*
 * BuildDemo parses the palette and the chipset first, because every painted picture uses that
 * palette and BuildContent needs the chipset. It then fills one in-memory FileSet with the content
 * files, pictures, movie, music and sound, each keyed by its path in the game folder. GenerateDemo
 * writes that set to disk, creating folders as it goes.
 */
#include "DemoGenerator.h"

#include <sys/stat.h>

#include "DemoArt.h"
#include "DemoChipset.h"
#include "DemoContent.h"
#include "DemoMovie.h"
#include "DemoMusic.h"
#include "DemoSound.h"
#include "DemoSources.h"
#include "DemoText.h"
#include "common/Error.h"
#include "common/FileUtils.h"
#include "kit/VeliskPng.h"

namespace kestel::demo {

namespace {

// Flattens the first 256 palette colours into the 768-byte RGB table the indexed PNG encoder
// takes; the picture's pixels are palette indices into it.
std::vector<uint8_t> Png(const DemoPicture& pic, const DemoPalette& pal) {
  std::vector<uint8_t> rgb(768, 0);
  for (int i = 0; i < 256; ++i) {
    rgb[i * 3] = pal.Colors()[i].r;
    rgb[i * 3 + 1] = pal.Colors()[i].g;
    rgb[i * 3 + 2] = pal.Colors()[i].b;
  }
  return EncodeIndexedPng(pic.width, pic.height, pic.pixels, rgb);
}

// Creates each prefix that ends at a '/' and then the whole path, so "out/a/b" makes "out",
// "out/a" and "out/a/b". Starting at 1 keeps a leading '/' from yielding an empty prefix. A failed
// mkdir only throws if the folder still does not exist afterwards.
void MakeDirs(const std::string& path) {
  for (size_t i = 1; i <= path.size(); ++i) {
    if (i == path.size() || path[i] == '/') {
      const std::string part = path.substr(0, i);
      if (!DirectoryExists(part) && ::mkdir(part.c_str(), 0755) != 0 && !DirectoryExists(part))
        throw FileError(part, "cannot create folder");
    }
  }
}

}  // namespace

FileSet BuildDemo(const std::string& sourceDir, const std::string& variantDir) {
  const DemoSources src(sourceDir, variantDir);
  FileSet files;
  const DemoPalette pal = DemoPalette::Parse(src.Text("art/palette.txt"), src.Path("art/palette.txt"));
  const ChipsetDef chipset = ParseChipset(src.Text("art/chipset.txt"), src.Path("art/chipset.txt"));
  files["ChipSet/" + chipset.picture + ".png"] = Png(PaintChipset(chipset, pal), pal);
  // Adds the database, map tree, maps and ini to the same set, using the chipset parsed above.
  BuildContent(src, chipset, files);
  files["System/System.png"] = Png(PaintSystem(pal), pal);
  for (const auto& [name, pic] : PaintCharSets(pal)) files["CharSet/" + name + ".png"] = Png(pic, pal);
  for (const auto& [name, pic] : PaintFaceSets(pal)) files["FaceSet/" + name + ".png"] = Png(pic, pal);
  files["Title/Title.png"] = Png(PaintTitle(pal, "The Amber Lantern"), pal);
  files["GameOver/GameOver.png"] = Png(PaintGameOver(pal), pal);
  files["Panorama/Sky.png"] = Png(PaintPanorama(pal), pal);
  files["Panorama/Lake.png"] = Png(PaintLakePanorama(pal), pal);
  for (const auto& [name, pic] : PaintPictures(pal)) files["Picture/" + name + ".png"] = Png(pic, pal);
  files["Movie/Lantern.avi"] = MakeLanternMovie(pal);
  for (const auto& [name, pic] : PaintBackdrops(pal)) files["Backdrop/" + name + ".png"] = Png(pic, pal);
  for (const auto& [name, pic] : PaintMonsters(pal)) files["Monster/" + name + ".png"] = Png(pic, pal);
  for (const auto& [name, pic] : PaintBattleSheets(pal)) files["Battle/" + name + ".png"] = Png(pic, pal);
  for (const char* song : {"Title", "Village", "Field", "Battle", "Victory", "Inn", "GameOver", "Homecoming"}) {
    // src.Path picks the variant folder's file when it has one, so a variant can replace single
    // songs.
    const std::string path = src.Path(std::string("music/") + song + ".txt");
    files[std::string("Music/") + song + ".mid"] = SongToMidi(ReadText(path), path);
  }
  for (const auto& [name, wav] : EffectsToWav(src.Text("sound/effects.txt"), src.Path("sound/effects.txt")))
    files["Sound/" + name + ".wav"] = wav;
  return files;
}

void GenerateDemo(const std::string& sourceDir, const std::string& outDir, const std::string& variantDir) {
  const FileSet files = BuildDemo(sourceDir, variantDir);
  const std::string out = IncludeDelimiter(outDir);
  MakeDirs(outDir);
  for (const auto& [name, bytes] : files) {
    const std::string path = out + name;
    const auto slash = path.rfind('/');
    MakeDirs(path.substr(0, slash));
    // Identical files are skipped, so their modification times stay as they were.
    if (FileExists(path) && ReadFileBytes(path) == bytes) continue;
    WriteFileAtomic(path, bytes);
  }
}

}  // namespace kestel::demo
