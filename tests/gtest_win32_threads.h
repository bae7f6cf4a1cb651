// tests/gtest_win32_threads.h: lets GoogleTest build with MinGW-w64's win32 thread model, whose
// C++ library (GCC 12) has no std::mutex. GoogleTest uses its own Win32 primitives on Windows
// except in Notification, which this header supplies on a Win32 event instead. tests/CMakeLists.txt
// puts it ahead of every source that includes GoogleTest.
#pragma once

#include <windows.h>

namespace testing {
namespace internal {

class Notification {
 public:
  Notification() : event_(CreateEventA(nullptr, TRUE, FALSE, nullptr)) {}
  ~Notification() { CloseHandle(event_); }
  Notification(const Notification&) = delete;
  Notification& operator=(const Notification&) = delete;

  void Notify() { SetEvent(event_); }
  void WaitForNotification() { WaitForSingleObject(event_, INFINITE); }

 private:
  HANDLE event_;
};

}  // namespace internal
}  // namespace testing

#define GTEST_HAS_NOTIFICATION_ 1
