// The popups the game's state asks for, shown as it announces them: a level milestone reached in
// play, the day's reward, and the terms still to accept.
#pragma once

namespace vornak {

class GameManager;
class Localisation;
class MenuController;
class StatsController;

class NoticePopups {
 public:
  NoticePopups(StatsController& stats, GameManager& gameManager, MenuController& menuController,
               Localisation& localisation);

  // The milestone phrase of a level, or null when the level has none.
  static const char* MilestonePhrase(int level);
};

}  // namespace vornak
