// A node of the widget tree: a name, children, and a shown/hidden flag whose changes are announced
// to the node and to every descendant whose visibility on screen changes with it.
#pragma once

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace vornak::engine {

class Element {
 public:
  explicit Element(std::string name) : name_(std::move(name)) {}
  virtual ~Element() = default;
  Element(const Element&) = delete;
  Element& operator=(const Element&) = delete;

  const std::string& Name() const { return name_; }
  Element* Parent() const { return parent_; }
  const std::vector<std::unique_ptr<Element>>& Children() const { return children_; }

  template <typename T, typename... Args>
  T& Add(Args&&... args) {
    auto child = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *child;
    child->parent_ = this;
    children_.push_back(std::move(child));
    return ref;
  }

  // Own flag; an element is visible on screen only when it and all its ancestors are shown.
  bool ActiveSelf() const { return active_; }
  bool ActiveInHierarchy() const;
  void SetActive(bool active);

  // Finds a descendant by a "/"-separated path of names; throws std::out_of_range naming the path.
  Element& Find(std::string_view path);
  Element* TryFind(std::string_view path);
  template <typename T>
  T& Get(std::string_view path) {
    auto* typed = dynamic_cast<T*>(&Find(path));
    if (!typed) throw std::out_of_range("element '" + std::string(path) + "' is not of the expected kind");
    return *typed;
  }
  std::string Path() const;
  // At scene load everything shown "becomes visible": announces it once for this subtree.
  void AnnounceShownAtLoad() {
    if (ActiveInHierarchy()) NotifyVisibility(true);
  }

  // Called when the element becomes visible on screen, or stops being so.
  std::vector<std::function<void()>> onEnable;
  std::vector<std::function<void()>> onDisable;

 private:
  void NotifyVisibility(bool visible);
  std::string name_;
  Element* parent_ = nullptr;
  std::vector<std::unique_ptr<Element>> children_;
  bool active_ = true;
};

}  // namespace vornak::engine
