/*
 * Collects pointers to the overlays and popups of the main scene by looking up fixed paths below
 * the root. The paths have to match the element names in the layout, so renaming an element there
 * means changing its path here.
 */
#include "ui/MainLayout.h"

#include "engine/widgets/Image.h"

namespace vornak {

// The first failed lookup throws, so a partly filled layout is not returned. The pointers refer
// into the tree and are valid only while its elements live.
MainLayout MainLayout::Find(engine::Element& root) {
  MainLayout layout;
  layout.autoGUI = Need<engine::Element>(root, "Overlays/AutoGUI");
  layout.blacksmithMiniGame = Need<engine::Element>(root, "Overlays/BSMiniGame");
  layout.exitDialog = Need<engine::Element>(root, "Overlays/ExitDialog");
  layout.popups.InfoPopup = Need<engine::Element>(root, "Popups/InfoPopup");
  layout.popups.InfoPopupText = Need<engine::Label>(root, "Popups/InfoPopup/Panel/Text");
  layout.popups.DialogPopup = Need<engine::Element>(root, "Popups/DialogPopup");
  layout.popups.DialogPopupText = Need<engine::Label>(root, "Popups/DialogPopup/Panel/Text");
  layout.popups.DialogPopupBtn = Need<engine::Button>(root, "Popups/DialogPopup/Panel/Button");
  layout.popups.DialogPopupBtnText = Need<engine::Label>(root, "Popups/DialogPopup/Panel/Button/Text");
  layout.popups.DialogPopupPicture = Need<engine::Element>(root, "Popups/DialogPopup/Panel/Picture");
  layout.popups.DialogPopupPictureImage = Need<engine::Image>(root, "Popups/DialogPopup/Panel/Picture/Item");
  layout.popups.blacksmithStatus = Need<engine::Element>(root, "Popups/BlacksmithStatus");
  layout.popups.blacksmithStatusText = Need<engine::Label>(root, "Popups/BlacksmithStatus/Text");
  layout.popups.TOSPopup = Need<engine::Element>(root, "Popups/TOSPopup");
  return layout;
}

}  // namespace vornak
