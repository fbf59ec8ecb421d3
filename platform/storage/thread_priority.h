#pragma once
// The store's own threads wake when work arrives and whenever one of their syncs completes; waking
// must not preempt the game's thread in the middle of a frame. A batch thread gets its fair share
// of the processor but waits for its turn after waking.

#include <pthread.h>
#include <sched.h>

namespace tf {

#ifdef SCHED_BATCH
inline constexpr int kBackgroundPolicy = SCHED_BATCH;
#else
inline constexpr int kBackgroundPolicy = SCHED_OTHER;
#endif

/// Sets the calling thread's scheduling policy (SCHED_OTHER or kBackgroundPolicy).
inline void RunAs(int policy) {
  sched_param param{};
  pthread_setschedparam(pthread_self(), policy, &param);
}

/// While a background thread holds up others, it runs as an ordinary thread, so that it goes on
/// at once after each of its syncs.
struct UrgentScope {
  UrgentScope() { RunAs(SCHED_OTHER); }
  ~UrgentScope() { RunAs(kBackgroundPolicy); }
  UrgentScope(const UrgentScope&) = delete;
  UrgentScope& operator=(const UrgentScope&) = delete;
};

}  // namespace tf
