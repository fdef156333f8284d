-- wrk: leaderboard updates for the seeded players, random scores; every thread keeps the highest
-- score it posted per player, and done() writes them out so the caller can check none was lost.
-- Each line of the players' file: pid and secret.
local pids, secrets = {}, {}
for line in io.lines(os.getenv("CORVANE_BENCH_PIDS")) do
  local pid, secret = line:match("(%S+) (%S+)")
  pids[#pids + 1] = pid
  secrets[#secrets + 1] = secret
end

local threads = {}
function setup(thread)
  thread:set("id", #threads + 1)
  table.insert(threads, thread)
end

best = {}
function init(args)
  math.randomseed(id * 7919 + tonumber(os.getenv("CORVANE_BENCH_SEED") or "0"))
end

function request()
  local i = math.random(#pids)
  local score = math.random(0, 2000000000)
  if best[i] == nil or score > best[i] then best[i] = score end
  local body = "pid=" .. pids[i] .. "&count=" .. score .. "&name=bench&head=&secret=" .. secrets[i]
  return wrk.format("POST", "/updateLeardBoard", {["Content-Type"] = "application/x-www-form-urlencoded"}, body)
end

function done(summary, latency, requests)
  local merged = {}
  for _, t in ipairs(threads) do
    local b = t:get("best")
    for i, s in pairs(b) do
      if merged[i] == nil or s > merged[i] then merged[i] = s end
    end
  end
  local f = io.open(os.getenv("CORVANE_BENCH_EXPECT"), "w")
  for i, s in pairs(merged) do f:write(pids[i], " ", s, "\n") end
  f:close()
end
