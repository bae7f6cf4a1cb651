-- bench/lua_bench.lua: the Lua module (packaging/lua) timed on the bench's patterns, for
-- scripts/bench-lua, which times the C host (bench/api_host_bench) right beside it.
--
--   lua bench/lua_bench.lua WORDS REPS PATTERN...
--
-- For each pattern prints one line, pattern TAB results TAB find_us: list:find(pattern), the
-- words made Lua strings in a table, as a Lua host takes them, in microseconds a call, the median
-- of REPS runs; each run times a batch of calls that takes a millisecond at least, so that the
-- clock's resolution does not weigh on searches of a fraction of a microsecond. The module is
-- found on package.cpath, which scripts/bench-lua sets.
local lexfind = require("lexfind")

local words, reps = arg[1], tonumber(arg[2])
local list = assert(lexfind.open(words))

local MIN_BATCH_S = 0.001

-- Seconds a call of find(pattern), over a batch of `calls` calls.
local function time_batch(pattern, calls)
  local start = os.clock()
  for _ = 1, calls do list:find(pattern) end
  return (os.clock() - start) / calls
end

for i = 3, #arg do
  local pattern = arg[i]
  local results = #list:find(pattern)
  local calls = 1
  while time_batch(pattern, calls) * calls < MIN_BATCH_S do calls = calls * 2 end
  local runs = {}
  for r = 1, reps do runs[r] = time_batch(pattern, calls) end
  table.sort(runs)
  io.write(string.format("%s\t%d\t%.4f\n", pattern, results, runs[math.floor((reps + 1) / 2)] * 1e6))
end
list:close()
