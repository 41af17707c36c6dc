// Screen effects: tone and flash timing, the shake, rain and snow with the view's scrolling, a
// battle animation shown on the map, and the saved record (a save taken mid-effect loads back to
// the same picture at the following frames).
#include "presentation/LGD_Screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "presentation/AnimationFixture.h"

namespace kestel {
namespace {

using namespace testing;

constexpr int kPlayer = 10001;

// Fixture with one screen built over the fixture's database, resources and system, plus its own
// random stream and map. The screen is declared after random_ and map_ because members are built
// in declaration order and the screen is handed both at construction.
class ScreenTest : public AnimationFixture {
protected:
  // Each test starts from a cleared screen, so tone, flash, shake, weather, pan and animation
  // begin at their cleared values.
  ScreenTest() { screen_.Clear(); }

  // Runs the given number of screen updates; zero or a negative count runs none.
  void Update(int frames) {
    for (int i = 0; i < frames; ++i) screen_.UpdateScreen();
  }
  // Resets every particle to its default value, whose zero Life the tests treat as dead, so only
  // the particles a test sets up afterwards can be drawn.
  void KillParticles() {
    for (TWeatherParticle& p : screen_.Particles()) p = {};
  }
  // True when the 6 x 24 box at (x, y) holds anything but black.
  static bool Drawn(const TVeliskBoard& board, int x, int y) {
    // Both bounds are clipped to the board, so a box that runs past the right or bottom edge only
    // tests the part inside.
    for (int row = y; row < y + 24 && row < board.Height(); ++row)
      for (int col = x; col < x + 6 && col < board.Width(); ++col)
        if (board.Scanline(row)[col] != 0) return true;
    return false;
  }
  // The centre of the one cell drawn on the board, from its top-left drawn pixel.
  static std::pair<int, int> CellCentre(const TVeliskBoard& board) {
    // Starts past the far corner so any drawn pixel lowers both. On an empty board the result is
    // (Width + 48, Height + 48), which matches no expected centre.
    int left = board.Width(), top = board.Height();
    for (int y = 0; y < board.Height(); ++y)
      for (int x = 0; x < board.Width(); ++x)
        if (board.Scanline(y)[x] != 0) left = std::min(left, x), top = std::min(top, y);
    // Assumes the drawn cell spans 96 pixels each way, so its centre lies 48 past its top-left
    // drawn pixel.
    return {left + 48, top + 48};
  }
  // Three frames of patterns 0, 1, 2 with a sound on the first and the third frame, a screen
  // flash on the second and a target flash on the third.
  TLcfAnimationItem& ThreeFrameAnimation() {
    // Frames are numbered from 0 for cells, while sounds and flashes use 1, 2, 3 for the same
    // three frames.
    TLcfAnimationItem& a = AddAnimation(3);
    for (int f = 0; f < 3; ++f) AddCell(a, f, f);
    AddSound(a, 1, "Swing");
    AddFlash(a, 2, TFlashScope::Screen, 31, 0, 0, 12);
    AddFlash(a, 3, TFlashScope::Target, 0, 31, 0, 31);
    AddSound(a, 3, "Boom");
    return a;
  }

  // A fixed seed keeps particle rebirth the same from run to run.
  Random random_{7};
  FakeMap map_;
  TLcfgScreen screen_{database_, resources_, system_, random_, map_};
};

TEST_F(ScreenTest, ToneReachesItsTargetOnTheLastFrameAndAtOnceWithNoFrames) {
  // From the cleared tone of 100 on every channel, each channel moves evenly over 60 frames. After
  // 30 frames red is 100 + (40 - 100) * 30 / 60 = 70 and saturation is 100 + (0 - 100) / 2 = 50.
  screen_.SetScreenTone(40, 160, 100, 0, 60);
  Update(30);
  EXPECT_EQ(screen_.CurrentTone(), (TScreenTone{70, 130, 100, 50})) << "halfway, evenly";
  // After 59 of the 60 frames the target is still not reached; the 60th update lands exactly on
  // it, and later updates leave it there.
  Update(29);
  EXPECT_NE(screen_.CurrentRed, 40.0);
  Update(1);
  EXPECT_EQ(screen_.CurrentRed, 40.0);
  EXPECT_EQ(screen_.CurrentGreen, 160.0);
  EXPECT_EQ(screen_.CurrentSaturation, 0.0);
  Update(5);
  EXPECT_EQ(screen_.CurrentTone(), (TScreenTone{40, 160, 100, 0}));

  // With zero frames the tone is set at once, without any update.
  screen_.SetScreenTone(10, 20, 30, 200, 0);
  EXPECT_EQ(screen_.CurrentTone(), (TScreenTone{10, 20, 30, 200}));
}

TEST_F(ScreenTest, FlashFadesLinearlyOverItsFrames) {
  // The level drops by 31 / 6, about 5.17, on each update: 25.83, 20.67, 15.5, 10.33, 5.17 and
  // then exactly 0.
  screen_.SetScreenFlash(31, 31, 31, 31, 6);
  const double levels[] = {25.8, 20.7, 15.5, 10.3, 5.2, 0};
  const int rounded[] = {26, 21, -1 /* 15.5 give or take the last bit */, 10, 5, 0};
  for (int i = 0; i < 6; ++i) {
    screen_.UpdateScreen();
    EXPECT_NEAR(screen_.FlashLevel, levels[i], 0.05) << i;
    // The third level is skipped because 15.5 sits on a rounding boundary, where the last bit of
    // the floating sum decides the integer.
    if (rounded[i] >= 0) {
      EXPECT_EQ(screen_.CurrentFlashLevel(), rounded[i]) << i;
    }
  }
  EXPECT_EQ(screen_.FlashLevel, 0.0);

  // The damage flash; a flash of 0 frames is gone after one update.
  screen_.SetDamageFlash();
  EXPECT_EQ((std::array{screen_.FlashRed, screen_.FlashGreen, screen_.FlashBlue,
                        screen_.CurrentFlashLevel(), screen_.FlashFrames}),
            (std::array{31, 10, 10, 20, 6}));
  // A zero-frame flash shows its full level until the next update clears it.
  screen_.SetScreenFlash(5, 6, 7, 20, 0);
  EXPECT_EQ(screen_.CurrentFlashLevel(), 20);
  screen_.UpdateScreen();
  EXPECT_EQ(screen_.CurrentFlashLevel(), 0);
}

TEST_F(ScreenTest, SheetsTakeTheRoundedToneAndFlash) {
  screen_.SetScreenTone(50, 100, 150, 80, 0);
  screen_.SetScreenFlash(31, 10, 10, 20, 6);
  // Set straight on the field so that the sheet's rounding of 50.5 to 50 is observed.
  screen_.CurrentRed = 50.5;  // halves go to the even neighbour
  TVeliskSheet sheet;
  // The sheet receives both the rounded tone and the flash colour with its strength, in one
  // overlay.
  screen_.ApplyScreenColors(sheet);
  const TVeliskColorControl& o = sheet.OverlayColor;
  EXPECT_EQ((std::array{o.Red(), o.Green(), o.Blue(), o.Saturation()}), (std::array{50, 100, 150, 80}));
  EXPECT_EQ((std::array{o.FlashRed(), o.FlashGreen(), o.FlashBlue(), o.Strength()}),
            (std::array{31, 10, 10, 20}));
}

TEST_F(ScreenTest, ShakeSwingsWithinItsReachAndSettlesWhenItsFramesEnd) {
  struct Case {
    int strength, speed, frames;
    std::vector<int> offsets;  // ShakeX after each update
  };
  // Each case lists ShakeX after successive updates from a cleared screen; the last case settles
  // to 0 once its 4 frames run out.
  const Case cases[] = {
      {5, 5, 3, {7, 6, 0}},            // the goal of 10 is more than one step of 7 away
      {5, 5, 10, {-1, -7, -10, -9}},   // steps past half the circle swing left
      {1, 1, 4, {1, 1, 0, 0}},
  };
  for (const Case& c : cases) {
    // The frame counts 3, 10 and 4 are distinct, so the trace names the failing case.
    SCOPED_TRACE(c.frames);
    screen_.Clear();
    // A vertical offset is planted before each case to check that every update puts ShakeY back to
    // 0, so the shake is horizontal only.
    screen_.ShakeY = 5;
    screen_.SetShake(c.strength, c.speed, c.frames);
    for (size_t i = 0; i < c.offsets.size(); ++i) {
      screen_.UpdateScreen();
      EXPECT_EQ(screen_.ShakeX, c.offsets[i]) << i;
      EXPECT_EQ(screen_.ShakeY, 0);
    }
  }
}

TEST_F(ScreenTest, WeatherDrawsOnlyTheFirstParticlesOfItsStrength) {
  for (TWeatherKind kind : {TWeatherKind::Rain, TWeatherKind::Snow}) {
    const int life = kind == TWeatherKind::Rain ? 12 : 30;
    // Strength 0, 1 and 2 draw the first 20, 60 and 100 particles. The last drawn index gets a
    // live particle at (40, 20), and the first undrawn index, when below 100, gets one at (200,
    // 20) that must not appear.
    for (const auto& [strength, shown] : {std::pair{0, 20}, {1, 60}, {2, 100}}) {
      SCOPED_TRACE(::testing::Message() << "kind " << int(kind) << " strength " << strength);
      KillParticles();
      screen_.Particles()[shown - 1] = {life, 40, 20};
      if (shown < 100) screen_.Particles()[shown] = {life, 200, 20};
      screen_.SetWeather(kind, strength);
      TVeliskBoard board(320, 240);
      screen_.DrawWeather(board);
      EXPECT_TRUE(Drawn(board, 40, 20));
      EXPECT_TRUE(Drawn(board, 40, 180)) << "the field repeats every 160 rows";
      EXPECT_FALSE(Drawn(board, 200, 20));
    }
  }
}

TEST_F(ScreenTest, ParticlesShowOnlyWithinTheirLifeAndFadeWithIt) {
  struct Case {
    TWeatherKind kind;
    int life;
    bool drawn;
  };
  // Rain lives for at most 12 updates and snow for 30; a life of 0 or above that maximum is not
  // drawn.
  const Case cases[] = {{TWeatherKind::Rain, 0, false}, {TWeatherKind::Rain, 1, true},
                        {TWeatherKind::Rain, 12, true}, {TWeatherKind::Rain, 13, false},
                        {TWeatherKind::Snow, 30, true}, {TWeatherKind::Snow, 31, false}};
  uint16_t faint = 0, bright = 0;
  for (const Case& c : cases) {
    KillParticles();
    screen_.Particles()[0] = {c.life, 100, 50};
    screen_.SetWeather(c.kind, 2);
    TVeliskBoard board(320, 240);
    screen_.DrawWeather(board);
    EXPECT_EQ(Drawn(board, 100, 50), c.drawn) << int(c.kind) << " life " << c.life;
    if (c.kind == TWeatherKind::Rain && c.life == 1) faint = board.Scanline(50)[105];
    if (c.kind == TWeatherKind::Rain && c.life == 12) bright = board.Scanline(50)[105];
  }
  // Compares the top five bits of the 16-bit pixel five columns into the drop, for a drop near
  // death against one just born.
  EXPECT_LT(faint >> 11, bright >> 11) << "rain drops fade as they fall";
}

TEST_F(ScreenTest, RainAndSnowFallAndDeadParticlesComeBack) {
  KillParticles();
  // Every other particle is dead, so any that become live during the update were reborn.
  screen_.Particles()[0] = {5, 100, 50};
  screen_.SetWeather(TWeatherKind::Rain, 1);
  screen_.UpdateScreen();
  // A rain drop loses one life, moves 1 left and falls 4 rows: {5, 100, 50} becomes {4, 99, 54}.
  EXPECT_EQ(screen_.Particles()[0], (TWeatherParticle{4, 99, 54}));
  int reborn = 0;
  for (int i = 1; i < 100; ++i) {
    const TWeatherParticle& p = screen_.Particles()[i];
    if (p.Life == 0) continue;
    ++reborn;
    EXPECT_EQ(p.Life, 12);
    // Reborn drops start with the full rain life of 12, inside the 320 x 160 field.
    EXPECT_TRUE(p.X >= 0 && p.X < 320 && p.Y >= 0 && p.Y < 160) << p.X << "," << p.Y;
  }
  EXPECT_GT(reborn, 0);
  // The bound only checks that the 99 dead particles come back gradually rather than all at once.
  EXPECT_LT(reborn, 30) << "about one in ten";

  screen_.SetWeather(TWeatherKind::Snow, 1);
  for (TWeatherParticle& p : screen_.Particles()) p = {30, 100, 50};
  screen_.UpdateScreen();
  std::set<int> lefts, downs;
  for (const TWeatherParticle& p : screen_.Particles()) {
    EXPECT_EQ(p.Life, 29);
    lefts.insert(100 - p.X), downs.insert(p.Y - 50);
  }
  // Snow drifts 0 or 1 pixel left and falls 2 or 3 rows per update, and both values of each occur
  // among the 100 flakes.
  EXPECT_EQ(lefts, (std::set<int>{0, 1}));
  EXPECT_EQ(downs, (std::set<int>{2, 3}));
}

TEST_F(ScreenTest, SwitchingWeatherOffStopsDrawingAndMovingAtOnce) {
  screen_.SetWeather(TWeatherKind::Snow, 2);
  Update(20);
  // Copied so the particle state can be compared after weather is switched off.
  const auto particles = screen_.Particles();
  // A kind of None leaves the board untouched and freezes the particles, even though a strength is
  // still given.
  screen_.SetWeather(TWeatherKind::None, 2);
  TVeliskBoard board(320, 240);
  screen_.DrawWeather(board);
  EXPECT_EQ(std::count(board.Pixels(), board.Pixels() + 320 * 240, 0), 320 * 240);
  Update(20);
  EXPECT_EQ(screen_.Particles(), particles);
  // Any real kind starts the particles moving again, even at strength 0.
  screen_.SetWeather(TWeatherKind::Rain, 0);
  Update(1);
  EXPECT_NE(screen_.Particles(), particles);
}

TEST_F(ScreenTest, ScrollingMovesWeatherWithTheMap) {
  screen_.SetWeather(TWeatherKind::Snow, 2);
  for (TWeatherParticle& p : screen_.Particles()) p.Life = 30;
  TVeliskBoard before(320, 240), after(320, 240);
  screen_.DrawWeather(before);
  // Pan units are 1/16 pixel: 256 units move the drawn flakes 16 pixels left. The rightmost 16
  // columns are not compared, since they come in from the other side.
  screen_.ScrollScreen(256, 0);  // one tile to the right
  screen_.DrawWeather(after);
  for (int y = 0; y < 240; ++y)
    for (int x = 0; x < 304; ++x)
      ASSERT_EQ(after.Scanline(y)[x], before.Scanline(y)[x + 16]) << x << "," << y;

  struct Case {
    int panX, panY, dx, dy, expectX, expectY;
  };
  // Scrolling subtracts the delta from the pan and wraps it into 5120 by 2560. For example, 0 -
  // 256 = -256 wraps to 4864, 5000 + 256 = 5256 wraps to 136, 2559 + 1 = 2560 wraps to 0, and 100
  // + 5120 and 100 - 2560 both return to 100.
  const Case cases[] = {{0, 0, 256, 0, 4864, 0},      {5000, 0, -256, 0, 136, 0},
                        {0, 0, 0, 16, 0, 2544},       {0, 2559, 0, -1, 0, 0},
                        {100, 100, -5120, 2560, 100, 100}};
  for (const Case& c : cases) {
    screen_.PanX = c.panX, screen_.PanY = c.panY;
    screen_.ScrollScreen(c.dx, c.dy);
    EXPECT_EQ(screen_.PanX, c.expectX) << c.dx;
    EXPECT_EQ(screen_.PanY, c.expectY) << c.dy;
  }
}

TEST_F(ScreenTest, MapAnimationPlaysItsFramesSoundsAndFlashesOnceThenStops) {
  const TLcfAnimationItem& a = ThreeFrameAnimation();
  FakeCharacter& hero = map_.Add(kPlayer, 160, 200);
  // Drains the sounds played so far, so each later call returns only what one update played.
  SoundsPlayed();
  screen_.ShowMapAnimation(a.ID, kPlayer, TAnimPlacement::Target);
  EXPECT_TRUE(screen_.AnimationShown());
  EXPECT_EQ(screen_.AnimationCounter, 0);

  struct Step {
    std::vector<std::string> sounds;
    int screenFlash;   // current flash level after the update
    size_t heroFlashes;  // flashes the target has had so far
  };
  // The counter advances once per update and each animation frame spans two updates. Sounds fire
  // on the first update of their frame, while a screen flash already shows on the update before
  // its frame.
  const Step steps[] = {
      {{"Swing 100 100 50"}, 0, 0},  // frame 0: its sounds on the first (odd) update
      {{}, 14, 0},                   // frame 1: the screen flash one frame early at 7/6
      {{}, 14, 0},                   // renewed each update, no sound
      {{}, 12, 1},                   // frame 2: the target flash
      {{"Boom 100 100 50"}, 12, 2},
      {{}, 0, 2},                    // counter 6 = twice the frames: done
  };
  for (size_t i = 0; i < std::size(steps); ++i) {
    SCOPED_TRACE(i);
    screen_.UpdateScreen();
    EXPECT_EQ(SoundsPlayed(), steps[i].sounds);
    EXPECT_EQ(screen_.CurrentFlashLevel(), steps[i].screenFlash);
    EXPECT_EQ(hero.flashes.size(), steps[i].heroFlashes);
  }
  // Six updates are twice the three frames, so the animation has ended.
  EXPECT_FALSE(screen_.AnimationShown());
  EXPECT_EQ(hero.flashes.back(), (std::array{0, 31, 0, 31, 0})) << "for one frame, renewed";
  EXPECT_EQ(screen_.FlashRed, 31);
  // Three more updates after the end must play nothing, so the animation does not loop.
  Update(3);
  EXPECT_TRUE(SoundsPlayed().empty());
}

TEST_F(ScreenTest, MapAnimationIsDrawnAtItsTargetTheScreenCentreOrAllOverTheMap) {
  TLcfAnimationItem& a = ThreeFrameAnimation();
  map_.Add(kPlayer, 150, 200);
  map_.Add(7, 60, 100);
  struct Case {
    const char* what;
    int target;
    TAnimScope scope;
    TAnimPosition position;
    std::pair<int, int> centre;
  };
  // Hero at (150, 200) and character 7 at (60, 100), with ShakeX 3 adding 3 to every x. Bottom
  // puts the cell centre on the feet row 200, Middle 12 rows higher at 188, and Top 24 rows above
  // the head at 76. Screen scope ignores the target and centres on (160 + 3, 120).
  const Case cases[] = {
      {"feet", kPlayer, TAnimScope::Target, TAnimPosition::Bottom, {153, 200}},
      {"middle", kPlayer, TAnimScope::Target, TAnimPosition::Middle, {153, 188}},
      {"head", 7, TAnimScope::Target, TAnimPosition::Top, {63, 76}},
      {"screen", 7, TAnimScope::Screen, TAnimPosition::Top, {163, 120}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The animation item is changed in place, so each case reuses the same ID with a new scope and
    // position.
    a.AnimScope = c.scope, a.AnimPosition = c.position;
    screen_.ShowMapAnimation(a.ID, c.target, TAnimPlacement::Target);
    // Set after showing the animation, so the shake is read when drawing rather than when showing.
    screen_.ShakeX = 3;
    TVeliskBoard board(320, 240);
    screen_.DrawMapAnimation(board);
    EXPECT_EQ(CellCentre(board), c.centre);
    EXPECT_EQ(PatternAt(board, c.centre.first, c.centre.second), 0);
  }

  // A target the map does not have shows nothing.
  a.AnimScope = TAnimScope::Target;
  screen_.ShowMapAnimation(a.ID, 99, TAnimPlacement::Target);
  TVeliskBoard none(320, 240);
  screen_.DrawMapAnimation(none);
  EXPECT_EQ(std::count(none.Pixels(), none.Pixels() + 320 * 240, 0), 320 * 240);

  // Over the whole map: the frame repeats every 320 x 160 pixels from the pan offset.
  screen_.ShowMapAnimation(a.ID, 99, TAnimPlacement::Global);
  screen_.ShakeX = 0;
  // A pan of (1600, 640), in 1/16-pixel units, is (100, 40) pixels, and copies of the frame repeat
  // every 320 x 160. Pattern 0 therefore shows at (100, 40) and again at (100, 200), while the
  // other points lie between copies.
  screen_.PanX = 100 * 16, screen_.PanY = 40 * 16;
  TVeliskBoard board(320, 240);
  screen_.DrawMapAnimation(board);
  for (auto [x, y] : {std::pair{100, 40}, {100, 200}}) EXPECT_EQ(PatternAt(board, x, y), 0) << x << "," << y;
  for (auto [x, y] : {std::pair{100, 120}, {250, 40}, {10, 220}}) EXPECT_EQ(PatternAt(board, x, y), -1) << x << "," << y;

  // Showing an animation ID the database lacks throws rather than showing nothing.
  try {
    screen_.ShowMapAnimation(42, kPlayer, TAnimPlacement::Target);
    ADD_FAILURE() << "an absent animation was shown";
  } catch (const Error& e) {
    EXPECT_EQ(e.Message(), "Invalid Name Of Battle Animations");
  }
}

TEST_F(ScreenTest, RecordChunksAndDefaults) {
  TByteWriter cleared;
  screen_.SaveToStream(cleared);
  // Fields still at their cleared values are left out, so a cleared screen writes only the 0 that
  // ends the record.
  EXPECT_EQ(cleared.Bytes(), std::vector<uint8_t>{0}) << "a cleared screen saves nothing";

  struct Case {
    void (*set)(TLcfgScreen&);
    std::vector<uint8_t> bytes;
  };
  // Each case changes one field from its cleared value and expects exactly one chunk: an ID, a
  // byte length and the value, followed by the closing 0 appended below.
  const Case cases[] = {
      {[](TLcfgScreen& s) { s.TargetSaturation = 0; }, {4, 1, 0}},
      {[](TLcfgScreen& s) { s.CurrentRed = 50.0; }, {11, 8, 0, 0, 0, 0, 0, 0, 0x49, 0x40}},
      {[](TLcfgScreen& s) { s.FlashLevel = 2.0; }, {24, 8, 0, 0, 0, 0, 0, 0, 0, 0x40}},
      {[](TLcfgScreen& s) { s.ShakeX = 5; }, {33, 1, 5}},
      {[](TLcfgScreen& s) { s.PanX = 300; }, {41, 2, 0x82, 0x2C}},
      {[](TLcfgScreen& s) { s.AnimationTarget = 10001; }, {44, 2, 0xCE, 0x11}},
      {[](TLcfgScreen& s) { s.AnimationPlaying = 1; }, {46, 1, 1}},
      {[](TLcfgScreen& s) { s.AnimationGlobal = 1; }, {47, 1, 1}},
      {[](TLcfgScreen& s) { s.WeatherKind = 2; }, {48, 1, 2}},
      {[](TLcfgScreen& s) { s.WeatherStrength = 1; }, {49, 1, 1}},
  };
  for (const Case& c : cases) {
    screen_.Clear();
    c.set(screen_);
    TByteWriter w;
    screen_.SaveToStream(w);
    std::vector<uint8_t> expected = c.bytes;
    expected.push_back(0);
    // The chunk ID names the failing case.
    EXPECT_EQ(w.Bytes(), expected) << int(c.bytes[0]);
  }

  // A pan offset outside the field, as another program may have saved it, is wrapped on loading.
  const std::vector<uint8_t> wide = {41, 2, 0xAE, 0x70 /* 6000 */, 0};
  TByteReader r(wide);
  // 6000 wraps to 6000 - 5120 = 880, the same field width that scrolling uses.
  screen_.LoadFromStream(r);
  EXPECT_EQ(screen_.PanX, 880);
}

// The whole picture the screen affects: a toned and flashed background moved by the shake, the
// map animation and the weather.
TVeliskBoard Picture(TLcfgScreen& screen, TVeliskSheet& background) {
  TVeliskBoard board(320, 240);
  screen.ApplyScreenColors(background);
  board.DrawSheet(screen.ShakeX, screen.ShakeY, background.BoundsRect(), background);
  screen.DrawMapAnimation(board);
  screen.DrawWeather(board);
  return board;
}

TEST_F(ScreenTest, ASaveTakenMidEffectLoadsBackToTheSamePictureAtTheNextFrames) {
  TLcfAnimationItem& a = ThreeFrameAnimation();
  // The three frames are replaced by twelve, each with a cell moved 3 pixels further right and
  // zoomed 5 more than the one before.
  a.Frames.Clear();
  for (int f = 0; f < 12; ++f) {
    a.Frames.Add();
    AddCell(a, f, f % 10, f * 3 - 10, 0).Zoom = 80 + f * 5;
  }
  AddFlash(a, 6, TFlashScope::Target, 31, 31, 0, 20);
  AddFlash(a, 9, TFlashScope::Screen, 0, 0, 31, 31);
  AddSound(a, 8, "Late");
  FakeCharacter& hero = map_.Add(kPlayer, 120, 150);

  screen_.SetScreenTone(30, 60, 140, 50, 60);
  screen_.SetShake(4, 6, 90);
  screen_.SetWeather(TWeatherKind::Rain, 2);
  screen_.ScrollScreen(40, -24);
  screen_.ShowMapAnimation(a.ID, kPlayer, TAnimPlacement::Target);
  // Seven updates leave the animation in its fourth frame, with the tone, shake and weather
  // effects all still running when the save is taken.
  Update(7);
  ASSERT_TRUE(screen_.AnimationShown());

  TByteWriter saved;
  screen_.SaveToStream(saved);
  Random otherRandom{99};
  // A differently seeded stream shows that nothing loaded depends on the random state.
  TLcfgScreen loaded(database_, resources_, system_, otherRandom, map_);
  TByteReader reader(saved.Bytes());
  loaded.LoadFromStream(reader);
  // After loading, the animation is bound again by its saved ID and target. Saving again must give
  // the same bytes.
  loaded.RebindMapAnimation();
  TByteWriter again;
  loaded.SaveToStream(again);
  EXPECT_EQ(again.Bytes(), saved.Bytes());
  EXPECT_EQ(loaded.AnimationCounter, 7);
  EXPECT_EQ(loaded.AnimationTarget, kPlayer);

  // The particles are not part of a save: hand them over, and let both draw from one stream.
  loaded.Particles() = screen_.Particles();
  // Reseeding both streams alike keeps particle rebirth identical on the two screens from here on.
  random_.Seed(5), otherRandom.Seed(5);

  TVeliskSheet background(320, 240);
  // Palette indices 20 to 59 in 8 x 8 blocks, over a palette where neighbouring entries differ, so
  // tone, flash and shake changes all show in the pixels.
  for (int y = 0; y < 240; ++y)
    for (int x = 0; x < 320; ++x) background.Scanline(y)[x] = static_cast<uint8_t>((x / 8 + y / 8) % 40 + 20);
  for (int i = 0; i < 256; ++i) background.SetPaletteEntry(i, uint8_t(i * 5), uint8_t(i * 3), uint8_t(255 - i));
  // The counter goes from 7 past 24, twice the 12 frames, so the end of the animation is compared
  // too.
  for (int frame = 0; frame < 24; ++frame) {
    SCOPED_TRACE(frame);
    SoundsPlayed();
    // Both screens flash the same hero in one map, so each screen's new flashes are counted apart:
    // the original's between before and mid, the loaded one's after mid.
    const size_t before = hero.flashes.size();
    screen_.UpdateScreen();
    const std::vector<std::string> sounds = SoundsPlayed();
    const size_t mid = hero.flashes.size();
    loaded.UpdateScreen();
    EXPECT_EQ(SoundsPlayed(), sounds);
    EXPECT_EQ(hero.flashes.size() - mid, mid - before) << "the target flashes alike";
    if (mid > before) {
      EXPECT_EQ(hero.flashes.back(), hero.flashes[mid - 1]);
    }
    const TVeliskBoard expected = Picture(screen_, background), actual = Picture(loaded, background);
    // Pixel for pixel, the loaded screen must draw exactly what the original draws at each of the
    // following frames.
    ASSERT_TRUE(std::equal(expected.Pixels(), expected.Pixels() + 320 * 240, actual.Pixels()));
  }
}

}  // namespace
}  // namespace kestel
