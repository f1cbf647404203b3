/*
 * Runs real HTTP downloads against a loopback server and checks both the events they fire and the
 * files they leave behind. The fixture writes the start, update, success and failure events into
 * one list, in order of arrival, and the tests pump the engine until a given serial id has
 * finished. The rule behind most checks is that data collects in a temporary file beside the
 * target, and the final name changes only when a download succeeds.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "framework/download.h"
#include "framework/event_pool.h"
#include "harness/loopback_http_server.h"
#include "net_test_support.h"

using namespace vk;
using namespace vk::fw;
using vk::test::HttpRequest;
using vk::test::HttpResponse;
using vk::test::LoopbackHttpServer;
namespace fs = std::filesystem;

namespace {

// The seed makes the bytes repeatable from run to run, and different seeds let a test tell two
// sources apart. The content covers all byte values, so a text-mode write could show up as damage.
std::string RandomContent(size_t size, unsigned seed) {
  std::mt19937 gen(seed);
  std::string s(size, '\0');
  for (auto& c : s) c = static_cast<char>(gen() & 0xFF);
  return s;
}

// A file that cannot be opened reads as an empty string, so a comparison with real content fails
// rather than throwing.
std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteFile(const fs::path& p, const std::string& content) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << content;
}

// One shape for four event types. Fields an event does not carry keep zero or empty: total and
// progress are filled by updates only, error by failures only.
struct Seen {
  std::string kind;
  int serialId = 0;
  int64_t current = 0;
  int64_t total = 0;
  float progress = 0;
  std::string error;
  engine::UserData userData;
};

class DownloadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server.Running());
    dir = fs::temp_directory_path() /
          ("pinyinrun_download_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // The random seed can be the same in two runs, so the folder may still hold files from an
    // earlier one; a leftover temporary file would turn a fresh download into a resumed one.
    fs::remove_all(dir);
    auto* entry = engine.GetScene().CreateObject("Framework");
    events = entry->AddComponent<EventComponent>();
    // Two agents means at most two transfers at a time; further downloads wait in a queue.
    downloads = entry->AddComponent<DownloadComponent>(2);
    downloads->SetTimeout(5);
    events->Subscribe<DownloadStartEventArgs>([this](const void*, const DownloadStartEventArgs& e) {
      seen.push_back({"start", e.serialId, e.currentLength, 0, 0, {}, e.userData});
    });
    events->Subscribe<DownloadUpdateEventArgs>([this](const void*, const DownloadUpdateEventArgs& e) {
      seen.push_back({"update", e.serialId, e.currentLength, e.totalLength, e.progress, {}, e.userData});
    });
    events->Subscribe<DownloadSuccessEventArgs>([this](const void*, const DownloadSuccessEventArgs& e) {
      seen.push_back({"success", e.serialId, e.currentLength, 0, 0, {}, e.userData});
      // Checked inside the handler, because after the pump returns it would be too late to notice
      // an event fired ahead of the file.
      EXPECT_TRUE(fs::exists(e.downloadPath)) << "success reported before the file is in place";
    });
    events->Subscribe<DownloadFailureEventArgs>([this](const void*, const DownloadFailureEventArgs& e) {
      seen.push_back({"failure", e.serialId, 0, 0, 0, e.errorMessage, e.userData});
    });
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }

  // Returns copies in order of arrival, so the result stays usable while more events come in.
  std::vector<Seen> For(int serialId) const {
    std::vector<Seen> out;
    for (const auto& s : seen)
      if (s.serialId == serialId) out.push_back(s);
    return out;
  }
  bool Finished(int serialId) const {
    for (const auto& s : seen)
      if (s.serialId == serialId && (s.kind == "success" || s.kind == "failure")) return true;
    return false;
  }
  // Searches from the newest event back. The reference points into the list and holds only until
  // another event is recorded; an unknown id gives an empty entry, whose kind matches no real one.
  const Seen& Last(int serialId) const {
    static const Seen none;
    for (auto it = seen.rbegin(); it != seen.rend(); ++it)
      if (it->serialId == serialId) return *it;
    return none;
  }

  // Declared before the engine, so it is destroyed after it and is still there while the engine
  // shuts down.
  LoopbackHttpServer server;
  engine::Engine engine;
  EventComponent* events = nullptr;
  DownloadComponent* downloads = nullptr;
  std::vector<Seen> seen;
  fs::path dir;
};

TEST_F(DownloadTest, SuccessReportsProgressAndPlacesTheFile) {
  const std::string content = RandomContent(64 * 1024, 1);
  server.ServeContent("/pack.bin", content);
  downloads->SetFlushSize(4096);
  // Neither folder exists yet, so the download has to create the whole path.
  const fs::path target = dir / "nested" / "deeper" / "pack.bin";
  // Only the address matters: it travels as user data and must come back unchanged in the success
  // event.
  const int owner = 0;
  int id = downloads->AddDownload(target.string(), server.Url("/pack.bin"), "res", 0, engine::Identity(&owner));
  ASSERT_TRUE(vk::test::PumpUntil(engine, [&] { return Finished(id); }));

  // This local list hides the fixture's event component of the same name for the rest of the test.
  auto events = For(id);
  ASSERT_GE(events.size(), 3u);
  EXPECT_EQ(events.front().kind, "start");
  EXPECT_EQ(events.front().current, 0);
  ASSERT_EQ(events.back().kind, "success") << events.back().error;
  EXPECT_EQ(events.back().current, static_cast<int64_t>(content.size()));
  EXPECT_TRUE(engine::IsIdentity(events.back().userData, &owner));

  int updates = 0;
  int64_t previous = 0;
  for (const auto& e : events) {
    if (e.kind != "update") continue;
    ++updates;
    // Starting from 0, this demands that each update brings new bytes, the first one included.
    EXPECT_GT(e.current, previous);
    EXPECT_EQ(e.total, static_cast<int64_t>(content.size()));
    EXPECT_FLOAT_EQ(e.progress, static_cast<float>(e.current) / static_cast<float>(content.size()));
    previous = e.current;
  }
  EXPECT_GE(updates, 2);  // a flush every 4 KiB of 64 KiB
  // The last update has to report the full size, so a progress bar reaches its end before success
  // arrives.
  EXPECT_EQ(previous, static_cast<int64_t>(content.size()));

  EXPECT_EQ(ReadFile(target), content);
  EXPECT_FALSE(fs::exists(target.string() + DownloadComponent::kTempSuffix));
}

TEST_F(DownloadTest, SpeedRisesWithTrafficAndFallsBackWhenIdle) {
  server.ServeContent("/pack.bin", RandomContent(200 * 1024, 6));
  EXPECT_EQ(downloads->CurrentSpeed(), 0);
  int id = downloads->AddDownload((dir / "pack.bin").string(), server.Url("/pack.bin"));
  ASSERT_TRUE(vk::test::PumpUntil(engine, [&] { return Finished(id); }));
  double peak = 0;
  // The highest value is kept frame by frame because the speed drops again once a later window
  // sees no bytes. Ninety frames are 1.5 seconds.
  for (int i = 0; i < 90; ++i) {  // past the end of the one-second window that saw the bytes
    engine.Tick(1.0 / 60);
    peak = std::max(peak, downloads->CurrentSpeed());
  }
  EXPECT_GT(peak, 0);
  EXPECT_LE(peak, 200.0 * 1024);  // a window lasts at least a second
  // Another 130 frames, a little over two seconds, leave room for a complete window without
  // traffic.
  for (int i = 0; i < 130; ++i) engine.Tick(1.0 / 60);
  EXPECT_EQ(downloads->CurrentSpeed(), 0);
}

TEST_F(DownloadTest, FailuresLeaveNothingUnderTheFinalName) {
  server.Route("GET", "/slow", [](const HttpRequest&) {
    HttpResponse r;
    // Far longer than the one-second limit set below, so this request can end only by timing out.
    r.delaySeconds = 30;
    return r;
  });
  downloads->SetTimeout(1);
  struct Case {
    std::string uri;
    std::string expectedText;
  };
  // Three kinds of failure: an error status from a working server, a port where nothing listens,
  // and a server that answers too late. With two agents, the third has to wait its turn.
  const std::vector<Case> cases = {
      {server.Url("/missing"), "HTTP status 404"},
      {"http://127.0.0.1:" + std::to_string(LoopbackHttpServer::UnusedPort()) + "/x", "refused"},
      {server.Url("/slow"), "time-out"},
  };
  std::vector<int> ids;
  for (size_t i = 0; i < cases.size(); ++i)
    ids.push_back(downloads->AddDownload((dir / ("f" + std::to_string(i))).string(), cases[i].uri));
  ASSERT_TRUE(vk::test::PumpUntil(engine, [&] {
    return std::all_of(ids.begin(), ids.end(), [&](int id) { return Finished(id); });
  }, 10));
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].uri);
    const Seen& last = Last(ids[i]);
    ASSERT_EQ(last.kind, "failure");
    EXPECT_NE(last.error.find(cases[i].expectedText), std::string::npos) << last.error;
    // The address must be in the message, since a status or timeout alone would not say which
    // download failed.
    EXPECT_NE(last.error.find(cases[i].uri), std::string::npos) << last.error;
    const fs::path target = dir / ("f" + std::to_string(i));
    EXPECT_FALSE(fs::exists(target));
    // Nothing arrived, so no empty temporary file is left behind either.
    EXPECT_FALSE(fs::exists(target.string() + DownloadComponent::kTempSuffix));
  }
}

TEST_F(DownloadTest, InterruptedDownloadResumesWithARange) {
  const std::string content = RandomContent(20000, 2);
  std::atomic<int> calls{0};
  server.Route("GET", "/big.bin", [&](const HttpRequest& r) {
    // The first request gets the connection cut after 5000 of 20000 bytes; later ones are answered
    // in full or by range.
    if (calls++ == 0) {
      HttpResponse cut;
      cut.body = content;
      cut.dropAfterBodyBytes = 5000;
      return cut;
    }
    return LoopbackHttpServer::ContentResponse(r, content);
  });
  const fs::path target = dir / "big.bin";
  const std::string temp = target.string() + DownloadComponent::kTempSuffix;

  int first = downloads->AddDownload(target.string(), server.Url("/big.bin"));
  ASSERT_TRUE(vk::test::PumpUntil(engine, [&] { return Finished(first); }));
  EXPECT_EQ(Last(first).kind, "failure");
  EXPECT_FALSE(fs::exists(target));
  ASSERT_TRUE(fs::exists(temp));
  // What arrived before the cut must be kept byte for byte, as the next attempt builds on it.
  EXPECT_EQ(ReadFile(temp), content.substr(0, 5000));

  int second = downloads->AddDownload(target.string(), server.Url("/big.bin"));
  ASSERT_TRUE(vk::test::PumpUntil(engine, [&] { return Finished(second); }));
  auto events = For(second);
  EXPECT_EQ(events.front().kind, "start");
  // The second attempt begins at the size of the temporary file, not at 0.
  EXPECT_EQ(events.front().current, 5000);
  ASSERT_EQ(events.back().kind, "success") << events.back().error;
  // The length counts the whole file, 5000 old bytes plus 15000 new ones.
  EXPECT_EQ(events.back().current, 20000);
  EXPECT_EQ(ReadFile(target), content);
  EXPECT_FALSE(fs::exists(temp));
  auto requests = server.Requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].Header("range"), "");
  // The open-ended range asks for everything from the first byte not yet on disk.
  EXPECT_EQ(requests[1].Header("range"), "bytes=5000-");
}

// A temporary file the server's answer does not continue must be started over,
// never glued to the new bytes.
TEST_F(DownloadTest, UnusableTemporaryFileIsStartedOver) {
  const std::string content = RandomContent(3000, 3);
  server.Route("GET", "/whole", [&](const HttpRequest&) {
    HttpResponse r;  // ignores ranges
    r.body = content;
    return r;
  });
  server.ServeContent("/ranged", content);
  struct Case {
    const char* name;
    const char* path;
    std::string stale;
  };
  // In the first case the server sends all 3000 bytes despite the range, and appending would give
  // 3100. In the second the temporary file already holds 5000 bytes, so the requested range starts
  // beyond the end of the content.
  const std::vector<Case> cases = {
      {"range ignored", "/whole", std::string(100, 'x')},
      {"temp longer than the file", "/ranged", std::string(5000, 'y')},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path target = dir / c.name;
    WriteFile(target.string() + DownloadComponent::kTempSuffix, c.stale);
    int id = downloads->AddDownload(target.string(), server.Url(c.path));
    ASSERT_TRUE(vk::test::PumpUntil(engine, [&] { return Finished(id); }));
    ASSERT_EQ(Last(id).kind, "success") << Last(id).error;
    // The reported length must not include the discarded stale bytes.
    EXPECT_EQ(Last(id).current, 3000);
    EXPECT_EQ(ReadFile(target), content);
  }
}

TEST_F(DownloadTest, ExistingFinalFileIsReplacedOnlyOnSuccess) {
  const fs::path target = dir / "table.bin";
  WriteFile(target, "old");
  server.ServeContent("/new", "new content");
  // Nothing is served under this path, so the download fails while the old file is in place.
  int failed = downloads->AddDownload(target.string(), server.Url("/gone"));
  ASSERT_TRUE(vk::test::PumpUntil(engine, [&] { return Finished(failed); }));
  EXPECT_EQ(Last(failed).kind, "failure");
  // An unsuccessful attempt must not empty or delete what was there before.
  EXPECT_EQ(ReadFile(target), "old");
  int ok = downloads->AddDownload(target.string(), server.Url("/new"));
  ASSERT_TRUE(vk::test::PumpUntil(engine, [&] { return Finished(ok); }));
  EXPECT_EQ(Last(ok).kind, "success");
  EXPECT_EQ(ReadFile(target), "new content");
}

TEST_F(DownloadTest, SecondDownloadToAPendingPathFails) {
  const std::string content = RandomContent(8000, 4);
  server.ServeContent("/a", content);
  // Other bytes than "/a", so the final comparison shows which of the two downloads wrote the
  // file.
  server.ServeContent("/b", RandomContent(8000, 5));
  const fs::path target = dir / "same.bin";
  int first = downloads->AddDownload(target.string(), server.Url("/a"));
  int second = downloads->AddDownload(target.string(), server.Url("/b"));
  // Waits for both, since nothing here fixes which of them finishes first.
  ASSERT_TRUE(vk::test::PumpUntil(engine, [&] { return Finished(first) && Finished(second); }));
  EXPECT_EQ(Last(first).kind, "success");
  ASSERT_EQ(Last(second).kind, "failure");
  // The message names the serial id of the download that holds the path.
  EXPECT_NE(Last(second).error.find("already being downloaded by download " + std::to_string(first)),
            std::string::npos)
      << Last(second).error;
  EXPECT_EQ(ReadFile(target), content);
}

TEST_F(DownloadTest, RemovedDownloadFiresNothingAndShutdownIsClean) {
  server.Route("GET", "/slow", [](const HttpRequest&) {
    HttpResponse r;
    r.delaySeconds = 30;
    r.body = "late";
    return r;
  });
  const fs::path target = dir / "slow.bin";
  int removed = downloads->AddDownload(target.string(), server.Url("/slow"));
  // Waits until the request has reached the server, so the removal hits a running transfer and not
  // a queued one.
  ASSERT_TRUE(vk::test::PumpUntil(engine, [&] { return server.RequestCount() == 1; }));
  EXPECT_TRUE(downloads->RemoveDownload(removed));
  // A removed id is unknown from then on, so a second removal reports false.
  EXPECT_FALSE(downloads->RemoveDownload(removed));
  // Events up to here, such as the start, are legitimate; only later ones count as errors.
  size_t mark = seen.size();
  // The agent must become free again after the removal, or it would be lost to later downloads.
  ASSERT_TRUE(vk::test::PumpUntil(engine, [&] { return downloads->FreeAgentCount() == downloads->TotalAgentCount(); }));
  for (int i = 0; i < 10; ++i) engine.Tick(1.0 / 60);
  for (size_t i = mark; i < seen.size(); ++i) ADD_FAILURE() << seen[i].kind << " after removal";
  EXPECT_FALSE(fs::exists(target));

  // Downloads still in flight when their component dies end without a word.
  auto* owner = engine.GetScene().CreateObject("Doomed");
  auto* doomed = owner->AddComponent<DownloadComponent>(2);
  for (int i = 0; i < 3; ++i) doomed->AddDownload((dir / ("d" + std::to_string(i))).string(), server.Url("/slow"));
  // One request from the first part plus two from the new component. Its third download is still
  // queued, so destruction meets both running and waiting work.
  ASSERT_TRUE(vk::test::PumpUntil(engine, [&] { return server.RequestCount() == 3; }));
  const auto begin = std::chrono::steady_clock::now();
  engine.GetScene().Destroy(owner);
  engine.Tick(1.0 / 60);
  // The server holds its answers for 30 seconds, so finishing within 5 shows that destruction does
  // not wait for them. The measured time includes the tick, in case the object is only torn down
  // there.
  EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count(), 5.0);
  mark = seen.size();
  for (int i = 0; i < 10; ++i) engine.Tick(1.0 / 60);
  EXPECT_EQ(seen.size(), mark);
}

}  // namespace
