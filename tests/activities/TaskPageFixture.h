// The tasks page on a headless scene: a task controller over labels and buttons of its own, with
// the game's reports recorded, loaded and past the start-up routines.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "activities/TaskController.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/Label.h"
#include "support/RecordingGameServices.h"
#include "support/TestScene.h"

namespace vornak::test {

class TaskPageFixture : public ::testing::Test {
 protected:
  TaskPageFixture()
      : tasks(
            TaskController::Services{scene->statsController, scene->experienceController, scene->fightController,
                                     scene->items, scene->monsters, scene->menuController, scene->localisation,
                                     scene->analytics, scene->random, scene->achievementReporter},
            TaskController::Elements{&info, &fightBtn, &completed, &preview, &previewLevel, &completeBtn, &resetBtn}) {
    scene->achievementReporter.SetGameServices(services);
  }

  void SetUp() override {
    stats().AcceptTOS(true);
    scene->Load();
    scene->Run(3.5);  // every start-up routine has run: inventories loaded, no popup pending
    scene->recordedEvents.TakeEvents();
    services.scores.clear();
    services.progress_.clear();
  }

  StatsController& stats() { return scene->statsController; }
  Items& items() { return scene->items; }
  std::string PopupText() { return scene->menuController.GetPopups().InfoPopupText->Text(); }

  TestScene scene;
  RecordingGameServices services;
  engine::Label info{"Info"};
  engine::Label completed{"Completed"};
  engine::Label previewLevel{"Level"};
  engine::Image preview{"Item"};
  engine::Button fightBtn{"Fight"};
  engine::Button completeBtn{"Complete"};
  engine::Button resetBtn{"NewTask"};
  TaskController tasks;
};

}  // namespace vornak::test
