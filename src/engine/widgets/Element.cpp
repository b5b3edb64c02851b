#include "engine/widgets/Element.h"

#include <stdexcept>

namespace vornak::engine {

bool Element::ActiveInHierarchy() const {
  for (const Element* e = this; e; e = e->parent_) {
    if (!e->active_) return false;
  }
  return true;
}

void Element::SetActive(bool active) {
  if (active_ == active) return;
  bool parentVisible = !parent_ || parent_->ActiveInHierarchy();
  active_ = active;
  if (parentVisible) NotifyVisibility(active);
}

void Element::NotifyVisibility(bool visible) {
  // Copies: a handler may add handlers while we walk the list.
  auto handlers = visible ? onEnable : onDisable;
  for (auto& handler : handlers) handler();
  for (auto& child : children_) {
    if (child->active_) child->NotifyVisibility(visible);
  }
}

Element* Element::TryFind(std::string_view path) {
  Element* current = this;
  while (!path.empty() && current) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    Element* next = nullptr;
    for (auto& child : current->children_) {
      if (child->name_ == part) {
        next = child.get();
        break;
      }
    }
    current = next;
  }
  return current;
}

Element& Element::Find(std::string_view path) {
  Element* found = TryFind(path);
  if (!found) throw std::out_of_range("no element '" + std::string(path) + "' under '" + Path() + "'");
  return *found;
}

std::string Element::Path() const {
  if (!parent_) return name_;
  return parent_->Path() + "/" + name_;
}

}  // namespace vornak::engine
