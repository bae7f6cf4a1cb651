-- lexfind_host.lua: lexfind from LuaJIT through its FFI.
--
--   luajit lexfind_host.lua WORDS PATTERN...
--
-- Loads the word list WORDS, runs each PATTERN and prints its results, one per line, as the
-- command-line host `lexfind --words WORDS PATTERN...` does. The library is the file named by the
-- environment variable LEXFIND_LIBRARY, else the one for this process in the unpacked zip, two
-- folders up from this file: linux-x64/liblexfind.so, linux-x86/liblexfind.so,
-- linux-arm64/liblexfind.so, windows-x64/lexfind.dll or windows-x86/lexfind.dll.
-- scripts/test-samples checks its output against the command-line host's.
--
-- A LuaJIT program may also require it (with its folder on package.path): it then runs nothing of
-- the command line and returns its functions, load(path) (true, or nil and a message) and
-- find(pattern) (the words, a table of strings), and library, the namespace ffi.load gave.
--
--   local host = require("lexfind_host")
--   assert(host.load("/usr/share/dict/words"))
--   for _, word in ipairs(host.find("c%t")) do print(word) end
local ffi = require("ffi")

-- The declarations to copy. Numbers are double (an int or a float here reads the wrong register),
-- strings const char*. No calling convention is named: the FFI's default is cdecl, the library's.
ffi.cdef [[
double lx_load(const char* path);
double lx_find(const char* pattern);
double lx_get_result_count(void);
const char* lx_get_result(double index);
]]

-- This file's own path, the same whether it is run or required (arg[0] names the program that
-- was run, which is another file when this one is required, and arg is nil under luajit -e).
local source = debug.getinfo(1, "S").source
local this_file = source:sub(1, 1) == "@" and source:sub(2) or nil

local library = os.getenv("LEXFIND_LIBRARY")
if library == nil or library == "" then
  local here = this_file and this_file:match("^(.*)[/\\]") or "."
  local system, name = "linux", "liblexfind.so"
  if ffi.os == "Windows" then system, name = "windows", "lexfind.dll" end
  library = here .. "/../../" .. system .. "-" .. ffi.arch .. "/" .. name
end
local lx = ffi.load(library)

-- The words a pattern lists, as Lua strings. ffi.string copies each word: the library's pointer
-- stays valid only until the next lx_find, and a cdata pointer kept past it reads freed memory.
local function find(pattern)
  local words = {}
  if lx.lx_find(pattern) ~= 1 then error("lexfind: out of memory running " .. pattern) end
  local count = lx.lx_get_result_count()
  for i = 0, count - 1 do
    words[#words + 1] = ffi.string(lx.lx_get_result(i))
  end
  return words
end

-- Loads the word list at `path` into the library's one list: true, or nil and a message.
local function load_list(path)
  if lx.lx_load(path) ~= 1 then return nil, "cannot read the word list " .. path end
  return true
end

-- Required, or run as a program: the program is this file only when arg[0] names it.
if type(arg) ~= "table" or arg[0] == nil or arg[0] ~= this_file then
  return { load = load_list, find = find, library = lx }
end

if #arg < 2 then
  io.stderr:write("usage: luajit lexfind_host.lua WORDS PATTERN...\n")
  os.exit(2)
end
if not load_list(arg[1]) then
  io.stderr:write("lexfind_host.lua: cannot read the word list " .. arg[1] .. "\n")
  os.exit(1)
end
for n = 2, #arg do
  for _, word in ipairs(find(arg[n])) do
    io.write(word, "\n")
  end
end
