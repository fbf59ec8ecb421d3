// Stored-settings writes on the main thread: a long run of SetInt against the same upserts on a
// bare SQLite connection with SQLite's own checkpointing, the two taking turns write by write so
// that the machine's noise falls on both alike. The bare connection writes and syncs inside the
// call; the store only hands the change to its writer thread.
//
// Counters: p50_us, p99_us, max_us and over_1ms of the store's SetInt calls, bare_* the same for
// the bare upserts, ratio_p50 / ratio_p99 the store's percentile over the bare one's, save_ms the
// Save after the run (the writer catching up, then the checkpoint and its sync) and bare_save_ms
// the same checkpoint on the bare connection, and wal_max_mib / bare_wal_max_mib the largest size
// each write-ahead log reached (looked at after every write, outside the timed part).

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <system_error>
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

// Baseline: the same upsert through SQLite alone, checkpointing inside the write as it does by default.
class BareSqlite {
 public:
  BareSqlite() {
    sqlite3_open(Fresh("bare.sqlite").c_str(), &db_);
    sqlite3_exec(db_, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;"
                      "CREATE TABLE prefs(key TEXT PRIMARY KEY, kind INTEGER NOT NULL, value)", nullptr, nullptr, nullptr);
    // The store's own statement, with the kind fixed.
    sqlite3_prepare_v2(db_,
                       "INSERT INTO prefs(key, kind, value) VALUES(?1, 0, ?2) "
                       "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value",
                       -1, &upsert_, nullptr);
  }
  ~BareSqlite() {
    sqlite3_finalize(upsert_);
    sqlite3_close(db_);
  }
  void SetInt(const std::string& key, int value) {
    sqlite3_bind_text(upsert_, 1, key.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_int(upsert_, 2, value);
    sqlite3_step(upsert_);
    sqlite3_reset(upsert_);
  }
  // What the store's Save does once everything is written.
  void Save() { sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr); }

 private:
  sqlite3* db_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
};

double MiBOf(const std::filesystem::path& file) {
  std::error_code error;
  auto bytes = std::filesystem::file_size(file.string() + "-wal", error);
  return error ? 0.0 : static_cast<double>(bytes) / (1024.0 * 1024.0);
}

template <class Write>
double MicrosOf(Write&& write) {
  auto begin = std::chrono::steady_clock::now();
  write();
  return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - begin).count();
}

// Sorts `micros` and reports its percentiles under `prefix`.
void Report(benchmark::State& state, const std::string& prefix, std::vector<double>& micros) {
  std::sort(micros.begin(), micros.end());
  const size_t n = micros.size();
  state.counters[prefix + "p50_us"] = micros[n / 2];
  state.counters[prefix + "p99_us"] = micros[n * 99 / 100];
  state.counters[prefix + "max_us"] = micros.back();
  state.counters[prefix + "over_1ms"] =
      static_cast<double>(micros.end() - std::upper_bound(micros.begin(), micros.end(), 1000.0));
}

void StoreSetIntAgainstBareSqlite(benchmark::State& state) {
  constexpr int Writes = 20000;
  const auto storeFile = Fresh("store.sqlite");
  tf::PlayerPrefs::Open(storeFile);
  BareSqlite bare;
  const auto bareFile = storeFile.parent_path() / "bare.sqlite";
  std::vector<double> store(Writes), baseline(Writes);
  double walMax = 0, bareWalMax = 0, saveMicros = 0, bareSaveMicros = 0;
  for (auto _ : state) {
    for (int i = 0; i < Writes; ++i) {
      const std::string key = "key" + std::to_string(i % 64);
      store[i] = MicrosOf([&] { tf::PlayerPrefs::SetInt(key, i); });
      baseline[i] = MicrosOf([&] { bare.SetInt(key, i); });
      walMax = std::max(walMax, MiBOf(storeFile));
      bareWalMax = std::max(bareWalMax, MiBOf(bareFile));
    }
    saveMicros = MicrosOf([] { tf::PlayerPrefs::Save(); });
    bareSaveMicros = MicrosOf([&] { bare.Save(); });
  }
  tf::PlayerPrefs::Close();
  Report(state, "", store);
  Report(state, "bare_", baseline);
  state.counters["ratio_p50"] = store[Writes / 2] / baseline[Writes / 2];
  state.counters["ratio_p99"] = store[Writes * 99 / 100] / baseline[Writes * 99 / 100];
  state.counters["save_ms"] = saveMicros / 1000.0;
  state.counters["bare_save_ms"] = bareSaveMicros / 1000.0;
  state.counters["wal_max_mib"] = walMax;
  state.counters["bare_wal_max_mib"] = bareWalMax;
}
BENCHMARK(StoreSetIntAgainstBareSqlite)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
