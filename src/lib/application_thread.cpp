#include "lib/application_thread.h"

#include <dlfcn.h>
#include <unistd.h>

#include <QCoreApplication>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace velko::lib {

namespace {

bool OnProcessMainThread() { return gettid() == getpid(); }

// Once a thread of ours runs in the library, the library must never be
// unmapped under it (a host's dlclose).
void KeepLibraryLoaded() {
  Dl_info info{};
  if (dladdr(reinterpret_cast<void*>(&RunOnApplicationThread), &info) == 0 || !info.dli_fname) return;
  dlopen(info.dli_fname, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
}

// A thread that runs one call at a time for the life of the process. It is
// never stopped or destroyed: it is still waiting when the process exits, so
// Qt's exit-time cleanup finds its thread data alive, as a main thread's is.
class CallThread {
 public:
  CallThread() {
    std::thread thread([this] { Loop(); });
    id_ = thread.get_id();
    thread.detach();
    KeepLibraryLoaded();
  }
  std::thread::id id() const { return id_; }

  void Run(const std::function<void()>& call) {
    std::unique_lock lock(mutex_);
    job_ = &call;
    wake_.notify_all();
    wake_.wait(lock, [this] { return job_ == nullptr; });
  }

 private:
  void Loop() {
    std::unique_lock lock(mutex_);
    for (;;) {
      wake_.wait(lock, [this] { return job_ != nullptr; });
      const std::function<void()>& call = *job_;
      lock.unlock();
      call();
      lock.lock();
      job_ = nullptr;
      wake_.notify_all();
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_;
  const std::function<void()>* job_ = nullptr;
  std::thread::id id_;
};

struct Home {
  std::recursive_mutex calls;   // recursive: a host's event handler may call again during a dialog
  bool chosen = false;
  std::thread::id thread;       // the application's thread once chosen
  CallThread* ours = nullptr;   // when that thread is the library's
};

// Never destroyed: the library's thread may still wait on it at exit.
Home& TheHome() {
  static Home* home = new Home;
  return *home;
}

}  // namespace

void RunOnApplicationThread(const std::function<void()>& call) {
  Home& home = TheHome();
  std::lock_guard lock(home.calls);
  // A host's own application: the call is its (on the host's thread, or
  // refused there); ours is never alive here, as calls wait for each other.
  if (QCoreApplication::instance()) {
    call();
    return;
  }
  if (!home.chosen) {
    if (!OnProcessMainThread()) {
      home.ours = new CallThread;
      home.thread = home.ours->id();
    } else {
      home.thread = std::this_thread::get_id();
    }
    home.chosen = true;
  }
  // A process main thread that is the home outlives every call made from
  // other threads, so those run where they are called.
  if (home.ours && home.thread != std::this_thread::get_id()) {
    home.ours->Run(call);
  } else {
    call();
  }
}

}  // namespace velko::lib
