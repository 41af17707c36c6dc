// TLcfMenuScene (scene 1): the menu opened from the map. Commands, gold and the party's status;
// from there the item list, the skill list of a member, the equipment screen, the save screen
// and the end-game question. It uses items and skills outside battle: an item or skill that
// changes nothing buzzes and is not spent. With an empty party only save and end game answer.
//
// Each sub-screen change fades out, builds the new screen's windows and fades in. Closing the
// menu goes back to the field.
#pragma once

#include <memory>

#include "menus/EquipWindow.h"
#include "menus/MenuWindows.h"
#include "presentation/GameWindows.h"
#include "presentation/PartyWindowSource.h"
#include "shell/LS_Base.h"

namespace kestel {

class TLcfMenuScene : public TLcfScene {
  // What the gold, item and skill windows show; made before them.
  TLcfPartyWindowSource source_;

public:
  enum TScreen {
    msCommands = 0, msItems = 1, msItemTarget = 2, msSkills = 3, msSkillTarget = 4, msTeleport = 5,
    msEquipment = 6, msEndGame = 7,
  };
  // Rows of the command window.
  enum TCommand { mcItems = 0, mcSkills = 1, mcEquipment = 2, mcSave = 3, mcEndGame = 4 };

  explicit TLcfMenuScene(TGameContext& game);
  void Reset() override;
  void Draw() override;
  void Step() override;

  int Screen = msCommands;
  bool Started = false;
  int ItemTopRow = 0, ItemCursor = 0;
  int SkillTopRow = 0, SkillCursor = 0;
  // The item being used; 0 while a skill of the skill list is used.
  int SourceItemId = 0;
  int SkillId = 0;
  // The member chosen on the status window (skills, equipment).
  int MemberIndex = 0;

  TLcfWindow CommandWindow;
  TLcfGoldWindow GoldWindow;
  TLcfMenuStatusWindow1 StatusWindow;
  TLcfMenuStatusWindow2 TargetWindow;
  TLcfItemWindow ItemWindow;
  // Made for the member whose skills are shown.
  std::unique_ptr<TLcfSkillWindow> SkillWindow;
  TLcfTeleportWindow TeleportWindow;
  TLcfEquipWindow EquipWindow;
  TLcfEndWindow EndWindow;

private:
  void SetUp();
  void ReleaseWindows();
  // Fades out, builds `screen`'s windows and fades in.
  void ChangeScreen(int screen);
  void BuildScreen();
  void BuildCommands();
  // The target list and what is used; the cursor on `position` (the first member by default).
  void OpenTargets(int position = 0);
  // Closes the menu with a fade of `step` and goes to scene `next`.
  void CloseMenu(int step, int next);

  void StepCommands();
  void StepMemberChoice();
  void StepItems();
  void StepItemTarget();
  void StepSkills();
  void StepSkillTarget();
  void StepTeleport();
  void StepEquipment();
  void StepEndGame();

  // What a skill of kind other than ordinary does at once, or the target list of an ordinary one.
  void PerformSkillKind();
  // Applies SkillId to its targets; the user and the cost by SourceItemId.
  void ApplySkillToTargets();
  // The member who uses the skill: for an item the highest level among those who may use it and
  // can act, else the chosen member; null when nobody can.
  TLcfgPlayerItem* SkillUser() const;
  void PayCost();
  void PlaySkillAnimationSound(const TLcfSkillItem& skill);
  TMenuTarget TargetOfScope(const TLcfSkillItem& skill) const;
  void RememberItemPosition();
  bool PartyEmpty() const;
  TLcfgPlayerItem* Member(int position) const;

  int command_ = mcItems;
  // The status window holds the cursor for this command (skills or equipment).
  bool choosingMember_ = false;
};

}  // namespace kestel
