// Character sets (288 x 256: eight characters of 3 frames x 4 directions, 24 x 32 each) and the
// 48 x 48 faces that match them. People are built paper-doll style from a look (hair, clothes,
// headgear) so every character shares proportions, light direction and outline.
#include <cmath>
#include <vector>

#include "DemoArt.h"
#include "DemoPaint.h"
#include "common/Error.h"

namespace kestel::demo {

// Holds everything Person and Face need to draw one figure. The const char* fields are palette
// ramp names passed to DemoPalette::Ramp, and the shade fields are steps on those ramps that the
// painters offset up or down for highlight and shadow.
struct CharacterLook {
  std::string name;
  const char* hair = "hairb";
  int hairStyle = 0;  // 0 short, 1 long, 2 ponytail, 3 spiky, 4 bun (grey for elders)
  // This is the middle hair step: hair is drawn at this step, with the step two below for shadow
  // and the step one above for highlight.
  int hairShade = 3;
  // This is the base skin step: the lit part of the head adds one, the shaded part subtracts one,
  // and hands, nose and neck use one or two below.
  int skinShade = 5;
  const char* shirt = "red";
  const char* pants = "wood";
  const char* trim = "gold";
  int headgear = 0;  // 0 none, 1 pointed hat, 2 helmet, 3 hood, 4 cap, 5 kerchief
  const char* hatColor = "purple";
  // Replaces the legs with a flared skirt seen from the front or back, and with a straight one
  // from the side.
  bool skirt = false;
  bool beard = false;
  bool apron = false;
  bool cape = false;
  const char* capeColor = "navy";
};

namespace {

// Also gives the row order in a sheet: CharacterBlock and PaintCells put direction d at y offset d
// * 32, so up is the top row.
enum Dir { kUp = 0, kRight = 1, kDown = 2, kLeft = 3 };

// Holds only a reference to the palette, so a Doll must not outlive the palette it was made from;
// C is shorthand for one ramp step.
struct Doll {
  const DemoPalette& pal;
  uint8_t C(const char* r, int s) const { return pal.Ramp(r, s); }

  // Draws one 24 x 32 frame with its bottom centre at (ox + 12, oy + 32).
  void Person(DemoPicture& out, int ox, int oy, const CharacterLook& L, int dir, int frame) const {
    // Each frame is painted into its own 24 x 32 picture and blitted into the sheet only when
    // finished.
    DemoPicture f(24, 32);
    const bool side = dir == kLeft || dir == kRight;
    // Frame 1 is the standing pose; frames 0 and 2 lower the body by one pixel and move the legs
    // with step -1 and +1.
    const int bob = frame == 1 ? 0 : 1;  // body dips on the stepping frames
    const int step = frame == 0 ? -1 : frame == 2 ? 1 : 0;
    // Every part below is placed relative to top, so the bob moves the whole figure together: top
    // is 4 on frames 0 and 2 and 3 on frame 1.
    const int top = 3 + bob;

    // Cape behind the body.
    if (L.cape && dir != kUp) {
      // Painted before the torso, which covers columns 7..16, so only the cape's outer columns and
      // the part below the torso stay visible.
      f.Fill(6, top + 15, 12, 10, C(L.capeColor, 2));
    }
    // Legs and feet.
    auto leg = [&](int x, int lift, int fwd) {
      // A leg runs from just under the torso to y 30 minus lift, with a 2-pixel foot at its end.
      // Lift raises the foot by one pixel, and fwd shifts the whole leg sideways.
      const int y0 = top + 22, y1 = 30 - lift;
      f.Fill(x + fwd, y0, 3, y1 - y0, C(L.pants, 3));
      f.Fill(x + fwd, y0, 1, y1 - y0, C(L.pants, 4));
      f.Fill(x + fwd, y1, 3, 2, C("wood", 1));
    };
    if (!L.skirt || side) {
      if (side) {
        // From the side, the legs overlap near the centre and swing in opposite directions,
        // mirrored by s. Facing right on frame 0 (step -1), the legs at 10 and 11 shift by -2 and
        // +2.
        const int s = dir == kRight ? 1 : -1;
        leg(10, 0, step * s * 2);
        leg(11, 0, -step * s * 2);
      } else {
        // From the front or back the legs stay in place and one foot lifts: frame 0 raises the leg
        // at x 8, frame 2 the one at x 13.
        leg(8, step < 0 ? 1 : 0, 0);
        leg(13, step > 0 ? 1 : 0, 0);
      }
    } else {
      // A long skirt hides the legs; the feet peek out.
      f.Fill(8 + (step < 0 ? 0 : 0), 29 - (step < 0 ? 1 : 0), 3, 2, C("wood", 1));
      f.Fill(13, 29 - (step > 0 ? 1 : 0), 3, 2, C("wood", 1));
    }
    // Torso.
    const int ty = top + 14;
    for (int y = ty; y < top + 23; ++y)
      for (int x = 7; x < 17; ++x) {
        // Columns 7..8 get the brightest step and 14..16 the darkest, matching the light from the
        // upper left used on the head.
        const int shade = x > 13 ? 2 : x < 9 ? 4 : 3;
        f.Set(x, y, C(L.shirt, shade + 1));
      }
    if (L.skirt && !side) {
      for (int y = top + 21; y < 30; ++y) {
        // The skirt widens by one pixel on each side every two rows. With top 3 it runs from
        // half-width 5 at the belt to 9 at row 29, so it spans x 3..20.
        const int w = 5 + (y - top - 21) / 2;
        for (int x = 12 - w; x < 12 + w; ++x) f.Set(x, y, C(L.shirt, x > 13 ? 2 : 3));
      }
    } else if (L.skirt) {
      for (int y = top + 21; y < 30; ++y)
        for (int x = 7; x < 17; ++x) f.Set(x, y, C(L.shirt, x > 13 ? 2 : 3));
    }
    if (L.apron && dir != kUp) f.Fill(side ? (dir == kRight ? 11 : 7) : 9, ty + 3, side ? 6 : 6, 9, pal("white"));
    // Belt.
    f.Fill(7, top + 21, 10, 1, C(L.trim, 3));
    if (!side) f.Set(12, top + 21, C(L.trim, 6));
    // Arms.
    auto arm = [&](int x, int swing) {
      // Six sleeve pixels end in a hand; swing lowers the last sleeve pixel and the hand by one.
      for (int y = ty + 1; y < ty + 7; ++y) f.Set(x, y + (y == ty + 6 ? swing : 0), C(L.shirt, 2));
      f.Set(x, ty + 7 + swing, C("skin", L.skinShade - 1));
    };
    if (side) {
      const int s = dir == kRight ? 1 : -1;
      arm(12 + step * s, 0);
    } else {
      // Each arm swings on the side opposite the lifted foot: frame 0 lifts the foot at x 8 and
      // swings the arm at x 17.
      arm(6, step > 0 ? 1 : 0);
      arm(17, step < 0 ? 1 : 0);
      if (dir == kDown) f.Set(6, ty, C(L.shirt, 4)), f.Set(17, ty, C(L.shirt, 2));
    }
    // Head.
    const double hx = 12, hy = top + 8;
    // The head is a radius-7 disc centred at (12, top + 8). With l lit from the upper left, values
    // above 0.45 take one skin step lighter and values below -0.5 one darker.
    ShadeEllipse(f, hx - 0.5 + 0.5, hy, 7, 7, [&](int x, int y, double nx, double ny) {
      const double l = -nx * 0.6 - ny * 0.5;
      return C("skin", L.skinShade + (l > 0.45 ? 1 : l < -0.5 ? -1 : 0));
    });
    // Hair.
    const uint8_t h0 = C(L.hair, L.hairShade - 2), h1 = C(L.hair, L.hairShade), h2 = C(L.hair, L.hairShade + 1);
    auto hairPx = [&](int x, int y) {
      // Every fifth diagonal and the upper-left part get the highlight, and columns right of 15
      // get the shadow.
      const bool light = (x + y) % 5 == 0 || (x < 12 && y < hy - 3);
      f.Set(x, y, light ? h2 : (x > 15 ? h0 : h1));
    };
    for (int y = int(hy) - 7; y <= int(hy) + 7; ++y)
      for (int x = 4; x < 20; ++x) {
        // Hair covers a disc of radius 7.4, slightly larger than the head, and the rule for which
        // part of it is hair depends on the direction. From behind it covers down to 5 rows below
        // the centre, or everything for long hair. From the front it stops above the eyes, except
        // near the edges, where the limit drops so side locks frame the face. From the side it
        // covers the top plus the back half.
        const double nx = (x + 0.5 - hx) / 7.4, ny = (y + 0.5 - hy) / 7.4;
        if (nx * nx + ny * ny > 1.0) continue;
        bool hair = false;
        if (dir == kUp) hair = y < hy + 5 || L.hairStyle == 1;
        else if (dir == kDown) hair = y < hy - 2 - (std::abs(nx) > 0.75 ? -5 : 0) + (L.hairStyle == 3 ? 0 : 0);
        else {
          const double back = dir == kRight ? -nx : nx;
          hair = y < hy - 2 || (back > 0.15 && y < hy + 4);
        }
        // A bun clears the front hair below hy - 3 and leaves the forehead open; the bun itself is
        // drawn further down.
        if (L.hairStyle == 4 && dir == kDown && y >= hy - 3) hair = false;
        if (hair) hairPx(x, y);
      }
    if (L.hairStyle == 1 && dir != kUp) {
      // Long hair falls past the shoulders.
      for (int y = int(hy); y < int(hy) + 10; ++y) {
        // Facing right, the locks fall at x 6..7, on the back of the head; facing left they fall
        // at x 16..17. From the front both sides show, at x 5..6 and 17..18.
        if (dir != kLeft) f.Set(dir == kRight ? 6 : 5, y, h1), f.Set(dir == kRight ? 7 : 6, y, h0);
        if (dir != kRight) f.Set(dir == kLeft ? 17 : 18, y, h0), f.Set(dir == kLeft ? 16 : 17, y, h1);
      }
    }
    if (L.hairStyle == 1 && dir == kUp)
      for (int y = int(hy) + 4; y < int(hy) + 11; ++y)
        for (int x = 6; x < 18; ++x) hairPx(x, y);
    if (L.hairStyle == 2 && dir != kDown) {
      // The tail hangs behind the head: at x 4 facing right, at x 19 facing left, and in the
      // middle from behind. It is not drawn from the front.
      const int px = dir == kRight ? 4 : dir == kLeft ? 19 : 12;
      for (int y = int(hy) - 2; y < int(hy) + 7; ++y) f.Set(px, y, h1), f.Set(px + (dir == kRight ? 1 : -1), y, h0);
    }
    if (L.hairStyle == 3)
      for (int k = 0; k < 5; ++k) {
        // Five tufts, three pixels apart from x 6 to x 18, rise above the top of the hair.
        const int x = 6 + k * 3;
        f.Set(x, int(hy) - 8, h1), f.Set(x + 1, int(hy) - 8, h2), f.Set(x, int(hy) - 9, h2);
      }
    if (L.hairStyle == 4) FillEllipse(f, 12, hy - 7, 3, 2.5, h1);
    // Face.
    const uint8_t eye = C("grey", 0);
    const int ey = int(hy) + 1;
    if (dir == kDown) {
      // Two-pixel eyes sit at x 9 and 14, with cheeks three rows lower. The beard's half-width
      // starts at 4.5 and shrinks by 0.7 per row.
      f.Set(9, ey, eye), f.Set(9, ey + 1, eye), f.Set(14, ey, eye), f.Set(14, ey + 1, eye);
      f.Set(8, ey + 3, C("pink", 5)), f.Set(15, ey + 3, C("pink", 5));
      if (L.beard)
        for (int y = ey + 3; y < ey + 8; ++y)
          for (int x = 8; x < 16; ++x)
            if (std::abs(x - 11.5) < 4.5 - (y - ey - 3) * 0.7) f.Set(x, y, C("grey", 9));
    } else if (side) {
      // From the side a single eye sits towards the facing direction, and one skin pixel at x 18
      // or 5 stands out as the nose.
      const int ex = dir == kRight ? 15 : 8;
      f.Set(ex, ey, eye), f.Set(ex, ey + 1, eye);
      f.Set(dir == kRight ? 18 : 5, ey + 1, C("skin", L.skinShade));
      if (L.beard)
        for (int y = ey + 3; y < ey + 7; ++y)
          for (int x = 0; x < 5; ++x) f.Set(dir == kRight ? 13 + x : 6 + x, y, C("grey", 9));
    }
    // Headgear.
    switch (L.headgear) {
      case 1:  // pointed hat
        // The cone widens by one pixel per side each row, starting at hy - 13. Its top three rows
        // lean one pixel towards the facing direction, and the brim at hy - 5 is wider than the
        // head.
        for (int y = 0; y < 9; ++y) {
          const int w = 1 + y;
          for (int x = 12 - w; x <= 12 + w - 1; ++x)
            f.Set(x + (y < 3 ? (dir == kLeft ? -1 : dir == kRight ? 1 : 0) : 0), int(hy) - 13 + y,
                  C(L.hatColor, x > 12 ? 3 : 5));
        }
        f.Fill(3, int(hy) - 5, 18, 2, C(L.hatColor, 3));
        f.Fill(4, int(hy) - 5, 16, 1, C(L.hatColor, 5));
        break;
      case 2:  // helmet
        for (int y = int(hy) - 8; y < int(hy) - 1; ++y)
          for (int x = 4; x < 20; ++x) {
            // A radius-7.6 dome covers the upper head, lighter on the left. The trim stripe sits
            // towards the facing side and is hidden from behind.
            const double nx = (x + 0.5 - hx) / 7.6, ny = (y + 0.5 - hy) / 7.6;
            if (nx * nx + ny * ny <= 1) f.Set(x, y, C("stone", x < 10 ? 7 : x > 15 ? 4 : 6));
          }
        f.Fill(4, int(hy) - 2, 16, 1, C("stone", 3));
        if (dir != kUp) f.Fill(dir == kLeft ? 7 : dir == kRight ? 15 : 11, int(hy) - 8, 2, 6, C(L.trim, 5));
        break;
      case 3:  // hood
        for (int y = int(hy) - 9; y < int(hy) + 7; ++y)
          for (int x = 3; x < 21; ++x) {
            const double nx = (x + 0.5 - hx) / 8.5, ny = (y + 0.5 - hy) / 8.5;
            if (nx * nx + ny * ny > 1) continue;
            // A radius-8.5 hood leaves a face opening towards the viewer. Facing up, face is
            // always false, so the hood is drawn solid.
            const bool face = dir == kDown ? (std::abs(nx) < 0.62 && ny > -0.45)
                              : dir == kRight ? (nx > 0.1 && ny > -0.45)
                              : dir == kLeft  ? (nx < -0.1 && ny > -0.45)
                                              : false;
            if (!face) f.Set(x, y, C(L.hatColor, x > 14 ? 2 : 4));
          }
        break;
      case 4:  // cap
        f.Fill(5, int(hy) - 7, 14, 3, C(L.hatColor, 4));
        f.Fill(6, int(hy) - 8, 12, 1, C(L.hatColor, 5));
        if (dir == kDown) f.Fill(6, int(hy) - 4, 12, 1, C(L.hatColor, 2));
        if (dir == kRight) f.Fill(15, int(hy) - 4, 5, 1, C(L.hatColor, 2));
        if (dir == kLeft) f.Fill(4, int(hy) - 4, 5, 1, C(L.hatColor, 2));
        break;
      case 5:  // kerchief
        for (int y = int(hy) - 7; y < int(hy) - 2; ++y)
          for (int x = 5; x < 19; ++x) {
            const double nx = (x + 0.5 - hx) / 7.4, ny = (y + 0.5 - hy) / 7.4;
            // Every third diagonal takes the lighter step, which gives the cloth its pattern.
            if (nx * nx + ny * ny <= 1) f.Set(x, y, C(L.hatColor, (x + y) % 3 ? 4 : 6));
          }
        break;
      default: break;
    }
    // Runs once over the finished frame, so the whole figure shares one dark grey outline.
    Outline(f, 0, 0, 24, 32, C("grey", 0));
    out.Blit(f, ox, oy);
  }

  void CharacterBlock(DemoPicture& sheet, int index, const CharacterLook& L) const {
    // Characters are laid out four to a row of 72 x 128 blocks: index 5 starts at (72, 128), so a
    // 288 x 256 sheet holds eight.
    const int bx = (index % 4) * 72, by = (index / 4) * 128;
    for (int dir = 0; dir < 4; ++dir)
      for (int frame = 0; frame < 3; ++frame) Person(sheet, bx + frame * 24, by + dir * 32, L, dir, frame);
  }

  // Paints the twelve 24 x 32 cells (4 directions x 3 frames) of character `index` of a sheet.
  template <class Paint>
  void PaintCells(DemoPicture& sheet, int index, Paint&& paint) const {
    const int bx = (index % 4) * 72, by = (index / 4) * 128;
    for (int dir = 0; dir < 4; ++dir)
      for (int frame = 0; frame < 3; ++frame) {
        DemoPicture f(24, 32);
        paint(f, dir, frame);
        sheet.Blit(f, bx + frame * 24, by + dir * 32);
      }
  }

  // --- objects -----------------------------------------------------------------------------
  // A chest: rows are its opening stages (down closed, left ajar, right open, up open, empty).
  void Chest(DemoPicture& sheet, int index) const {
    // Maps a direction row to a stage: up 3, right 2, down 0, left 1. All three frames of a row
    // are the same.
    const int stageOfDir[4] = {3, 2, 0, 1};
    PaintCells(sheet, index, [&](DemoPicture& f, int dir, int frame) {
      const int stage = stageOfDir[dir];
      f.Fill(4, 20, 16, 10, C("wood", 4));
      f.Fill(4, 20, 16, 1, C("wood", 6));
      for (int x = 4; x < 20; x += 5) f.Fill(x, 21, 1, 9, C("wood", 3));
      f.Fill(4, 25, 16, 1, C("gold", 4));
      // The lid rises three pixels per stage, so at stage 3 its top is at y 6, and only that stage
      // shows the gold inside.
      const int lidRise = stage * 3;
      if (stage > 0) f.Fill(5, 20, 14, 2, C("wood", 0));
      if (stage == 3) {
        f.Fill(6, 20, 12, 2, C("gold", 6));
        f.Set(9, 20, pal("white"));
      }
      f.Fill(4, 15 - lidRise, 16, 5, C("wood", 5));
      f.Fill(4, 15 - lidRise, 16, 1, C("wood", 6));
      f.Fill(4, 19 - lidRise, 16, 1, C("gold", 4));
      f.Fill(11, 18 - lidRise, 2, 3, C("gold", 6));
      Outline(f, 0, 0, 24, 32, C("grey", 0));
    });
  }
  // A house door (matches the wooden wall): down closed, left, right, up more and more open.
  void Door(DemoPicture& sheet, int index) const {
    const int stageOfDir[4] = {3, 2, 0, 1};
    PaintCells(sheet, index, [&](DemoPicture& f, int dir, int frame) {
      const int stage = stageOfDir[dir];
      f.Fill(4, 16, 16, 16, C("wood", 3));
      f.Fill(6, 17, 12, 15, pal("shadow"));
      // The door panel narrows by four pixels per stage (12, 8, 4, 0) and uncovers the shadow
      // behind it. The handle shows only while the panel is wider than 6.
      const int w = 12 - stage * 4;
      if (w > 0) {
        f.Fill(6, 17, w, 15, C("wood", 4));
        for (int x = 6; x < 6 + w; x += 3) f.Fill(x, 17, 1, 15, C("wood", 2));
        if (w > 6) f.Set(6 + w - 3, 25, C("gold", 6));
      }
      f.Fill(4, 16, 16, 1, C("wood", 5));
    });
  }
  // The save crystal: floats and glows; the three frames are its pulse.
  void Crystal(DemoPicture& sheet, int index) const {
    PaintCells(sheet, index, [&](DemoPicture& f, int dir, int frame) {
      // Lift, shade and sparkle all follow (frame + dir) % 3, so each row starts the pulse at a
      // different phase.
      const int lift = (frame + dir) % 3 == 1 ? 1 : 0;
      FillEllipse(f, 12, 29, 6, 2, C("rock", 1));
      for (int y = 6; y < 26; ++y) {
        // The half-width grows over the eight upper rows and shrinks to zero over the twelve lower
        // ones: row 13 gives 5 and row 14 gives 6.
        const int half = y < 14 ? (y - 6) * 6 / 8 : (26 - y) * 6 / 12;
        for (int x = 12 - half; x < 12 + half; ++x) {
          const int s = x < 12 ? (y < 14 ? 7 : 6) : (y < 14 ? 5 : 4);
          f.Set(x, y - lift - 2, C("sky", s - ((frame + dir) % 3 == 2 ? 1 : 0)));
        }
      }
      Outline(f, 0, 0, 24, 32, C("navy", 3));
      if ((frame + dir) % 3 == 0) f.Set(9, 9, pal("white")), f.Set(16, 13, pal("white"));
    });
  }
  // A small rowing boat with a furled sail: long from the side, short seen from the bow or stern.
  // It bobs a pixel between frames.
  void Boat(DemoPicture& sheet, int index) const {
    PaintCells(sheet, index, [&](DemoPicture& f, int dir, int frame) {
      const int bob = frame == 1 ? 1 : 0;
      const bool side = dir == kLeft || dir == kRight;
      // The hull is 22 wide from the side and 14 from the bow or stern. Narrowing by 3/4 or 2/4
      // per row leaves half-widths of 5 and 3 on its last row.
      const int half = side ? 11 : 7, top = 20 + bob, bottom = 29 + bob;
      for (int y = top; y < bottom; ++y) {
        // The hull narrows towards the keel.
        const int w = half - (y - top) * (side ? 3 : 2) / 4;
        f.Fill(12 - w, y, 2 * w, 1, C("wood", y == top ? 5 : y < top + 3 ? 3 : 2));
      }
      f.Fill(12 - half + 1, top + 1, 2 * half - 2, 2, C("wood", 1));  // the inside of the hull
      f.Fill(11, 6 + bob, 2, top - 6, C("wood", 4));                  // the mast
      f.Fill(side ? 8 : 7, 8 + bob, side ? 8 : 10, 3, C("sand", 6));   // the furled sail
      Outline(f, 0, 0, 24, 32, C("navy", 1));
    });
  }
  // The amber lantern on a little stand.
  void Lantern(DemoPicture& sheet, int index) const {
    PaintCells(sheet, index, [&](DemoPicture& f, int dir, int frame) {
      const bool lit = dir != kUp;  // facing up = the unlit lantern
      f.Fill(10, 26, 4, 5, C("stone", 4));
      f.Fill(8, 30, 8, 2, C("stone", 3));
      f.Fill(8, 14, 8, 11, C("gold", 2));
      // On frame 1 the lit lantern's glass is one ember step brighter, which makes it flicker
      // across the row.
      f.Fill(9, 15, 6, 9, lit ? C("ember", 5 + (frame == 1)) : C("rock", 2));
      f.Fill(10, 16, 2, 4, lit ? C("ember", 7) : C("rock", 3));
      f.Fill(7, 12, 10, 2, C("gold", 4));
      f.Fill(11, 9, 2, 3, C("gold", 3));
      Outline(f, 0, 0, 24, 32, C("grey", 0));
    });
  }
};

// Returns the default look with only the name set; the callers then override the fields that
// differ.
CharacterLook Look(std::string name) {
  CharacterLook l;
  l.name = std::move(name);
  return l;
}

// Returns eight looks in sheet order; PaintFaceSets reuses the same indices to pick the matching
// portraits.
std::vector<CharacterLook> HeroLooks() {
  std::vector<CharacterLook> v(8);
  v[0] = Look("Rowan");  // the hero: brown hair, red tunic, blue cape
  v[0].hair = "hairb", v[0].hairStyle = 3, v[0].shirt = "red", v[0].pants = "navy", v[0].cape = true;
  v[1] = Look("Lira");   // mage: long blond hair, purple robe, pointed hat
  v[1].hair = "gold", v[1].hairStyle = 1, v[1].hairShade = 5, v[1].shirt = "purple", v[1].skirt = true,
  v[1].headgear = 1, v[1].hatColor = "purple", v[1].trim = "gold";
  v[2] = Look("Bram");   // knight: helmet, steel and green
  v[2].hair = "orange", v[2].shirt = "teal", v[2].pants = "stone", v[2].headgear = 2, v[2].beard = false,
  v[2].cape = true, v[2].capeColor = "red";
  v[3] = Look("Sela");   // ranger and healer: ponytail, green
  v[3].hair = "red", v[3].hairStyle = 2, v[3].hairShade = 3, v[3].shirt = "grass", v[3].pants = "wood",
  v[3].headgear = 0;
  v[4] = Look("Guard");
  v[4].shirt = "navy", v[4].pants = "stone", v[4].headgear = 2;
  v[5] = Look("Traveller");
  v[5].shirt = "sand", v[5].headgear = 3, v[5].hatColor = "wood";
  v[6] = Look("Hooded");
  v[6].shirt = "rock", v[6].headgear = 3, v[6].hatColor = "rock";
  v[7] = Look("Warden");  // the cave's guardian spirit
  v[7].shirt = "purple", v[7].pants = "purple", v[7].skinShade = 2, v[7].headgear = 3, v[7].hatColor = "navy",
  v[7].skirt = true, v[7].trim = "teal";
  return v;
}

// Returns the eight villager looks; the first four carry a skirt, an apron, a bun or headgear, so
// the sheet shows each feature.
std::vector<CharacterLook> VillagerLooks() {
  std::vector<CharacterLook> v(8);
  v[0] = Look("Elder Maren");
  v[0].hair = "grey", v[0].hairShade = 8, v[0].hairStyle = 4, v[0].shirt = "navy", v[0].skirt = true,
  v[0].skinShade = 4;
  v[1] = Look("Merchant Tobin");
  v[1].hair = "hairb", v[1].hairShade = 2, v[1].shirt = "orange", v[1].pants = "wood", v[1].apron = true,
  v[1].beard = true, v[1].headgear = 4, v[1].hatColor = "grass";
  v[2] = Look("Innkeeper Dessa");
  v[2].hair = "orange", v[2].hairStyle = 2, v[2].shirt = "pink", v[2].skirt = true, v[2].apron = true,
  v[2].headgear = 5, v[2].hatColor = "red";
  v[3] = Look("Farmer Holt");
  v[3].hair = "hairb", v[3].shirt = "grass", v[3].pants = "sand", v[3].headgear = 4, v[3].hatColor = "sand",
  v[3].skinShade = 4;
  v[4] = Look("Pip");  // a child
  v[4].hair = "gold", v[4].hairStyle = 3, v[4].hairShade = 4, v[4].shirt = "sky", v[4].pants = "navy";
  v[5] = Look("Weaver Ilsa");
  v[5].hair = "hairb", v[5].hairStyle = 1, v[5].hairShade = 4, v[5].shirt = "teal", v[5].skirt = true;
  v[6] = Look("Old Bren");
  v[6].hair = "grey", v[6].hairShade = 7, v[6].shirt = "wood", v[6].beard = true, v[6].skinShade = 4;
  v[7] = Look("Smith Garr");
  v[7].hair = "hairb", v[7].hairShade = 1, v[7].shirt = "stone", v[7].pants = "wood", v[7].apron = true,
  v[7].skinShade = 3;
  return v;
}

}  // namespace

// Fills three 288 x 256 sheets. Heroes and Villagers use all eight slots, while Objects uses slots
// 0..4 in this order.
std::map<std::string, DemoPicture> PaintCharSets(const DemoPalette& pal) {
  const Doll doll{pal};
  std::map<std::string, DemoPicture> sets;
  DemoPicture heroes(288, 256), villagers(288, 256), objects(288, 256);
  const auto hl = HeroLooks(), vl = VillagerLooks();
  for (int i = 0; i < 8; ++i) doll.CharacterBlock(heroes, i, hl[i]);
  for (int i = 0; i < 8; ++i) doll.CharacterBlock(villagers, i, vl[i]);
  doll.Chest(objects, 0);
  doll.Door(objects, 1);
  doll.Crystal(objects, 2);
  doll.Lantern(objects, 3);
  doll.Boat(objects, 4);
  sets["Heroes"] = heroes;
  sets["Villagers"] = villagers;
  sets["Objects"] = objects;
  return sets;
}

namespace {

// A 48 x 48 portrait in the same colours as the sprite.
void Face(const DemoPalette& pal, DemoPicture& sheet, int index, const CharacterLook& L, int seed) {
  auto C = [&](const char* r, int s) { return pal.Ramp(r, s); };
  DemoPicture f(48, 48);
  // Background: soft vertical gradient in the clothing's colour family.
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 48; ++x) {
      // t runs from 0 to 3 down the face, so the win ramp steps from 9 down to 6. A pixel takes
      // one step lower where Bayer(x, y) is below the fractional part: at y 24, t is about 1.53,
      // so the base step is 8 and some pixels take 7.
      const double t = y / 47.0 * 3;
      f.Set(x, y, C("win", 9 - int(t) - (Bayer(x, y) < t - int(t) ? 1 : 0)));
    }
  // Shoulders.
  ShadeEllipse(f, 24, 52, 21, 14, [&](int x, int, double nx, double) {
    return C(L.shirt, nx < -0.3 ? 5 : nx < 0.4 ? 4 : 3);
  });
  if (L.cape) ShadeEllipse(f, 24, 54, 23, 12, [&](int, int y, double, double) { return y > 44 ? C(L.capeColor, 3) : 0; });
  f.Fill(21, 30, 6, 8, C("skin", L.skinShade - 1));  // neck
  f.Fill(15, 38, 18, 2, C(L.trim, 5));
  // Long hair behind the head.
  const uint8_t h0 = C(L.hair, L.hairShade - 2), h1 = C(L.hair, L.hairShade), h2 = C(L.hair, L.hairShade + 1);
  // Long hair and the ponytail are drawn before the head, so the face covers their middle.
  if (L.hairStyle == 1) f.Fill(9, 14, 30, 26, h0), FillEllipse(f, 24, 20, 15, 14, h1);
  if (L.hairStyle == 2) FillEllipse(f, 38, 26, 4, 9, h1);
  // Head.
  ShadeEllipse(f, 24, 21, 12, 13, [&](int, int, double nx, double ny) {
    const double l = -nx * 0.6 - ny * 0.4;
    return C("skin", L.skinShade + (l > 0.5 ? 1 : l < -0.45 ? -1 : 0));
  });
  // Hair on top.
  for (int y = 5; y < 24; ++y)
    for (int x = 10; x < 39; ++x) {
      const double nx = (x + 0.5 - 24) / 13.5, ny = (y + 0.5 - 20) / 14;
      if (nx * nx + ny * ny > 1) continue;
      // Hair fills the rows above a wavy line near y 14, shifted by the seed so fringes differ
      // between faces. Beyond |nx| 0.7 the line drops by 8 so locks frame the cheeks.
      const double fringe = 14 + 3 * std::sin(x * 0.9 + seed) + (std::abs(nx) > 0.7 ? 8 : 0);
      if (L.hairStyle == 4 && y > 12 && std::abs(nx) < 0.8) continue;
      if (y < fringe) f.Set(x, y, (x + y) % 6 == 0 || (x < 20 && y < 11) ? h2 : x > 32 ? h0 : h1);
    }
  if (L.hairStyle == 3)
    for (int k = 0; k < 6; ++k) {
      const int x = 12 + k * 5;
      for (int j = 0; j < 4; ++j) f.Set(x + j / 2, 6 - j, h1), f.Set(x + 1 + j / 2, 6 - j, h2);
    }
  if (L.hairStyle == 4) FillEllipse(f, 24, 6, 6, 4, h1);
  // Eyes, brows, nose, mouth.
  for (int s : {-1, 1}) {
    const int ex = 24 + s * 5;
    f.Fill(ex - 1, 20, 3, 3, pal("white"));
    // The dark pupils sit on the inner side of each eye (x 19..20 and 28..29), each with one sky
    // highlight on top.
    f.Fill(ex - (s < 0 ? 0 : 1), 20, 2, 3, C("grey", 0));
    f.Set(ex - (s < 0 ? 0 : 1), 20, C("sky", 6));
    f.Fill(ex - 2, 17, 5, 1, h0);
  }
  f.Set(24, 25, C("skin", L.skinShade - 2));
  f.Set(23, 26, C("skin", L.skinShade - 1));
  f.Fill(22, 29, 5, 1, C("red", 3));
  f.Set(21, 28, C("red", 3)), f.Set(27, 28, C("red", 3));
  f.Set(17, 26, C("pink", 5)), f.Set(31, 26, C("pink", 5));
  if (L.beard)
    ShadeEllipse(f, 24, 31, 10, 7, [&](int x, int y, double, double) {
      return (y < 28 && std::abs(x - 24) < 3) ? uint8_t(0) : C("grey", (x + y) % 3 ? 9 : 10);
    });
  // Headgear.
  switch (L.headgear) {
    case 1:
      for (int y = 0; y < 12; ++y)
        for (int x = 24 - y - 2; x < 24 + y + 2; ++x) f.Set(x + (12 - y) / 3, y - 1, C(L.hatColor, x > 24 ? 3 : 5));
      f.Fill(6, 10, 36, 3, C(L.hatColor, 3)), f.Fill(8, 10, 32, 1, C(L.hatColor, 5));
      f.Fill(14, 8, 20, 2, C("gold", 5));
      break;
    case 2:
      ShadeEllipse(f, 24, 14, 14, 10, [&](int x, int y, double nx, double) {
        return y > 16 ? uint8_t(0) : C("stone", nx < -0.3 ? 7 : nx < 0.4 ? 6 : 4);
      });
      f.Fill(10, 15, 28, 2, C("stone", 3));
      f.Fill(23, 4, 3, 12, C(L.trim, 5));
      break;
    case 3:
      for (int y = 2; y < 44; ++y)
        for (int x = 6; x < 42; ++x) {
          const double nx = (x + 0.5 - 24) / 17, ny = (y + 0.5 - 22) / 19;
          if (nx * nx + ny * ny > 1) continue;
          // Leaves an oval opening for the face inside the larger hood.
          if (std::abs(nx) < 0.62 && ny > -0.55 && ny < 0.75) continue;
          f.Set(x, y, C(L.hatColor, x > 30 ? 2 : 4));
        }
      break;
    case 4:
      f.Fill(11, 6, 26, 6, C(L.hatColor, 4)), f.Fill(12, 5, 24, 1, C(L.hatColor, 5));
      f.Fill(9, 11, 30, 2, C(L.hatColor, 2));
      break;
    case 5:
      ShadeEllipse(f, 24, 11, 14, 8, [&](int x, int y, double, double) {
        return y > 13 ? uint8_t(0) : C(L.hatColor, (x + y) % 4 ? 4 : 6);
      });
      break;
    default: break;
  }
  Rect(f, 0, 0, 48, 48, C("win", 2));
  // Faces are laid out four to a row, 48 pixels each: index 13 goes to (48, 144) in the 192 x 192
  // sheet.
  sheet.Blit(f, (index % 4) * 48, (index / 4) * 48, false);
}

}  // namespace

std::map<std::string, DemoPicture> PaintFaceSets(const DemoPalette& pal) {
  DemoPicture faces(192, 192);
  const auto hl = HeroLooks(), vl = VillagerLooks();
  // Heroes first (0-3), then the villagers who speak (4-11), then the Warden (12).
  for (int i = 0; i < 4; ++i) Face(pal, faces, i, hl[i], i);
  for (int i = 0; i < 8; ++i) Face(pal, faces, 4 + i, vl[i], 4 + i);
  Face(pal, faces, 12, hl[7], 12);
  Face(pal, faces, 13, hl[4], 13);
  return {{"Faces", faces}};
}

}  // namespace kestel::demo
