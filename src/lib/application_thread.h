#pragma once
// The thread the library's own Qt application lives on. Qt takes the first
// thread that uses it as its main thread for the rest of the process, and
// its exit-time cleanup assumes that thread is still there: a host's thread
// that ends after a call would leave Qt's objects pointing at freed thread
// data. So the first call fixes the thread: the host's main thread when the
// call comes from there, else a thread of the library's own that waits for
// calls until the process ends, and every later call that makes its own
// application runs there.
#include <functional>

namespace velko::lib {

// Runs `call` on that thread and returns when it has returned; one call at a
// time, whichever thread calls. While a host's Qt application exists,
// `call` runs on the calling thread. `call` must not throw. Throws
// std::system_error when the library's thread cannot be started.
void RunOnApplicationThread(const std::function<void()>& call);

}  // namespace velko::lib
