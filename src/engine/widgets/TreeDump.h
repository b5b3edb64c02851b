// The widget tree as text, for the console's "tree" command: one line per element, indented two
// spaces a level, with the state a tester looks for (shown or hidden, texts, values).
#pragma once

#include <string>

#include "engine/widgets/Element.h"

namespace vornak::engine {

// "name [Kind] shown|hidden" (the element's own flag), then " interactable=0" for a disabled
// button, ` text="..."` for a label, " value=..." for a slider, toggle (1/0), dropdown (the index)
// and input field (the quoted text). Texts are escaped (\", \\, \n, \t, \r, \xNN).
std::string DumpTree(const Element& element, int depth = 0);

}  // namespace vornak::engine
