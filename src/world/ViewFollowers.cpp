/*
 * Splits one axis's scroll into a dx, dy pair and passes it to each follower that was set. For
 * example, a vertical scroll of 5 gives (0, 5).
 */
#include "world/ViewFollowers.h"

#include "presentation/LGD_Panorama.h"
#include "presentation/LGD_Picture.h"
#include "presentation/LGD_Screen.h"

namespace kestel {

void TViewFollowers::ViewScrolled(TScrollAxis axis, int amount) {
  const int dx = axis == TScrollAxis::Horizontal ? amount : 0;
  const int dy = axis == TScrollAxis::Vertical ? amount : 0;
  if (panorama_) panorama_->ScrollPanorama(dx, dy);
  if (pictures_) pictures_->ScrollPictures(dx, dy);
  if (screen_) screen_->ScrollScreen(dx, dy);
}

}  // namespace kestel
