#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "engine/engine.h"
#include "engine/log.h"
#include "framework/event_pool.h"
#include "framework/web_request.h"
#include "harness/loopback_http_server.h"
#include "net_test_support.h"

using namespace vk;
using namespace vk::fw;
using vk::test::HttpRequest;
using vk::test::HttpResponse;
using vk::test::LoopbackHttpServer;

namespace {

// One delivered event, copied out of its arguments so that it can be examined after the handler
// has returned. What a kind does not carry stays empty or zero: a start has no bytes, status or
// error, a success no error, a failure no bytes.
struct Seen {
  std::string kind;  // "start", "success" or "failure"
  int serialId = 0;
  std::string uri;
  Bytes bytes;
  long status = 0;
  std::string error;
  engine::UserData userData;
  std::thread::id thread;
};

class WebRequestTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server.Running());
    auto* entry = engine.GetScene().CreateObject("Framework");
    events = entry->AddComponent<EventComponent>();
    // Two agents, so two requests can be in progress at once and further ones wait in the queue.
    web = entry->AddComponent<WebRequestComponent>(2);
    events->Subscribe<WebRequestStartEventArgs>([this](const void*, const WebRequestStartEventArgs& e) {
      seen.push_back({"start", e.serialId, e.uri, {}, 0, {}, e.userData, std::this_thread::get_id()});
    });
    events->Subscribe<WebRequestSuccessEventArgs>([this](const void*, const WebRequestSuccessEventArgs& e) {
      seen.push_back({"success", e.serialId, e.uri, e.bytes, e.httpStatus, {}, e.userData, std::this_thread::get_id()});
    });
    events->Subscribe<WebRequestFailureEventArgs>([this](const void*, const WebRequestFailureEventArgs& e) {
      seen.push_back(
          {"failure", e.serialId, e.uri, {}, e.httpStatus, e.errorMessage, e.userData, std::this_thread::get_id()});
    });
  }

  // Gives the first success or failure recorded for the id, or null while there is only a start or
  // nothing at all. The pointer leads into seen, so an event that makes the vector grow
  // invalidates it; call this after pumping, not before.
  const Seen* Outcome(int serialId) const {
    for (const auto& s : seen)
      if (s.serialId == serialId && s.kind != "start") return &s;
    return nullptr;
  }
  bool Finished(int serialId) const { return Outcome(serialId) != nullptr; }
  // Starts count too: a finished request gives 2, and one that was silenced before any event gives
  // 0.
  int CountFor(int serialId) const {
    int n = 0;
    for (const auto& s : seen) n += s.serialId == serialId;
    return n;
  }
  // Holds a worker for the given time. The server counts a request before its delayed answer, so
  // tests wait on RequestCount to know that a worker is stuck here.
  void SlowRoute(const std::string& path, double seconds) {
    server.Route("GET", path, [seconds](const HttpRequest&) {
      HttpResponse r;
      r.delaySeconds = seconds;
      r.body = "late";
      return r;
    });
  }

  // Declared before the engine and therefore destroyed after it, so the server still exists while
  // the engine shuts down its requests.
  LoopbackHttpServer server;
  engine::Engine engine;
  EventComponent* events = nullptr;
  WebRequestComponent* web = nullptr;
  std::vector<Seen> seen;
};

TEST_F(WebRequestTest, GetAndPostCarryHeadersBodiesAndUserData) {
  // Puts the received header into the reply, so the body "hi p7" proves that the header made the
  // trip.
  server.Route("GET", "/hello", [](const HttpRequest& r) {
    HttpResponse out;
    out.body = "hi " + r.Header("x-player");
    return out;
  });
  // Reversing the body tells a real round trip from a copy of what was sent, and status 201 shows
  // that success is not limited to 200.
  server.Route("POST", "/echo", [](const HttpRequest& r) {
    HttpResponse out;
    out.status = 201;
    out.body = std::string(r.body.rbegin(), r.body.rend());
    return out;
  });
  Bytes binary;
  // The values run 0, 7, 14 and wrap at 256, so i = 37 gives 259 & 0xFF = 3. As 7 and 256 share no
  // factor, 3000 entries pass through every byte value, and a body handled as a C string would be
  // cut at the first byte.
  for (int i = 0; i < 3000; ++i) binary.push_back(static_cast<uint8_t>((i * 7) & 0xFF));  // zeros included
  // Used for its address: the success event must bring back the same identity, not merely an equal
  // value.
  const int owner = 0;
  int getId = web->AddWebRequest(server.Url("/hello?x=1"), std::nullopt, {{"X-Player", "p7"}}, "t", 0,
                                 engine::Identity(&owner));
  int postId = web->AddWebRequest(server.Url("/echo"), binary, {{"lib-encoding", "libVaskelZip"}}, "t", 0,
                                  std::string("post-data"));
  ASSERT_NE(getId, postId);
  ASSERT_TRUE(vk::test::PumpUntil(engine, [&] { return Finished(getId) && Finished(postId); }));

  const Seen* got = Outcome(getId);
  ASSERT_EQ(got->kind, "success") << got->error;
  EXPECT_EQ(std::string(got->bytes.begin(), got->bytes.end()), "hi p7");
  EXPECT_EQ(got->status, 200);
  EXPECT_EQ(got->uri, server.Url("/hello?x=1"));
  EXPECT_TRUE(engine::IsIdentity(got->userData, &owner));

  const Seen* posted = Outcome(postId);
  ASSERT_EQ(posted->kind, "success") << posted->error;
  EXPECT_EQ(posted->status, 201);
  EXPECT_EQ(posted->bytes, Bytes(binary.rbegin(), binary.rend()));
  EXPECT_EQ(std::any_cast<std::string>(posted->userData), "post-data");

  // Each request announced its start before its outcome.
  for (int id : {getId, postId}) {
    // The search returns the earliest entry for the id, so its kind shows which event came first.
    // The count of 2 then rules out a repeated event.
    auto start = std::find_if(seen.begin(), seen.end(), [&](const Seen& s) { return s.serialId == id; });
    ASSERT_NE(start, seen.end());
    EXPECT_EQ(start->kind, "start");
    EXPECT_EQ(CountFor(id), 2);
  }

  auto requests = server.Requests();
  ASSERT_EQ(requests.size(), 2u);
  // With two agents the requests may arrive in either order, so each is recognised by its method
  // instead of its position.
  for (const auto& r : requests) {
    if (r.method == "GET") {
      EXPECT_EQ(r.target, "/hello?x=1");
      EXPECT_EQ(r.Header("x-player"), "p7");
      EXPECT_TRUE(r.body.empty());
    } else {
      EXPECT_EQ(r.method, "POST");
      EXPECT_EQ(r.Header("lib-encoding"), "libVaskelZip");
      // The call above does not set this header; a request with a body gets it by default.
      EXPECT_EQ(r.Header("content-type"), "application/x-www-form-urlencoded");
      EXPECT_EQ(r.body, std::string(binary.begin(), binary.end()));
    }
  }
}

TEST_F(WebRequestTest, FailuresNameTheirCause) {
  server.Route("GET", "/broken", [](const HttpRequest&) {
    HttpResponse r;
    r.status = 500;
    r.body = "oops";
    return r;
  });
  server.Route("GET", "/drop", [](const HttpRequest&) {
    HttpResponse r;
    r.dropConnection = true;
    return r;
  });
  // A redirect with nowhere to go is not the answer asked for, whatever its body.
  server.Route("GET", "/moved", [](const HttpRequest&) {
    HttpResponse r;
    r.status = 302;
    r.body = "looks like an answer";
    return r;
  });
  struct Case {
    std::string uri;
    std::string expectedText;
    long status;
  };
  const std::vector<Case> cases = {
      {server.Url("/broken"), "HTTP status 500", 500},
      {server.Url("/missing"), "HTTP status 404", 404},
      {server.Url("/moved"), "HTTP status 302", 302},
      {"http://127.0.0.1:" + std::to_string(LoopbackHttpServer::UnusedPort()) + "/x", "refused", 0},
      {server.Url("/drop"), "failed: ", 0},
      {"ftp://127.0.0.1/file", "bad address", 0},
  };
  std::vector<int> ids;
  for (size_t i = 0; i < cases.size(); ++i)
    ids.push_back(web->AddWebRequest(cases[i].uri, std::nullopt, {}, "", 0, static_cast<int>(i)));
  ASSERT_TRUE(vk::test::PumpUntil(engine, [&] {
    return std::all_of(ids.begin(), ids.end(), [&](int id) { return Finished(id); });
  }));
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].uri);
    const Seen* s = Outcome(ids[i]);
    ASSERT_EQ(s->kind, "failure");
    EXPECT_NE(s->error.find(cases[i].expectedText), std::string::npos) << s->error;
    EXPECT_NE(s->error.find(cases[i].uri), std::string::npos) << s->error;
    EXPECT_EQ(s->status, cases[i].status);
    EXPECT_EQ(std::any_cast<int>(s->userData), static_cast<int>(i));
  }
}

TEST_F(WebRequestTest, HeaderWithALineBreakIsRefusedBeforeSending) {
  server.ServeContent("/quick", "ok");
  // Sent as it stands, the line break would end X-Note and begin a second header. The request
  // fails with an error naming the header, and the server's count of 0 shows that nothing arrived.
  int id = web->AddWebRequest(server.Url("/quick"), std::nullopt, {{"X-Note", "a\r\nX-Forged: 1"}});
  EXPECT_TRUE(seen.empty());  // reported later, not from inside the call
  ASSERT_TRUE(vk::test::PumpUntil(engine, [&] { return Finished(id); }));
  const Seen* s = Outcome(id);
  EXPECT_EQ(s->kind, "failure");
  EXPECT_NE(s->error.find("header 'X-Note'"), std::string::npos) << s->error;
  EXPECT_EQ(server.RequestCount(), 0u);
}

TEST_F(WebRequestTest, TimeOutEndsASilentServer) {
  SlowRoute("/slow", 30);
  web->SetTimeout(1);
  // The clock starts before the request is added, so the measured time covers queueing and
  // connecting as well as the time-out.
  const auto begin = std::chrono::steady_clock::now();
  int id = web->AddWebRequest(server.Url("/slow"));
  ASSERT_TRUE(vk::test::PumpUntil(engine, [&] { return Finished(id); }, 10));
  const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
  const Seen* s = Outcome(id);
  EXPECT_EQ(s->kind, "failure");
  EXPECT_NE(s->error.find("time-out"), std::string::npos) << s->error;
  EXPECT_LT(took, 5.0);  // the 1 s limit, not the server's 30 s, ended it
}

TEST_F(WebRequestTest, EventsWaitForTheMainThreadUpdate) {
  server.ServeContent("/quick", "done");
  engine.Tick(1.0 / 60);
  int id = web->AddWebRequest(server.Url("/quick"));
  // The worker finishes while no frame runs: nothing may be seen yet.
  ASSERT_TRUE(vk::test::WaitFor([&] {
    return server.RequestCount() == 1 && web->FreeAgentCount() == web->TotalAgentCount() &&
           web->WaitingTaskCount() == 0;
  }));
  EXPECT_TRUE(seen.empty());
  ASSERT_TRUE(vk::test::PumpUntil(engine, [&] { return Finished(id); }));
  // The list holds the start as well as the outcome, so both are checked for their thread.
  for (const auto& s : seen) EXPECT_EQ(s.thread, std::this_thread::get_id());
  EXPECT_EQ(Outcome(id)->kind, "success");
}

TEST_F(WebRequestTest, RemovalAfterTheWorkerFinishedStillSilencesIt) {
  server.ServeContent("/quick", "done");
  int kept = web->AddWebRequest(server.Url("/quick"));
  int dropped = web->AddWebRequest(server.Url("/quick"));
  // No frame runs during this wait, so both results are complete but undelivered when the removal
  // comes. Removing the second must discard all its pending events, the start included, which is
  // why its count is expected to be 0.
  ASSERT_TRUE(vk::test::WaitFor([&] {
    return server.RequestCount() == 2 && web->FreeAgentCount() == web->TotalAgentCount() &&
           web->WaitingTaskCount() == 0;
  }));
  EXPECT_TRUE(web->RemoveWebRequest(dropped));
  ASSERT_TRUE(vk::test::PumpUntil(engine, [&] { return Finished(kept); }));
  // Extra frames give a late event the chance to show up; stopping at the first outcome could miss
  // it.
  for (int i = 0; i < 5; ++i) engine.Tick(1.0 / 60);
  EXPECT_EQ(CountFor(dropped), 0);
}

TEST_F(WebRequestTest, RemovedRequestsFireNothing) {
  SlowRoute("/slow", 30);
  server.ServeContent("/quick", "ok");
  // One agent makes the order predictable: the slow request holds it and the next one has to wait.
  // Events of this second component reach the fixture's handlers too, since Outcome is used on its
  // ids below.
  auto* single = engine.GetScene().CreateObject("Single")->AddComponent<WebRequestComponent>(1);
  EXPECT_EQ(single->TotalAgentCount(), 1);

  int running = single->AddWebRequest(server.Url("/slow"));
  int waiting = single->AddWebRequest(server.Url("/quick"));
  ASSERT_TRUE(vk::test::PumpUntil(engine, [&] { return server.RequestCount() == 1; }));
  EXPECT_EQ(single->FreeAgentCount(), 0);
  EXPECT_EQ(single->WaitingTaskCount(), 1);

  EXPECT_TRUE(single->RemoveWebRequest(waiting));
  EXPECT_EQ(single->WaitingTaskCount(), 0);
  EXPECT_TRUE(single->RemoveWebRequest(running));
  // The id is gone after the first removal, so a second one reports false.
  EXPECT_FALSE(single->RemoveWebRequest(running));
  // Frames have already run, so the start of the running request may be in the list. Only entries
  // from this index on are held against the removal.
  size_t seenAtRemoval = seen.size();

  // The agent is freed at once rather than when the server would have answered,
  // and the next request goes through it.
  int after = single->AddWebRequest(server.Url("/quick"));
  ASSERT_TRUE(vk::test::PumpUntil(engine, [&] { return Finished(after); }));
  EXPECT_EQ(Outcome(after)->kind, "success");
  for (size_t i = seenAtRemoval; i < seen.size(); ++i) {
    EXPECT_NE(seen[i].serialId, running);
    EXPECT_NE(seen[i].serialId, waiting);
  }
  EXPECT_EQ(server.RequestCount(), 2u);  // the removed waiting request never went out
}

TEST_F(WebRequestTest, HigherPriorityLeavesTheQueueFirst) {
  SlowRoute("/block", 30);
  server.ServeContent("/low", "l");
  server.ServeContent("/high", "h");
  auto* single = engine.GetScene().CreateObject("Single")->AddComponent<WebRequestComponent>(1);
  // Occupies the only agent so that both later requests queue. Without it the low one, added
  // first, would start at once and priority would play no part.
  int block = single->AddWebRequest(server.Url("/block"));
  ASSERT_TRUE(vk::test::PumpUntil(engine, [&] { return server.RequestCount() == 1; }));
  int low = single->AddWebRequest(server.Url("/low"), std::nullopt, {}, "", 0);
  int high = single->AddWebRequest(server.Url("/high"), std::nullopt, {}, "", 5);
  // Frees the agent while both are waiting. Priority 5 then goes before priority 0 although it was
  // added later; entry 0 of the server's list is the blocking request.
  single->RemoveWebRequest(block);
  ASSERT_TRUE(vk::test::PumpUntil(engine, [&] { return Finished(low) && Finished(high); }));
  auto requests = server.Requests();
  ASSERT_EQ(requests.size(), 3u);
  EXPECT_EQ(requests[1].path, "/high");
  EXPECT_EQ(requests[2].path, "/low");
}

TEST_F(WebRequestTest, RemoveByTagAndAll) {
  SlowRoute("/slow", 30);
  int a = web->AddWebRequest(server.Url("/slow"), std::nullopt, {}, "group");
  int b = web->AddWebRequest(server.Url("/slow"), std::nullopt, {}, "group");
  int c = web->AddWebRequest(server.Url("/slow"), std::nullopt, {}, "other");
  // Removal takes effect within the call: the ids are unknown straight afterwards, before any
  // frame has run, and the return value is the number of requests removed.
  EXPECT_EQ(web->RemoveWebRequestsByTag("group"), 2);
  EXPECT_FALSE(web->HasWebRequest(a));
  EXPECT_FALSE(web->HasWebRequest(b));
  EXPECT_TRUE(web->HasWebRequest(c));
  EXPECT_EQ(web->RemoveAllWebRequests(), 1);
  EXPECT_FALSE(web->HasWebRequest(c));
  ASSERT_TRUE(vk::test::PumpUntil(engine, [&] { return web->FreeAgentCount() == web->TotalAgentCount(); }));
  for (int i = 0; i < 10; ++i) engine.Tick(1.0 / 60);
  // A start may have been announced before its removal, but no removed request may report an
  // outcome.
  for (const auto& s : seen) EXPECT_EQ(s.kind, "start");
}

TEST_F(WebRequestTest, DestroyingTheComponentWithRequestsInFlightIsClean) {
  SlowRoute("/slow", 30);
  auto* owner = engine.GetScene().CreateObject("Net");
  auto* doomed = owner->AddComponent<WebRequestComponent>(2);
  // Four requests on two agents: two reach the server and two stay queued, so the destruction
  // meets both kinds.
  for (int i = 0; i < 4; ++i) doomed->AddWebRequest(server.Url("/slow"));
  ASSERT_TRUE(vk::test::PumpUntil(engine, [&] { return server.RequestCount() == 2; }));
  const auto begin = std::chrono::steady_clock::now();
  engine.GetScene().Destroy(owner);
  // Timed together with Destroy, so the limit holds whether the component goes away at once or
  // during the next frame.
  engine.Tick(1.0 / 60);
  const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
  EXPECT_LT(took, 5.0);  // the workers were stopped, not waited out
  // Drops the starts recorded before the destruction, so whatever appears from here on was sent
  // after it.
  seen.clear();
  for (int i = 0; i < 10; ++i) engine.Tick(1.0 / 60);
  for (const auto& s : seen) ADD_FAILURE() << s.kind << " event after destruction";
}

TEST_F(WebRequestTest, EngineTeardownWithRequestsInFlightIsClean) {
  SlowRoute("/slow", 30);
  const auto begin = std::chrono::steady_clock::now();
  {
    // Destroyed at the closing brace, inside the measured time, with three requests at the server
    // and two still queued.
    engine::Engine other;
    auto* net = other.GetScene().CreateObject("Net")->AddComponent<WebRequestComponent>(3);
    for (int i = 0; i < 5; ++i) net->AddWebRequest(server.Url("/slow"));
    ASSERT_TRUE(vk::test::PumpUntil(other, [&] { return server.RequestCount() == 3; }));
  }
  EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count(), 5.0);
}

TEST(WebRequestWithoutEvents, DeliversNothingAndLogsOnce) {
  LoopbackHttpServer server;
  server.ServeContent("/quick", "ok");
  std::vector<std::string> warnings;
  int sink = engine::Log::AddSink([&](engine::LogLevel level, std::string_view line) {
    // Filters by level and text so that unrelated warnings cannot change the count.
    if (level == engine::LogLevel::Warning && line.find("event component") != std::string_view::npos)
      warnings.emplace_back(line);
  });
  {
    // The inner scope ends the engine before the sink is removed, so a warning logged during
    // shutdown is counted as well.
    engine::Engine engine;
    auto* web = engine.GetScene().CreateObject("Net")->AddComponent<WebRequestComponent>(1);
    int a = web->AddWebRequest(server.Url("/quick"));
    int b = web->AddWebRequest(server.Url("/quick"));
    // No event can announce the end here, so the wait is for the component to forget both ids. Two
    // requests with one warning show that it is not repeated for each.
    ASSERT_TRUE(vk::test::PumpUntil(engine, [&] { return !web->HasWebRequest(a) && !web->HasWebRequest(b); }));
  }
  engine::Log::RemoveSink(sink);
  EXPECT_EQ(warnings.size(), 1u);
}

}  // namespace
