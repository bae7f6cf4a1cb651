// tests/test_threads.h: run_threads, which runs a function on several threads at once and waits
// for them all. Windows builds use the system's threads: MinGW-w64's win32 thread model has no
// std::thread.
#pragma once

#include <functional>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#else
#include <thread>
#endif

namespace lexfind_test {

struct ThreadJob {
  const std::function<void(int)>* work;
  int number;
};

#ifdef _WIN32
inline DWORD WINAPI run_thread_job(LPVOID argument) {
  const ThreadJob& job = *static_cast<ThreadJob*>(argument);
  (*job.work)(job.number);
  return 0;
}
#endif

// Calls work(0) .. work(count - 1), each on a thread of its own, all at the same time.
inline void run_threads(int count, const std::function<void(int)>& work) {
  std::vector<ThreadJob> jobs;
  for (int t = 0; t < count; ++t) jobs.push_back(ThreadJob{&work, t});
#ifdef _WIN32
  std::vector<HANDLE> threads;
  for (ThreadJob& job : jobs) threads.push_back(CreateThread(nullptr, 0, run_thread_job, &job, 0, nullptr));
  for (HANDLE thread : threads) {
    WaitForSingleObject(thread, INFINITE);
    CloseHandle(thread);
  }
#else
  std::vector<std::thread> threads;
  for (const ThreadJob& job : jobs) threads.emplace_back(*job.work, job.number);
  for (std::thread& thread : threads) thread.join();
#endif
}

}  // namespace lexfind_test
