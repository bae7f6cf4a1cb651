-- The Lua module of lexfind, built from the source tree:
--
--   luarocks make packaging/lua/lexfind-1.2.0-1.rockspec     (from the top of the tree)
--   luarocks make                                             (from packaging/lua)
--
-- CMake builds the module with the library linked into it (cmake/lua-module.cmake), in
-- build/lua-rock of the tree, against the headers of the Lua that luarocks builds for; the rock
-- installs that one file, lexfind.so. Add --pack-binary-rock for a rock to install elsewhere.
-- The version is include/lexfind.h's.
rockspec_format = "3.0"
package = "lexfind"
version = "1.2.0-1"

-- Built where it stands (luarocks make): no registry publishes it, so nothing is fetched.
source = {
  url = "file://.",
}

description = {
  summary = "Word-pattern queries against a word list (c%t, ca*, *ing, *an*)",
  detailed = [[
lexfind answers word-pattern queries (c%t, ca*, *ing, *an*) against a word list, through a suffix
trie over the letters a to z. This module gives Lua word lists as objects: lexfind.open(path),
lexfind.from_string(bytes), list:find(pattern), list:count(pattern), #list, list:close(). The
pattern syntax and the order of results: include/lexfind_api.h.]],
  license = "MIT",
  maintainer = "the lexfind authors",
  -- Where the project lives: none public yet, so the field stands empty until there is one.
  homepage = "",
}

dependencies = {
  "lua >= 5.1, < 5.5",
}

-- The commands find the top of the tree from either place luarocks make runs in. CMake takes the C
-- compiler from CC, which luarocks sets; the C++ compiler is the system's.
build = {
  type = "command",
  build_command = [[
root=. && { [ -f include/lexfind.h ] || root=../..; } &&
"$(CMAKE)" -S "$root" -B "$root/build/lua-rock" -DCMAKE_BUILD_TYPE=Release \
  -DLEXFIND_TESTS=OFF -DLEXFIND_CLI=OFF -DLEXFIND_PACKAGE=OFF -DLEXFIND_INSTALL=OFF \
  -DLEXFIND_LUA=ON "-DLUA_INCLUDE_DIR=$(LUA_INCDIR)" &&
"$(CMAKE)" --build "$root/build/lua-rock" -j 4 --target lexfind_lua]],
  install_command = [[
root=. && { [ -f include/lexfind.h ] || root=../..; } &&
mkdir -p "$(LIBDIR)" && cp "$root/build/lua-rock/lua/lexfind.so" "$(LIBDIR)/lexfind.so"]],
}
