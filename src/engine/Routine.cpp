#include "engine/Routine.h"

#include <stdexcept>

#include "engine/Scheduler.h"

namespace vornak::engine {

void Routine::promise_type::Awaiter::await_suspend(std::coroutine_handle<promise_type> routine) const {
  // Only the scheduler resumes routines; one resumed by hand has nobody to wake it up again.
  if (!promise->scheduler) throw std::logic_error("a routine can only wait when started by a Scheduler");
  promise->scheduler->ScheduleResume(routine, seconds);
}

}  // namespace vornak::engine
