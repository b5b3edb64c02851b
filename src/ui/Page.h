// One page of the main scene as an object: its element, its status block and its back button,
// found from the page table. A page class derives from it to find its own elements, bind its
// buttons and read the model; MainScene only builds them.
#pragma once

#include <string>

#include "engine/Component.h"
#include "ui/PageId.h"
#include "ui/StatusBar.h"

namespace vornak {

namespace engine {
class Button;
class Element;
}  // namespace engine
class GameManager;
class Localisation;
class MenuController;

class Page : public engine::Component {
 public:
  struct Refs {
    engine::Element& root;  // the scene root
    MenuController& menuController;
    GameManager& gameManager;
    Localisation& localisation;
  };

  // Throws DataError naming the first part of the page that is missing.
  Page(PageId id, const Refs& refs);
  Page(const Page&) = delete;
  Page& operator=(const Page&) = delete;

  PageId Id() const { return id_; }
  const PageInfo& Info() const { return PageTable(id_); }
  engine::Element& Element() const { return element_; }
  StatusBar& Status() { return status_; }
  // The page's back button; the start page has none.
  engine::Button* BackButton() const { return back_; }
  // Navigation has just brought the page in (its slide has begun).
  virtual void Shown() {}

  // A part of page `id` under the scene root, for the components built before the page object;
  // throws DataError when it is missing.
  template <typename T>
  static T& FindIn(engine::Element& root, PageId id, const std::string& path);
  static engine::Element& ElementIn(engine::Element& root, PageId id);

 protected:
  // A part of this page by its path under the page's element; throws DataError when missing.
  template <typename T>
  T& Part(const std::string& path) const;
  static std::string PathOf(PageId id);

 private:
  PageId id_;
  engine::Element& element_;
  StatusBar status_;
  engine::Button* back_ = nullptr;
};

}  // namespace vornak

#include "ui/PagePart.h"
