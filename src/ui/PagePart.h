// The template part of Page: finding a page's own elements by path.
#pragma once

#include <string>

#include "engine/DataError.h"
#include "engine/widgets/Element.h"

namespace vornak {

namespace page_detail {
// The cast gives null both for a missing element and for one of another type; the original pointer
// then tells which message to throw.
template <typename T>
T& Typed(engine::Element* element, const char* page, const std::string& path) {
  auto* typed = dynamic_cast<T*>(element);
  if (!typed) {
    throw engine::DataError("the page '" + std::string(page) + "' needs " +
                            std::string(element ? "a different kind of element at '" : "an element '") + path + "'");
  }
  return *typed;
}
}  // namespace page_detail

// Looks the page up from the root on each call, so it needs no Page object, whereas Part starts
// from the element already held.
template <typename T>
T& Page::FindIn(engine::Element& root, PageId id, const std::string& path) {
  return page_detail::Typed<T>(ElementIn(root, id).TryFind(path), PageTable(id).element, path);
}

template <typename T>
T& Page::Part(const std::string& path) const {
  return page_detail::Typed<T>(element_.TryFind(path), Info().element, path);
}

}  // namespace vornak
