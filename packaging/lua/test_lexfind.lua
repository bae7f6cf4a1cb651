-- test_lexfind.lua: the Lua module lexfind as installed, against the command-line host.
--
--   LEXFIND_CLI=build/linux-x64/lexfind LEXFIND_SAMPLE_WORDS=data/words-sample.txt \
--   LEXFIND_WORDS=/usr/share/dict/american-english lua5.4 packaging/lua/test_lexfind.lua
--
-- Optional: LEXFIND_HUGE_WORDS (a list whose index does not fit in 64 MB: the refusal must be a
-- Lua error), LEXFIND_MODULE_DIR (the folder require must find lexfind.so in, so that an older
-- install elsewhere cannot pass for this one), and under LuaJIT LEXFIND_LIBRARY with
-- LEXFIND_EXAMPLES (examples/lua/lexfind_host.lua required as a module, on liblexfind.so).
-- scripts/test-lua runs it under each Lua from a rock tree. Prints each failure and exits 1.
-- Written for Lua 5.1 (and LuaJIT) to 5.4 alike: no integer division, goto or <close> outside a
-- chunk that only 5.4 compiles.
local lexfind = require("lexfind")

local function env(name)
  local value = os.getenv(name)
  if value == nil or value == "" then error("test_lexfind.lua: set " .. name, 0) end
  return value
end

local cli = env("LEXFIND_CLI")
local sample_path = env("LEXFIND_SAMPLE_WORDS")
local words_path = env("LEXFIND_WORDS")

local failures = {}
local function fail(message) failures[#failures + 1] = message end

local function quote(text) return "'" .. text:gsub("'", "'\\''") .. "'" end

-- The command's standard output, whole; stderr (the host's timings) dropped.
local function run(command)
  local pipe = assert(io.popen(command .. " 2>/dev/null"))
  local output = pipe:read("*a")
  pipe:close()
  return output
end

local function read_file(path)
  local file = assert(io.open(path, "rb"))
  local bytes = file:read("*a")
  file:close()
  return bytes
end

-- The words as the command-line host prints them: each followed by a newline.
local function as_lines(words)
  if #words == 0 then return "" end
  return table.concat(words, "\n") .. "\n"
end

-- A short picture of bytes that differ, for a failure's message.
local function show(text)
  if #text > 60 then text = text:sub(1, 60) .. "..." end
  return (string.format("%q", text):gsub("\\\n", "\\n"))
end

local function same_words(got, want)
  if #got ~= #want then return false end
  for i = 1, #want do
    if got[i] ~= want[i] then return false end
  end
  return true
end

-- Runs `body` as one check: an error inside it (an assert, or a raise from the module that
-- should not have come) is a failure under `name`.
local function check(name, body)
  local ok, message = pcall(body)
  if not ok then fail(name .. ": " .. tostring(message)) end
end

-- The call must raise, with `want` (a plain substring) in its message.
local function raises(name, want, call, ...)
  local ok, message = pcall(call, ...)
  if ok then
    fail(name .. ": did not raise")
  elseif not tostring(message):find(want, 1, true) then
    fail(name .. ": raised " .. show(tostring(message)) .. ", not " .. show(want))
  end
end

-- The module that was loaded is the one under test.
local module_dir = os.getenv("LEXFIND_MODULE_DIR")
if module_dir ~= nil and module_dir ~= "" then
  check("require finds the module under test", function()
    for template in package.cpath:gmatch("[^;]+") do
      local candidate = template:gsub("%?", "lexfind")
      local file = io.open(candidate, "rb")
      if file then
        file:close()
        assert(candidate == module_dir .. "/lexfind.so", "require takes " .. candidate)
        return
      end
    end
    error("no lexfind.so on package.cpath")
  end)
end

check("version", function()
  assert(type(lexfind.version) == "string" and lexfind.version:match("^%d+%.%d+%.%d+$"),
    "version " .. tostring(lexfind.version))
  local host = run(quote(cli) .. " --version")
  assert(host == "lexfind " .. lexfind.version .. "\n",
    "the host says " .. show(host) .. ", the module " .. lexfind.version)
end)

-- Patterns of every form, as scripts/test-samples runs them: letters, %, a leading and a trailing
-- *, both, an inner * (ignored), bytes that are ignored, the empty pattern.
local patterns = {
  "cat", "c%t", "ca*", "*at", "*%t", "*s", "*at*", "*", "**", "%", "a%", "*a*", "*an*", "12",
  "CAT", "", "qu*", "*ing", "%%%%%", "caf%", "c*t", "*%%%ing", "z*", "*q*", "é*", "*'s",
}

-- Each list as the module opens it and the file the host reads for it.
local sample_bytes = read_file(sample_path)
local lists = {
  {name = "sample", file = sample_path, bytes = sample_bytes, list = assert(lexfind.open(sample_path))},
  {name = "sample from_string", file = sample_path, bytes = sample_bytes,
   list = assert(lexfind.from_string(sample_bytes))},
  {name = "wamerican", file = words_path, bytes = read_file(words_path),
   list = assert(lexfind.open(words_path))},
}

for _, case in ipairs(lists) do
  local list = case.list
  check(case.name .. ": size", function()
    local _, lines = case.bytes:gsub("\n", "")
    assert(#list == lines and list:size() == lines,
      "#list " .. #list .. ", size() " .. list:size() .. ", lines " .. lines)
  end)
  check(case.name .. ": the host answers", function()
    assert(#list:find("*") > 0, "* lists nothing")
  end)
  for _, pattern in ipairs(patterns) do
    check(case.name .. ": " .. show(pattern), function()
      local words = list:find(pattern)
      local got = as_lines(words)
      local want = run(quote(cli) .. " --words " .. quote(case.file) .. " " .. quote(pattern))
      assert(got == want, "find gives " .. #words .. " words " .. show(got) .. ", the host "
        .. show(want))
      local count = list:count(pattern)
      assert(count == #words, "count " .. count .. ", #find " .. #words)
      assert(math.type == nil or math.type(count) == "integer", "count is a float")
    end)
  end
end

local sample = lists[1].list

-- A NUL byte inside a pattern is ignored, as any byte that is not a letter, % or *: the pattern
-- is taken with its length, not cut at the NUL.
local nul_patterns = {
  {"c\0%t", "c%t"},
  {"\0ca*", "ca*"},
  {"*an\0*", "*an*"},
  {"ca\0\0*", "ca*"},
}
for _, case in ipairs(nul_patterns) do
  local with_nul, plain = case[1], case[2]
  check("NUL in " .. show(with_nul), function()
    local want = sample:find(plain)
    assert(#want > 0, show(plain) .. " lists nothing")
    assert(same_words(sample:find(with_nul), want), "find differs from " .. show(plain))
    assert(sample:count(with_nul) == #want, "count differs from " .. show(plain))
  end)
end

-- Lists made from bytes: the words, and the bytes of each word as they stand (a NUL byte of its
-- own included).
local from_strings = {
  {bytes = "cat\ncot\n", pattern = "c%t", size = 2, words = {"cat", "cot"}},
  {bytes = "", pattern = "*", size = 0, words = {}},
  {bytes = "a\r\nb", pattern = "*", size = 1, words = {"a"}},
  {bytes = "c\0at\nca-t\n", pattern = "cat", size = 2, words = {"c\0at", "ca-t"}},
  {bytes = "\n\ncat\n", pattern = "cat", size = 3, words = {"cat"}},
  {bytes = "Cats\ncats\n", pattern = "*ats", size = 2, words = {"Cats", "cats"}},
}
for _, case in ipairs(from_strings) do
  check("from_string " .. show(case.bytes), function()
    local list = assert(lexfind.from_string(case.bytes))
    assert(#list == case.size, "size " .. #list)
    local words = list:find(case.pattern)
    assert(same_words(words, case.words), show(case.pattern) .. " gives " ..
      show(table.concat(words, "|")))
    list:close()
  end)
end

-- Files that do not open: nil and the path with the reason.
local missing = os.tmpname()
os.remove(missing)
local open_failures = {
  {path = missing, message = missing .. ": no such file"},
  {path = "/", message = "/: is a directory"},
  {path = "/proc/self/status", message = "/proc/self/status: not read in full"},
}
for _, case in ipairs(open_failures) do
  check("open " .. case.path, function()
    local list, message = lexfind.open(case.path)
    assert(list == nil, "gave a list")
    assert(message == case.message, "message " .. show(tostring(message)))
  end)
end

-- Arguments of the wrong type raise, as Lua's own functions do.
local argument_errors = {
  {"open()", function() return lexfind.open() end},
  {"open({})", function() return lexfind.open({}) end},
  {"open with a NUL byte", function() return lexfind.open(sample_path .. "\0x") end},
  {"from_string()", function() return lexfind.from_string() end},
  {"from_string(true)", function() return lexfind.from_string(true) end},
  {"find()", function() return sample:find() end},
  {"find({})", function() return sample:find({}) end},
  {"count(nil)", function() return sample:count(nil) end},
  {"find on a string", function() return sample.find("cat", "c%t") end},
  {"find on nil", function() return sample.find(nil, "c%t") end},
  {"size on a file", function() return sample.size(io.stdout) end},
  {"close on a table", function() return sample.close({}) end},
}
for _, case in ipairs(argument_errors) do raises(case[1], "bad argument", case[2]) end

-- A closed list raises on every use but close, which may come again (and __gc after it).
check("closed list", function()
  local list = assert(lexfind.open(sample_path))
  local words = list:find("c%t")
  list:close()
  list:close()
  assert(tostring(list):find("closed", 1, true), "tostring " .. tostring(list))
  collectgarbage("collect")
  assert(same_words(words, sample:find("c%t")), "the words found before close changed")
  local uses = {
    {"find", function() return list:find("c%t") end},
    {"count", function() return list:count("c%t") end},
    {"size", function() return list:size() end},
    {"#", function() return #list end},
  }
  for _, use in ipairs(uses) do raises("closed list: " .. use[1], "closed", use[2]) end
end)

-- An object whose finalizer runs `action`: a table on 5.2 and later, a proxy before.
local function finalized(action)
  if newproxy then
    local proxy = newproxy(true)
    getmetatable(proxy).__gc = action
    return proxy
  end
  return setmetatable({}, {__gc = action})
end

check("__gc", function()
  for i = 1, 200 do
    local list = assert(lexfind.from_string("cat\ncot\n" .. i .. "\n"))
    if i % 2 == 0 then list:close() end
  end
  collectgarbage("collect")
  collectgarbage("collect")
end)

-- Finalizers that search the same list while a long find copies its words (its allocations run
-- them): each search has a result object of its own, so the words come out whole.
check("finalizers searching during find", function()
  local words = lists[3].list
  local want = words:find("*")
  collectgarbage("stop")
  for _ = 1, 2000 do finalized(function() words:find("c%t") end) end
  collectgarbage("restart")
  assert(same_words(words:find("*"), want), "find * changed under finalizers")
  collectgarbage("collect")
end)

-- 5.4's to-be-closed variables close the list at the end of the block.
if _VERSION == "Lua 5.4" then
  check("<close>", function()
    local chunk = assert(load([[
      local lexfind = ...
      local kept
      do
        local list <close> = assert(lexfind.from_string("cat\n"))
        kept = list
        assert(#list == 1)
      end
      return kept]]))
    local kept = chunk(lexfind)
    raises("<close>: closed after the block", "closed", kept.size, kept)
  end)
end

-- The library refuses a list whose index would take more than half the memory the process may
-- have: a Lua error, not nil and a message, and not a crash. Run in a child under ulimit -v.
local huge = os.getenv("LEXFIND_HUGE_WORDS")
local interpreter = arg and arg[-1]
if huge ~= nil and huge ~= "" and interpreter then
  check("out of memory raises", function()
    local code = string.format(
      "package.cpath = %q; local lexfind = require('lexfind'); " ..
      "io.write(tostring(select(2, pcall(lexfind.open, %q))))", package.cpath, huge)
    local output = run("ulimit -v 64000; " .. quote(interpreter) .. " -e " .. quote(code))
    assert(output == "lexfind: out of memory", "the child wrote " .. show(output))
  end)
end

-- The FFI sample, required as a module: it returns its functions and runs no command line.
local library = os.getenv("LEXFIND_LIBRARY")
local examples = os.getenv("LEXFIND_EXAMPLES")
if jit and library and examples then
  check("examples/lua/lexfind_host.lua as a module", function()
    package.path = examples .. "/?.lua;" .. package.path
    local host = require("lexfind_host")
    assert(host.load(sample_path))
    for _, pattern in ipairs(patterns) do
      assert(same_words(host.find(pattern), sample:find(pattern)), "differs for " .. show(pattern))
    end
    local ok, message = host.load(missing)
    assert(ok == nil and message:find(missing, 1, true), "a missing list loaded")
  end)
end

local name = jit and jit.version or _VERSION
if #failures > 0 then
  for _, message in ipairs(failures) do io.stderr:write("FAIL: ", message, "\n") end
  io.stderr:write("test_lexfind.lua: ", #failures, " failed under ", name, "\n")
  os.exit(1)
end
print("   " .. name .. ": every check passed")
