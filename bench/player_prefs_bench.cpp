// Stored-settings writes on the main thread: the worst and the 99th-percentile write of a long
// run of SetInt, against the same upserts on a bare SQLite connection with SQLite's own
// checkpointing, in the same run. The bare connection stalls whenever a write crosses the log's
// checkpoint limit; the store hands checkpoints to a thread of its own.

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/storage/player_prefs.h"

namespace {

std::filesystem::path Fresh(const char* name) {
  auto dir = std::filesystem::temp_directory_path() / "tinyfixes-prefs-bench";
  std::filesystem::create_directories(dir);
  auto file = dir / name;
  for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(file.string() + suffix);
  return file;
}

template <class Write>
void Latencies(benchmark::State& state, Write&& write) {
  constexpr int Writes = 20000;
  std::vector<double> micros(Writes);
  for (auto _ : state) {
    for (int i = 0; i < Writes; ++i) {
      auto begin = std::chrono::steady_clock::now();
      write(i);
      micros[i] = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - begin).count();
    }
  }
  std::sort(micros.begin(), micros.end());
  state.counters["p50_us"] = micros[Writes / 2];
  state.counters["p99_us"] = micros[Writes * 99 / 100];
  state.counters["max_us"] = micros.back();
  state.counters["over_1ms"] = static_cast<double>(micros.end() - std::upper_bound(micros.begin(), micros.end(), 1000.0));
}

void StoreSetInt(benchmark::State& state) {
  tf::PlayerPrefs::Open(Fresh("store.sqlite"));
  Latencies(state, [](int i) { tf::PlayerPrefs::SetInt("key" + std::to_string(i % 64), i); });
  tf::PlayerPrefs::Close();
}
BENCHMARK(StoreSetInt)->Iterations(1)->Unit(benchmark::kMillisecond);

// Baseline: the same upsert through SQLite alone, checkpointing inside the write as it does by default.
void BareSqliteUpsert(benchmark::State& state) {
  sqlite3* db = nullptr;
  sqlite3_open(Fresh("bare.sqlite").c_str(), &db);
  sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;"
                   "CREATE TABLE prefs(key TEXT PRIMARY KEY, kind INTEGER NOT NULL, value)", nullptr, nullptr, nullptr);
  sqlite3_stmt* upsert = nullptr;
  sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO prefs(key, kind, value) VALUES(?1, 0, ?2)", -1, &upsert, nullptr);
  Latencies(state, [&](int i) {
    std::string key = "key" + std::to_string(i % 64);
    sqlite3_bind_text(upsert, 1, key.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_int(upsert, 2, i);
    sqlite3_step(upsert);
    sqlite3_reset(upsert);
  });
  sqlite3_finalize(upsert);
  sqlite3_close(db);
}
BENCHMARK(BareSqliteUpsert)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
