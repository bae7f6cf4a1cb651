// cmake/wasm/api/host_fp_state.h: HostFlagsKept for the WebAssembly build, which finds this file
// before api/host_fp_state.h (cmake/wasm-module.cmake).
//
// WebAssembly has no floating-point exception flags, no traps and no control state: its
// arithmetic always rounds to nearest and never signals. So there is nothing a call could change
// and nothing to put back.
#pragma once

namespace lexfind {

class HostFlagsKept {
 public:
  HostFlagsKept() {}  // user-provided, as the x86 one's: an object of it is no unused variable
  ~HostFlagsKept() {}
  HostFlagsKept(const HostFlagsKept&) = delete;
  HostFlagsKept& operator=(const HostFlagsKept&) = delete;
};

}  // namespace lexfind
