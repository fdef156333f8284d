-- wrk: the leaderboard read the ranking screen makes (50 rows from the top).
wrk.method = "GET"
wrk.path = "/getLeardBoard?begin=0&count=50"
