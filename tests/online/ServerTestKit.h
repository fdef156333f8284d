// The game server's storages for tests: SQLite in memory, or PostgreSQL in a schema of this test
// process's own (the database is named by CORVANE_TEST_POSTGRES, which scripts/with-postgres.sh sets;
// without it the PostgreSQL cases skip). Plus the raw requests the server tests send.
#pragma once
#include <gtest/gtest.h>
#include <httplib.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>
#include <pqxx/pqxx>

#include "platform/HttpRequest.h"
#include "server/PostgresStore.h"
#include "server/SqliteStore.h"

namespace corvane::testkit {

inline const char* PostgresServer() {
    const char* c = std::getenv("CORVANE_TEST_POSTGRES");
    return c && *c ? c : nullptr;
}

// A connection string into a schema of this test's own, so tests running side by side never meet.
inline std::string PostgresConninfo() {
    static std::string conninfo;
    if (conninfo.empty()) {
        const std::string schema = "t" + std::to_string(getpid());
        pqxx::connection c(PostgresServer());
        pqxx::work w(c);
        w.exec("CREATE SCHEMA IF NOT EXISTS " + w.quote_name(schema));
        w.commit();
        conninfo = std::string(PostgresServer()) + " options=-csearch_path=" + schema;
    }
    return conninfo;
}

inline std::unique_ptr<server::GameStore> MakeStore(const std::string& kind, bool fresh = true) {
    if (kind == "sqlite") {
        auto s = std::make_unique<server::SqliteStore>(":memory:");
        s->Prepare();
        return s;
    }
    auto s = std::make_unique<server::PostgresStore>(PostgresConninfo(), 8);
    if (fresh) s->DropEverything();
    s->Prepare();
    return s;
}

#define CORVANE_SKIP_WITHOUT_POSTGRES(kind)                                                            \
    if ((kind) == std::string("postgres") && !corvane::testkit::PostgresServer())                       \
    GTEST_SKIP() << "no PostgreSQL: set CORVANE_TEST_POSTGRES (scripts/with-postgres.sh does)"

using Fields = std::vector<std::pair<std::string, std::string>>;

inline std::string Query(const Fields& fields) {
    std::string q;
    for (const auto& [k, v] : fields) q += (q.empty() ? "?" : "&") + k + "=" + platform::UrlEncode(v);
    return q;
}
inline std::string Form(const Fields& fields) { return Query(fields).substr(fields.empty() ? 0 : 1); }

}  // namespace corvane::testkit
