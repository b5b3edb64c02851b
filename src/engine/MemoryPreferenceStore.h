// A preference store held in memory, for unit tests: transactions and pending files behave as in
// the file store, and a commit writes nothing.
#pragma once

#include "engine/PreferenceStore.h"

namespace vornak::engine {

class MemoryPreferenceStore final : public PreferenceStore {
 protected:
  void Persist(const Batch& /*batch*/) override {}
};

}  // namespace vornak::engine
