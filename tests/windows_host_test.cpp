// What only a Windows host sees of lexfind.dll: the ordinals, the floating-point control word as
// _controlfp_s sets it, Windows paths, and the loader's attach and detach. Everything else a host
// sees is in host_library_test.cpp, which runs on Windows as well.
#include <gtest/gtest.h>
#include <windows.h>

#include <float.h>

#include <string>
#include <vector>

#include "tests/host_library.h"
#include "tests/temp_file.h"

using lexfind_test::HostLibrary;
using lexfind_test::TempFile;
using lexfind_test::lines;

#ifndef LEXFIND_LIBRARY_PATH
#error "LEXFIND_LIBRARY_PATH names the built library"
#endif

namespace {

// A path as a Windows program holds it: drive letter, backslashes.
std::string full_windows_path(const std::string& path) {
  char buffer[MAX_PATH];
  const DWORD length = GetFullPathNameA(path.c_str(), MAX_PATH, buffer, nullptr);
  return length > 0 && length < MAX_PATH ? std::string(buffer, length) : std::string();
}

class WindowsHostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dll_path = full_windows_path(LEXFIND_LIBRARY_PATH);
    ASSERT_NE(dll_path.find('\\'), std::string::npos) << dll_path;
    ASSERT_TRUE(lib.open(dll_path)) << lib.error();
  }

  void load_and_find(const std::vector<std::string>& words, const char* pattern) {
    TempFile file(lines(words));
    ASSERT_EQ(lib.lx_load(file.path().c_str()), 1.0);
    ASSERT_EQ(lib.lx_find(pattern), 1.0);
  }

  std::vector<std::string> results() {
    std::vector<std::string> found;
    const double count = lib.lx_get_result_count();
    for (double i = 0; i < count; ++i) found.push_back(lib.lx_get_result(i));
    return found;
  }

  std::string dll_path;
  HostLibrary lib;
};

struct ExportCase {
  WORD ordinal;
  const char* name;
};

const ExportCase EXPORTS[] = {
    {1, "lx_find"}, {2, "lx_get_result"}, {3, "lx_get_result_count"}, {4, "lx_load"}};

TEST_F(WindowsHostTest, EachExportByNameAndByOrdinalIsOneFunction) {
  for (const ExportCase& c : EXPORTS) {
    SCOPED_TRACE(c.name);
    void* by_name = lib.symbol(c.name);
    ASSERT_NE(by_name, nullptr);
    EXPECT_EQ(lib.symbol(MAKEINTRESOURCEA(c.ordinal)), by_name);
  }
  // Nothing beyond the four, and no decorated form of a name.
  EXPECT_EQ(lib.symbol(MAKEINTRESOURCEA(5)), nullptr);
  for (const char* name : {"_lx_find", "lx_find@4", "_lx_load", "LX_LOAD", "DllMain"}) {
    EXPECT_EQ(lib.symbol(name), nullptr) << name;
  }
}

struct ControlCase {
  unsigned int value;
  unsigned int mask;
  const char* what;
};

const ControlCase CONTROL_CASES[] = {
    {_RC_UP, _MCW_RC, "round upward"},
    {_RC_DOWN, _MCW_RC, "round downward"},
    {_RC_CHOP, _MCW_RC, "round toward zero"},
#if defined(__i386__) || defined(_M_IX86)
    // Direct3D 9 puts the x87 unit into single precision unless told otherwise.
    {_RC_UP | _PC_24, _MCW_RC | _MCW_PC, "round upward, 24-bit precision"},
#endif
};

TEST_F(WindowsHostTest, ControlWordSetByHostIsNeitherUsedNorChanged) {
  load_and_find({"two", "one", "six"}, "%%%");
  ASSERT_EQ(lib.lx_get_result_count(), 3.0);
  unsigned int original = 0;
  ASSERT_EQ(_controlfp_s(&original, 0, 0), 0);
  for (const ControlCase& c : CONTROL_CASES) {
    SCOPED_TRACE(c.what);
    unsigned int set = 0;
    ASSERT_EQ(_controlfp_s(&set, c.value, c.mask), 0);
    const char* third = lib.lx_get_result(2.9);
    const char* first = lib.lx_get_result(0.9);
    const char* past_end = lib.lx_get_result(4294967294.7);
    unsigned int after = 0;
    _controlfp_s(&after, 0, 0);
    unsigned int restored = 0;
    _controlfp_s(&restored, original, c.mask);
    EXPECT_EQ(after, set);
    EXPECT_STREQ(third, "two");
    EXPECT_STREQ(first, "one");
    EXPECT_STREQ(past_end, "");
  }
}

TEST_F(WindowsHostTest, WordListByWindowsPathWithCrLf) {
  TempFile file("cat\r\nscat\r\nat\r\ndog\r\n");
  const std::string path = full_windows_path(file.path());
  ASSERT_EQ(path.find('/'), std::string::npos) << path;
  ASSERT_EQ(path.substr(1, 2), ":\\") << path;
  ASSERT_EQ(lib.lx_load(path.c_str()), 1.0);
  ASSERT_EQ(lib.lx_find("*at"), 1.0);
  EXPECT_EQ(results(), (std::vector<std::string>{"cat", "scat", "at"}));
}

TEST_F(WindowsHostTest, FreeLibraryDetachesAndLoadLibraryStartsEmpty) {
  load_and_find({"cat", "scat"}, "*at");
  ASSERT_EQ(lib.lx_get_result_count(), 2.0);
  lib.close();
  // The module is gone from the process: the detach ran, not just a reference count going down.
  EXPECT_EQ(GetModuleHandleA(dll_path.c_str()), nullptr);
  ASSERT_TRUE(lib.open(dll_path)) << lib.error();
  EXPECT_EQ(lib.lx_get_result_count(), 0.0);
  EXPECT_STREQ(lib.lx_get_result(0), "");
  ASSERT_EQ(lib.lx_find("*"), 1.0);
  EXPECT_EQ(lib.lx_get_result_count(), 0.0);
}

DWORD WINAPI do_nothing(LPVOID) { return 0; }

TEST_F(WindowsHostTest, ThreadAttachAndDetachChangeNothing) {
  load_and_find({"cat", "scat"}, "*at");
  const char* held = lib.lx_get_result(1);
  for (int i = 0; i < 3; ++i) {  // each thread start and exit is a notification to the DLL
    HANDLE thread = CreateThread(nullptr, 0, do_nothing, nullptr, 0, nullptr);
    ASSERT_NE(thread, nullptr);
    WaitForSingleObject(thread, INFINITE);
    CloseHandle(thread);
  }
  EXPECT_EQ(lib.lx_get_result(1), held);
  EXPECT_EQ(results(), (std::vector<std::string>{"cat", "scat"}));
  ASSERT_EQ(lib.lx_find("c%t"), 1.0);
  EXPECT_EQ(results(), (std::vector<std::string>{"cat"}));
}

}  // namespace
