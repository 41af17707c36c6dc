// The demo's pictures, each painted by code into the shared palette. Called by the generator's
// main for every file of the picture folders.
#pragma once

#include <map>
#include <string>

#include "DemoChipset.h"
#include "DemoPicture.h"

namespace kestel::demo {

// Periodic smooth noise with period 16 pixels (lattice `cell` must divide 16), 0..1.
double TileNoise(int x, int y, int cell, uint32_t seed);

DemoPicture PaintChipset(const ChipsetDef& def, const DemoPalette& pal);
DemoPicture PaintSystem(const DemoPalette& pal);

struct CharacterLook;  // DemoArtCharacters.cpp
// Character sets by file name ("Heroes", "Villagers", "Objects", ...).
std::map<std::string, DemoPicture> PaintCharSets(const DemoPalette& pal);
std::map<std::string, DemoPicture> PaintFaceSets(const DemoPalette& pal);
DemoPicture PaintTitle(const DemoPalette& pal, const std::string& title);
DemoPicture PaintGameOver(const DemoPalette& pal);
DemoPicture PaintPanorama(const DemoPalette& pal);
DemoPicture PaintLakePanorama(const DemoPalette& pal);
// Pictures for the "Picture" folder by file name ("Lantern").
std::map<std::string, DemoPicture> PaintPictures(const DemoPalette& pal);
std::map<std::string, DemoPicture> PaintBackdrops(const DemoPalette& pal);
std::map<std::string, DemoPicture> PaintMonsters(const DemoPalette& pal);
std::map<std::string, DemoPicture> PaintBattleSheets(const DemoPalette& pal);

}  // namespace kestel::demo
