// What follows the map's view when it scrolls, told in this order: the panorama, the pictures
// fixed to the map, and the screen effects (weather and whole-map animations). The owner of the
// three sets one as the map's ScrollFollower; a missing one is skipped.
#pragma once

#include "world/WorldLinks.h"

namespace kestel {

class TLcfgPanorama;
class TLcfgPicture;
class TLcfgScreen;

class TViewFollowers : public TScrollFollower {
public:
  TViewFollowers(TLcfgPanorama* panorama, TLcfgPicture* pictures, TLcfgScreen* screen)
      : panorama_(panorama), pictures_(pictures), screen_(screen) {}

  void ViewScrolled(TScrollAxis axis, int amount) override;

private:
  TLcfgPanorama* panorama_;
  TLcfgPicture* pictures_;
  TLcfgScreen* screen_;
};

}  // namespace kestel
