// The server protocol end to end against the reference server on loopback: the
// envelope and its encoding, matching answers to commands, failures and time-outs.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "net/command_handler.h"
#include "net/command_service.h"
#include "net/net_records.h"
#include "net/server_answer.h"
#include "net_env.h"
#include "util/string_utils.h"

namespace Vaskel::test {
namespace {

using vk::test::ReferenceServer;

nlohmann::json ServerLog(const ReferenceServer& server) {
  auto j = nlohmann::json::parse(server.Get("commands"), nullptr, false);
  return j.is_array() ? j : nlohmann::json::array();
}

class NetCommandTest : public ::testing::Test {
 protected:
  void Start(std::vector<std::string> args = {}) {
    args.push_back("--allow-faults");
    server = std::make_unique<ReferenceServer>(std::move(args));
    ASSERT_TRUE(server->Running()) << server->Error();
    env.UseServer(*server);
  }
  // Sends a command whose data the server echoes back (and reads for its faults).
  bool Send(const std::string& command, nlohmann::ordered_json data, CallLog& log) {
    return CommandHandler::Instance().AddCommand(command, std::move(data), false, log.Callback());
  }
  bool AllAnswered(std::initializer_list<const CallLog*> logs) {
    for (auto* l : logs)
      if (l->Count() == 0) return false;
    return true;
  }

  NetEnv env;
  std::unique_ptr<ReferenceServer> server;
};

TEST_F(NetCommandTest, FirstTimeCommandHasTheExactEnvelopeAndSetsTheClock) {
  Start({"--time", "1800000000"});
  CommandHandler::Instance();  // its creation asks for the time
  ASSERT_TRUE(env.PumpUntil([] { return GMTimeUtils::IsNetTime(); })) << "the time answer never set the clock";
  EXPECT_NEAR(static_cast<double>(GMTimeUtils::CurrentTimeMillis()), 1.8e12, 60e3);

  // The server decoded the percent-encoded form field, the Base64 and the GZip back to
  // this text, members in this order and without spaces.
  auto log = ServerLog(*server);
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0]["command"], "time");
  EXPECT_EQ(log[0]["envelope"],
            R"({"mCommand":"time","mTimestamp":"1","mChannelId":"","mData":{},"mDeviceId":"DebugDeviceUniqueID",)"
            R"("mPlayerId":"","mAreaId":"0","mVersion":"0.1.0"})");
  EXPECT_EQ(CommandService::Instance().PendingCount(), 0);
}

TEST_F(NetCommandTest, FormValueIsPercentEncodedAloneWithLowercaseDigits) {
  EXPECT_EQ(NetService::PercentEncode("a b+/=\"é~"), "a%20b%2b%2f%3d%22%c3%a9~");
  EXPECT_EQ(NetService::PercentEncode("@&;:<>?'\\!#%$,{}|^[]`"),
            "%40%26%3b%3a%3c%3e%3f%27%5c%21%23%25%24%2c%7b%7d%7c%5e%5b%5d%60");
  EXPECT_EQ(NetService::PercentEncode("AZaz09-_.*()"), "AZaz09-_.*()");
}

TEST_F(NetCommandTest, TwoCommandsInFlightAreAnsweredOutOfOrderEachOnce) {
  Start();
  CallLog slow, fast;
  // "checkMail" answers decode as an integer value, so each answer shows whose it is.
  ASSERT_TRUE(Send("checkMail", {{"mValue", 7}, {"mDelayMs", 1500}}, slow));
  ASSERT_TRUE(Send("checkMail", {{"mValue", 8}}, fast));
  ASSERT_TRUE(env.PumpUntil([&] { return fast.Count() > 0; }));
  EXPECT_EQ(slow.Count(), 0u) << "the slow command was answered before its answer came";
  ASSERT_TRUE(env.PumpUntil([&] { return slow.Count() > 0; }));
  env.Frames(30);
  ASSERT_EQ(slow.Count(), 1u);
  ASSERT_EQ(fast.Count(), 1u);
  for (auto [log, value] : {std::pair{&slow, 7}, std::pair{&fast, 8}}) {
    EXPECT_EQ(log->calls[0].status, CallBackStatus::CALL_SUCCESS);
    auto p = std::any_cast<std::shared_ptr<const NetIntValue>>(&log->calls[0].object);
    ASSERT_TRUE(p && *p);
    EXPECT_EQ((*p)->Value(), value);
  }
}

TEST_F(NetCommandTest, EveryKindOfBadAnswerFailsItsCommandOnceAndAtOnce) {
  Start();
  struct Case {
    const char* fault;
    int errorCode;
  };
  const Case cases[] = {
      {"bad-base64", NetData::ErrorBadAnswer},     {"bad-gzip", NetData::ErrorBadAnswer},
      {"truncated-gzip", NetData::ErrorBadAnswer}, {"bad-json", NetData::ErrorBadAnswer},
      {"error-not-integer", NetData::ErrorBadAnswer}, {"huge-body", NetData::ErrorBadAnswer},
      {"huge-text", NetData::ErrorBadAnswer},      {"status-500", NetData::ErrorNetwork},
      {"error", 3},
  };
  std::vector<CallLog> logs(std::size(cases));
  CallLog healthy, wrongRecord;
  for (size_t i = 0; i < std::size(cases); ++i) ASSERT_TRUE(Send("echo", {{"mFault", cases[i].fault}}, logs[i]));
  // Well-formed JSON that is not the record the command answers with.
  ASSERT_TRUE(Send("checkMail", {{"mValue", "seven"}}, wrongRecord));
  ASSERT_TRUE(Send("checkMail", {{"mValue", 1}}, healthy));
  // Well inside the 15 s time-out: each failure is reported when its answer arrives.
  ASSERT_TRUE(env.PumpUntil(
      [&] {
        for (auto& l : logs)
          if (l.Count() == 0) return false;
        return healthy.Count() > 0 && wrongRecord.Count() > 0;
      },
      6.0));
  env.Frames(30);
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].fault);
    ASSERT_EQ(logs[i].Count(), 1u);
    EXPECT_EQ(logs[i].calls[0].status, CallBackStatus::CALL_FALIED);
    ASSERT_TRUE(logs[i].Failed());
    EXPECT_EQ(logs[i].Failed()->ErrorCode, cases[i].errorCode);
  }
  ASSERT_EQ(wrongRecord.Count(), 1u);
  ASSERT_TRUE(wrongRecord.Failed());
  EXPECT_EQ(wrongRecord.Failed()->ErrorCode, NetData::ErrorBadAnswer);
  EXPECT_FALSE(wrongRecord.Failed()->ResponseData.has_value()) << "a record that did not decode is kept";
  // One bad answer never blocks another.
  EXPECT_EQ(healthy.calls.at(0).status, CallBackStatus::CALL_SUCCESS);
  EXPECT_EQ(CommandService::Instance().PendingCount(), 0);
}

TEST_F(NetCommandTest, TheAnswerLimitIsASetting) {
  env.config->MaxNetAnswerBytes = 300;
  Start();
  CallLog small, large;
  ASSERT_TRUE(Send("checkMail", {{"mValue", 1}}, small));
  ASSERT_TRUE(Send("checkMail", {{"mValue", 2}, {"mNote", std::string(400, 'x')}}, large));
  ASSERT_TRUE(env.PumpUntil([&] { return AllAnswered({&small, &large}); }));
  EXPECT_EQ(small.calls.at(0).status, CallBackStatus::CALL_SUCCESS);
  ASSERT_EQ(large.calls.at(0).status, CallBackStatus::CALL_FALIED);
  EXPECT_EQ(large.Failed()->ErrorCode, NetData::ErrorBadAnswer);
}

TEST_F(NetCommandTest, AnswersForNoWaitingCommandAreIgnoredAndTheCommandTimesOutOnce) {
  Start();
  env.web->SetTimeout(1.0);
  CallLog stranger, array, late;
  ASSERT_TRUE(Send("echo", {{"mFault", "stranger"}}, stranger));
  ASSERT_TRUE(Send("echo", {{"mFault", "array"}}, array));
  // No answer within the time-out: failed once as a network failure.
  ASSERT_TRUE(Send("echo", {{"mDelayMs", 2500}}, late));
  ASSERT_TRUE(env.PumpUntil([&] { return AllAnswered({&stranger, &array, &late}); }, 8.0));
  // The late answer still arrives after the failure; it must change nothing.
  env.PumpUntil([] { return false; }, 2.0);
  for (auto* log : {&stranger, &array, &late}) {
    ASSERT_EQ(log->Count(), 1u);
    EXPECT_EQ(log->calls[0].status, CallBackStatus::CALL_FALIED);
    EXPECT_EQ(log->Failed()->ErrorCode, NetData::ErrorNetwork);
  }
  EXPECT_EQ(CommandService::Instance().PendingCount(), 0);
}

TEST_F(NetCommandTest, ImplausibleTimeIsAFailureNotTheNewClock) {
  // An answer with no data at all carries no time either.
  {
    NetData data("time", std::nullopt, {}, false, true);
    std::string why;
    EXPECT_FALSE(CommandHandler::Instance().ExecuteCommand(data, "", why));
    EXPECT_FALSE(why.empty());
    EXPECT_FALSE(data.ResponseData.has_value());
  }
  for (const char* value : {"12", "soon", "", "99999999999999"}) {
    SCOPED_TRACE(value);
    InstanceLifetime::TearDownAll();
    GMTimeUtils::SetDeviceClock(nullptr);
    Start({"--time", value});
    ASSERT_FALSE(GMTimeUtils::IsNetTime());
    CallLog log;
    ASSERT_TRUE(CommandService::Instance().AddExecuteCommand(
        std::make_shared<NetData>("time", std::nullopt, log.Callback(), false, true)));
    CommandHandler::Instance();  // installs the handler; its own "time" is refused as a duplicate
    ASSERT_TRUE(env.PumpUntil([&] { return log.Count() > 0; }));
    EXPECT_EQ(log.calls[0].status, CallBackStatus::CALL_FALIED);
    EXPECT_EQ(log.Failed()->ErrorCode, NetData::ErrorBadAnswer);
    EXPECT_FALSE(GMTimeUtils::IsNetTime());
  }
}

TEST_F(NetCommandTest, TimeThatCannotReachTheServerFailsAtOnce) {
  // The failure made for the request must find "time" under its key, long before the
  // 15 s sweep would.
  NetService::Instance().mServerUrl =
      "http://127.0.0.1:" + std::to_string(vk::test::LoopbackHttpServer::UnusedPort()) + "/";
  CallLog log;
  ASSERT_TRUE(CommandService::Instance().AddCommand(
      std::make_shared<NetData>("time", std::nullopt, log.Callback(), false, true)));
  ASSERT_TRUE(env.PumpUntil([&] { return log.Count() > 0; }, 5.0)) << "the failure found no waiting \"time\"";
  env.Frames(10);
  ASSERT_EQ(log.Count(), 1u);
  EXPECT_EQ(log.calls[0].status, CallBackStatus::CALL_FALIED);
  EXPECT_EQ(log.Failed()->ErrorCode, NetData::ErrorNetwork);
  EXPECT_FALSE(CommandService::Instance().IsPending("time"));
}

TEST_F(NetCommandTest, DuplicateWhileWaitingIsRefusedAndACallbackMaySendAgain) {
  Start();
  CallLog first, second, again;
  CommandHandler::Instance();
  auto make = [](CallLog& log) { return std::make_shared<NetData>("time", std::nullopt, log.Callback(), false, true); };
  // The handler's own "time" waits: a second one is refused and never called back.
  EXPECT_FALSE(CommandService::Instance().AddCommand(make(second)));
  ASSERT_TRUE(env.PumpUntil([] { return !CommandService::Instance().IsPending("time"); }));

  // Removed before its callback runs: a callback that sends the same command again
  // is accepted, and that command is answered in its turn.
  bool resent = false;
  ASSERT_TRUE(CommandService::Instance().AddCommand(std::make_shared<NetData>(
      "time", std::nullopt,
      [&](CallBackStatus s, const std::any& o) {
        first.calls.push_back({s, o});
        resent = CommandService::Instance().AddCommand(make(again));
      },
      false, true)));
  ASSERT_TRUE(env.PumpUntil([&] { return again.Count() > 0; }));
  env.Frames(10);
  EXPECT_TRUE(resent);
  EXPECT_EQ(first.Count(), 1u);
  EXPECT_EQ(again.Count(), 1u);
  EXPECT_EQ(second.Count(), 0u);
}

TEST_F(NetCommandTest, WithoutAServerAddressNothingIsSentAndTheCommandFails) {
  NetService::Instance().mServerUrl.clear();
  CallLog log;
  ASSERT_TRUE(CommandHandler::Instance().AddCommand("checkMail", std::nullopt, false, log.Callback()));
  ASSERT_TRUE(env.PumpUntil([&] { return log.Count() > 0; }, 2.0));
  EXPECT_EQ(log.Failed()->ErrorCode, NetData::ErrorNetwork);
  EXPECT_EQ(env.web->WaitingTaskCount() + (env.web->TotalAgentCount() - env.web->FreeAgentCount()), 0);
}

// Ages count on the device's forward-only clock, from each waiting command's own
// creation; commands that are not sent (status RS_URL) wait without a transfer.
class NetQueueAgeTest : public ::testing::Test {
 protected:
  NetQueueAgeTest() { GMTimeUtils::SetDeviceClock(&clock); }
  ~NetQueueAgeTest() override { GMTimeUtils::SetDeviceClock(nullptr); }
  std::shared_ptr<NetData> Unsent(const std::string& command, CallLog& log) {
    auto d = std::make_shared<NetData>(command, std::nullopt, log.Callback(), false, true);
    d->RequestStatus = ERequestStatus::RS_URL;
    return d;
  }
  ManualDeviceClock clock;
  NetEnv env;
};

TEST_F(NetQueueAgeTest, ALostWaitingCommandBlocksItsKeyOnlyForTheDuplicateWindow) {
  auto& queue = CommandService::Instance();
  CallLog lost, early, late;
  ASSERT_TRUE(queue.AddCommand(Unsent("time", lost)));
  clock.elapsed += 4.0;
  EXPECT_FALSE(queue.AddCommand(Unsent("time", early)));
  clock.elapsed += 1.5;  // the waiting one is now 5.5 s old, the new one 0
  EXPECT_TRUE(queue.AddCommand(Unsent("time", late)));
  ASSERT_EQ(lost.Count(), 1u) << "the replaced command is failed, not dropped";
  EXPECT_EQ(lost.Failed()->ErrorCode, NetData::ErrorNetwork);
  EXPECT_EQ(early.Count(), 0u);
  EXPECT_EQ(late.Count(), 0u);
  EXPECT_TRUE(queue.IsPending("time"));
}

TEST_F(NetQueueAgeTest, AReplacedCommandsCallbackThatSendsAgainLosesNothing) {
  auto& queue = CommandService::Instance();
  // Every command the queue accepted, with its calls.
  std::vector<std::unique_ptr<CallLog>> accepted;
  auto submit = [&](std::unique_ptr<CallLog> log, NetCallBack callBack) {
    auto d = std::make_shared<NetData>("time", std::nullopt, std::move(callBack), false, true);
    d->RequestStatus = ERequestStatus::RS_URL;
    if (queue.AddCommand(d)) accepted.push_back(std::move(log));
  };
  auto plain = [&] {
    auto log = std::make_unique<CallLog>();
    auto cb = log->Callback();
    submit(std::move(log), cb);
  };
  auto lost = std::make_unique<CallLog>();
  CallLog* lostLog = lost.get();
  submit(std::move(lost), [&, lostLog](CallBackStatus s, const std::any& o) {
    lostLog->calls.push_back({s, o});
    plain();  // sent from inside the failure of the command being replaced
  });
  clock.elapsed += 6.0;
  plain();  // replaces the lost one
  ASSERT_EQ(lostLog->Count(), 1u);
  // Whatever was accepted is answered once: here by the sweep, long after.
  clock.elapsed += 60.0;
  for (int i = 0; i < 5; ++i) queue.Tick();
  for (const auto& log : accepted) EXPECT_EQ(log->Count(), 1u);
  EXPECT_EQ(queue.PendingCount(), 0);
}

TEST_F(NetQueueAgeTest, AnswersArrivingDuringATickAreHandledOnTheNextOnce) {
  auto& queue = CommandService::Instance();
  auto answerFor = [](const NetData& d) {
    return nlohmann::json{{"responseMsg",
                           {{"mCommand", d.Command}, {"mTimestamp", std::to_string(d.Index)}, {"mData", {{"mValue", 4}}}}}}
        .dump();
  };
  CallLog second;
  auto b = Unsent("checkMail", second);
  int firstCalls = 0;
  auto a = std::make_shared<NetData>("checkMail", std::nullopt, NetCallBack{}, false, true);
  a->RequestStatus = ERequestStatus::RS_URL;
  a->CallBackFc = [&, answerA = answerFor(*a), answerB = answerFor(*b)](CallBackStatus, const std::any&) {
    ++firstCalls;
    queue.AddExecuteCommand(answerB);  // arrives while the tick runs
    queue.AddExecuteCommand(answerA);  // its own answer a second time
  };
  ASSERT_TRUE(queue.AddCommand(a));
  ASSERT_TRUE(queue.AddCommand(b));
  queue.AddExecuteCommand(answerFor(*a));
  queue.Tick();
  EXPECT_EQ(firstCalls, 1);
  EXPECT_EQ(second.Count(), 0u) << "handled inside the tick it arrived in";
  queue.Tick();
  queue.Tick();
  EXPECT_EQ(firstCalls, 1) << "answered twice";
  ASSERT_EQ(second.Count(), 1u) << "an answer that arrived during a tick was lost";
  EXPECT_EQ(second.calls[0].status, CallBackStatus::CALL_SUCCESS);
  EXPECT_EQ(queue.PendingCount(), 0);
}

TEST_F(NetQueueAgeTest, TheServerClockArrivingMovesNoAge) {
  auto& queue = CommandService::Instance();
  env.web->SetTimeout(15);
  CallLog waiting, duplicate;
  ASSERT_TRUE(queue.AddCommand(Unsent("time", waiting)));
  clock.elapsed += 2.0;
  // The clock jumps a century forward: nothing is suddenly overdue or out of its window.
  ASSERT_TRUE(GMTimeUtils::SetNetTime(GMTimeUtils::MaxNetSeconds - 1));
  queue.Tick();
  EXPECT_EQ(waiting.Count(), 0u);
  EXPECT_FALSE(queue.AddCommand(Unsent("time", duplicate)));
  // And back to the year 2000: what is overdue still fails.
  ASSERT_TRUE(GMTimeUtils::SetNetTime(GMTimeUtils::MinNetSeconds + 1));
  clock.elapsed += 14.0;
  queue.Tick();
  ASSERT_EQ(waiting.Count(), 1u);
  EXPECT_EQ(waiting.Failed()->ErrorCode, NetData::ErrorNetwork);
  EXPECT_EQ(duplicate.Count(), 0u);
}

TEST_F(NetQueueAgeTest, TheSweepFailsOneOverdueCommandATick) {
  auto& queue = CommandService::Instance();
  env.web->SetTimeout(15);
  CallLog a, b, fresh;
  ASSERT_TRUE(queue.AddCommand(Unsent("findMail", a)));
  ASSERT_TRUE(queue.AddCommand(Unsent("findMail", b)));
  clock.elapsed += 14.0;
  ASSERT_TRUE(queue.AddCommand(Unsent("findMail", fresh)));
  queue.Tick();
  EXPECT_EQ(a.Count() + b.Count(), 0u) << "nothing is overdue yet";
  clock.elapsed += 1.5;
  queue.Tick();
  EXPECT_EQ(a.Count() + b.Count(), 1u);
  queue.Tick();
  EXPECT_EQ(a.Count(), 1u);
  EXPECT_EQ(b.Count(), 1u);
  queue.Tick();
  EXPECT_EQ(fresh.Count(), 0u);
  EXPECT_EQ(queue.PendingCount(), 1);
}

TEST(NetRequestShapeTest, ForeignUrlsAreFetchedPlainlyAndOnlyCommandsCarryTheEncodingHeader) {
  NetEnv env;
  vk::test::LoopbackHttpServer peer;
  ASSERT_TRUE(peer.Running());
  peer.Route("GET", "/feed", [](const vk::test::HttpRequest&) {
    vk::test::HttpResponse r;
    r.body = StringUtils::CompressString(R"({"responseMsg":{"mCommand":"","mTimestamp":"1"}})");
    return r;
  });
  peer.ServeContent("/picture.png", "png bytes");
  auto foreign = std::make_shared<NetData>("feed", std::nullopt, NetCallBack{}, false, true);
  foreign->ThirdPartyUrl = true;
  foreign->UrlStr = peer.Url("/feed");
  ASSERT_GT(NetService::Instance().HttpUrl(foreign), 0);
  int succeeded = 0;
  NetService::Instance().CustomRequest({peer.Url("/picture.png"), [&](const auto&) { ++succeeded; }, {}});
  ASSERT_TRUE(env.PumpUntil([&] { return peer.RequestCount() == 2 && succeeded == 1; }));
  env.Frames(5);
  EXPECT_EQ(succeeded, 1);
  for (const auto& r : peer.Requests()) {
    SCOPED_TRACE(r.path);
    EXPECT_EQ(r.method, "GET");
    EXPECT_TRUE(r.body.empty());
    EXPECT_EQ(r.Header("lib-encoding"), r.path == "/feed" ? "libVaskelZip" : "");
  }
}

TEST(NetEnvelopeTest, QuotesInNamesStayInsideTheirStrings) {
  NetData::ResetForNewRun();
  NetData data("find\"Mail", nlohmann::ordered_json{{"k", "v\"}"}}, {}, false, true);
  data.ChannelId = "chan\",\"mPlayerId\":\"x";
  auto envelope = nlohmann::json::parse(data.Serialize(), nullptr, false);
  ASSERT_TRUE(envelope.is_object());
  EXPECT_EQ(envelope["mCommand"], "find\"Mail");
  EXPECT_EQ(envelope["mChannelId"], "chan\",\"mPlayerId\":\"x");
  EXPECT_EQ(envelope["mPlayerId"], "");
  EXPECT_EQ(envelope["mData"]["k"], "v\"}");
  // Queued commands are never sent and have no envelope.
  NetData queued("time", std::nullopt, {}, true, true);
  EXPECT_EQ(queued.Serialize(), "");
}

struct RewardMessage : GMModelBase {
  int32_t mGold = 0;
  std::string mName;
  static constexpr auto Fields = std::tuple{vk::engine::Field("mGold", &RewardMessage::mGold),
                                            vk::engine::Field("mName", &RewardMessage::mName)};
};

TEST(GMModelBaseTest, MessagesWriteAndReadTheirFieldsAsJson) {
  RewardMessage reward;
  reward.mGold = 5;
  reward.mName = "金币";
  const std::string text = reward.Serialization<RewardMessage>();
  EXPECT_EQ(text, R"({"mGold":5,"mName":"金币"})");
  std::string error;
  auto back = GMModelBase::Deserialization<RewardMessage>(text, error);
  ASSERT_TRUE(back) << error;
  EXPECT_EQ(back->mGold, 5);
  EXPECT_EQ(back->mName, "金币");
  EXPECT_FALSE(GMModelBase::Deserialization<RewardMessage>(R"({"mGold":"many"})", error));
  EXPECT_NE(error.find("mGold"), std::string::npos) << error;
  EXPECT_FALSE(GMModelBase::Deserialization<RewardMessage>("{", error));
}

// The decoding path alone, for answers no server of ours would send.
TEST(ServerAnswerTest, WrappingAndMatchingFollowTheParsedText) {
  std::string error;
  // A text that merely mentions "responseMsg" is not wrapped: it is wrapped by parsing.
  auto wrapped = DecodeServerAnswer(StringUtils::CompressString(R"(["responseMsg",2])"), 1 << 20, error);
  ASSERT_TRUE(wrapped) << error;
  EXPECT_EQ(*wrapped, R"({"responseMsg":["responseMsg",2]})");
  EXPECT_FALSE(ParseAnswerText(*wrapped).usable);

  struct Case {
    const char* text;
    bool usable;
    const char* key;
    int errorCode;
    bool errorValid;
  };
  const Case cases[] = {
      {R"({"responseMsg":{"mCommand":"findMail","mTimestamp":"12","mData":{}}})", true, "findMail_12", 0, true},
      {R"({"responseMsg":{"mCommand":"time","mTimestamp":"7","mData":{"mError":-404}}})", true, "time", -404, true},
      {R"({"responseMsg":{"cmd":"checkMail","mTimestamp":3}})", true, "checkMail_3", 0, true},
      {R"({"responseMsg":{"mCommand":"a","mTimestamp":"0","mData":{"mError":"5"}}})", true, "a", 5, true},
      {R"({"responseMsg":{"mCommand":"a","mData":{"mError":1.5}}})", true, "a", 0, false},
      {R"({"responseMsg":{"mCommand":"a","mData":{"mError":18446744073709551615}}})", true, "a", 0, false},
      {R"({"responseMsg":{"mTimestamp":"1"}})", false, "", 0, true},
      {R"({"responseMsg":"text"})", false, "", 0, true},
      {R"({"other":1})", false, "", 0, true},
      {R"({"responseMsg":)", false, "", 0, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    ParsedAnswer a = ParseAnswerText(c.text);
    EXPECT_EQ(a.usable, c.usable) << a.why;
    if (!c.usable) continue;
    EXPECT_EQ(a.key, c.key);
    EXPECT_EQ(a.errorValid, c.errorValid);
    if (c.errorValid) {
      EXPECT_EQ(a.errorCode, c.errorCode);
    }
  }
}

// Dumping the answer's data back to text recursed once per level; an answer nested
// a hundred thousand deep crashed the game at every start while the server was set.
TEST(ServerAnswerTest, DeepNestingIsRefusedWithItsCause) {
  for (int levels : {1000, 100000, 1000000}) {
    SCOPED_TRACE(levels);
    const std::string deep = std::string(levels, '[') + std::string(levels, ']');
    const std::string text = R"({"responseMsg":{"mCommand":"echo","mTimestamp":"1","mData":)" + deep + "}}";
    ParsedAnswer a = ParseAnswerText(text);
    EXPECT_FALSE(a.usable);
    EXPECT_EQ(a.why, "the answer is JSON nested deeper than 64 levels at byte 121");
    std::string error;
    EXPECT_FALSE(DecodeServerAnswer(StringUtils::CompressString(deep), 8 << 20, error));
    EXPECT_EQ(error, "the decoded answer is JSON nested deeper than 64 levels at byte 64");
  }
}

}  // namespace
}  // namespace Vaskel::test
