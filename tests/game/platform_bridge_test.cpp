#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/ui_selectable.h"
#include "platform/desktop_sdk.h"
#include "platform/talking_data_manager.h"
#include "util/gm_time_utils.h"
#include "platform_fixture.h"

namespace Vaskel::test {
namespace {

using enum JniKind;

// One operation seen from two sides: the row that FindJniMethod should give, and the call that
// make should cause. The kinds in arguments and the boxed values in values both follow the order
// of the Java parameters.
struct ExpectedCall {
  const char* operation;
  JniObject object;
  const char* javaMethod;
  std::vector<JniKind> arguments;
  JniKind result;
  // Makes the call on the bridge and gives the boxed values it should carry.
  std::function<void(JniComponent&)> make;
  std::vector<JniValue> values;
};

TEST(JniCallTableTest, EveryOperationSendsItsRowWithTheArgumentsBoxedInOrder) {
  // Given to the component as its service class. Rows marked Service must go to this name, while
  // rows marked Base go to com.qz.jni.JniService instead.
  const std::string s = "com.qz.service.JniService";
  std::vector<ExpectedCall> expected{
      {"InitSdk", JniObject::Service, "initSdk", {Int}, None, [](JniComponent& j) { j.InitSdk(3); }, {3}},
      {"HideLogo", JniObject::Service, "hideLogo", {}, None, [](JniComponent& j) { j.HideLogo(); }, {}},
      {"Vibrate", JniObject::Service, "vibrate", {Int}, None, [](JniComponent& j) { j.Vibrate(40); }, {40}},
      {"IsIphoneX", JniObject::Service, "isIphoneX", {}, Bool, [](JniComponent& j) { j.IsIphoneX(); }, {}},
      {"GetChannel", JniObject::Service, "getChannel", {}, String, [](JniComponent& j) { j.GetChannel(); }, {}},
      {"Login", JniObject::Service, "onLogin", {Int}, None, [](JniComponent& j) { j.Login(1); }, {1}},
      {"IsVisitor", JniObject::Service, "isVisitor", {}, Bool, [](JniComponent& j) { j.IsVisitor(); }, {}},
      {"ShowAd", JniObject::Service, "showAd", {Int, String, Int, Int}, None,
       [](JniComponent& j) { j.ShowAd(4, "2", 7, 9); }, {4, std::string("2"), 7, 9}},
      {"CloseAd", JniObject::Service, "closeAd", {Int}, None, [](JniComponent& j) { j.CloseAd(2); }, {2}},
      {"ToPay", JniObject::Service, "toPay", {Int, Int}, None, [](JniComponent& j) { j.ToPay(11, 1); }, {11, 1}},
      {"ToShare", JniObject::Service, "toShare", {String, String, String}, None,
       [](JniComponent& j) { j.ToShare("t", "c", "u"); }, {std::string("t"), std::string("c"), std::string("u")}},
      {"GetAbTestKeyValue", JniObject::Service, "getAbTestKeyValue", {String, String}, String,
       [](JniComponent& j) { j.GetAbTestKeyValue("k", "d"); }, {std::string("k"), std::string("d")}},
      {"SentOrnEvent", JniObject::Service, "sentOrnEvent", {String, String}, None,
       [](JniComponent& j) { j.SentOrnEvent("e", "a|1"); }, {std::string("e"), std::string("a|1")}},
      {"CopyToClipboard", JniObject::Service, "copyTextToClipboard", {String}, None,
       [](JniComponent& j) { j.CopyToClipboard("x"); }, {std::string("x")}},
      {"GetAlbumPath", JniObject::Service, "getAlbumPath", {}, String, [](JniComponent& j) { j.GetAlbumPath(); }, {}},
      {"CustomMethod", JniObject::Base, "customMethod", {String, String}, None,
       [](JniComponent& j) { j.CustomMethod("RealName", ""); }, {std::string("RealName"), std::string("")}},
      {"CustomMethodByString", JniObject::Base, "customMethodByString", {String, String}, String,
       [](JniComponent& j) { j.CustomMethodByString("n", "{}"); }, {std::string("n"), std::string("{}")}},
  };
  // Together with the lookup of each name below, the equal sizes make a row added to the table
  // fail here until it is listed above.
  ASSERT_EQ(JniCallTable().size(), expected.size());
  auto bridge = std::make_shared<RecordingBridge>();
  JniComponent jni(s, bridge, "default", nullptr);
  for (const auto& e : expected) {
    SCOPED_TRACE(e.operation);
    const JniMethod* row = FindJniMethod(e.operation);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->object, e.object);
    EXPECT_EQ(row->javaMethod, e.javaMethod);
    EXPECT_EQ(row->arguments, e.arguments);
    EXPECT_EQ(row->result, e.result);

    // Emptied for each row, so the single call found afterwards belongs to this operation.
    bridge->calls.clear();
    e.make(jni);
    ASSERT_EQ(bridge->calls.size(), 1u);
    const JniCall& call = bridge->calls[0];
    EXPECT_EQ(call.className, e.object == JniObject::Service ? s : std::string("com.qz.jni.JniService"));
    EXPECT_EQ(call.javaMethod, e.javaMethod);
    // Boxed values compare by type as well as content: ShowAd has to carry the text "2" as its
    // second argument, not the number 2.
    EXPECT_EQ(call.arguments, e.values);
  }
  // These make no Java call at all.
  bridge->calls.clear();
  jni.CheckVersion();
  jni.SubmitScore(5);
  jni.OpenLeaderboards();
  EXPECT_FALSE(jni.JoinQQGroup());
  jni.Rate();
  jni.CheckSubscribse();
  EXPECT_TRUE(bridge->calls.empty());
}

TEST(JniCallTableTest, AnswersComeBackByTheirKind) {
  auto bridge = std::make_shared<RecordingBridge>();
  // Answers are keyed by the Java method name, not by the operation. isVisitor is given none, and
  // IsVisitor below then reads as false.
  bridge->answers["getChannel"] = std::string("store-a");
  bridge->answers["isIphoneX"] = true;
  bridge->answers["getAbTestKeyValue"] = std::string("B");
  // A wrong kind from the Java side reads as the empty answer, not as garbage.
  bridge->answers["getAlbumPath"] = 5;
  JniComponent jni(PlatformComponentBase::mClassName, bridge, "default", nullptr);
  EXPECT_EQ(jni.GetChannel(), "store-a");
  EXPECT_TRUE(jni.IsIphoneX());
  EXPECT_FALSE(jni.IsVisitor());
  EXPECT_EQ(jni.GetAbTestKeyValue("k", "A"), "B");
  EXPECT_EQ(jni.GetAlbumPath(), "");
}

// ---- adverts

TEST_F(PlatformFixture, DefaultInterfaceAnswersARewardedVideoAfterHalfASecond) {
  UseDefaultInterface();
  platform->ShowAd(AdsType::AT_RewardVideo, "2", Recorder());
  EXPECT_TRUE(platform->IsShowingAd());
  // 0.45 s is still short of the half second; the next step brings the total to 0.55 s, just past
  // it.
  Step(0.45);
  EXPECT_TRUE(answers.empty());
  Step(0.1);
  // The status message carries status 1 (a success, not "shown"): only the reward calls.
  ASSERT_EQ(answers.size(), 1u);
  // The leading 4 is the number of the rewarded video type, as 3 is that of the interstitial. The
  // same numbers open the native messages in the tests below.
  EXPECT_EQ(answers[0], (AdAnswer{4, CallBackStatus::CALL_SUCCESS, 0}));
  EXPECT_FALSE(platform->IsShowingAd());
  EXPECT_FALSE(platform->HasCallBack("AD_2"));
  EXPECT_EQ(musicStops, 1);
  EXPECT_EQ(musicResumes, 1);
}

TEST_F(PlatformFixture, DesktopRewardedVideoShowsAPauseThenRewards) {
  platform->ShowAd(AdsType::AT_RewardVideo, "2", Recorder());
  // Noted before any step, so that the reward can be shown to arrive on a later frame and not from
  // within ShowAd.
  int64_t requested = Frame();
  ASSERT_NE(platform->Sdk(), nullptr);
  auto* pause = engine.GetScene().Find(RewardPauseOverlay::kObjectName);
  ASSERT_NE(pause, nullptr);
  EXPECT_EQ(platform->Sdk()->RewardPause()->CountdownText(), "3");
  Step(1.5);
  // Halfway through the three seconds 1.5 s are left, and the text reads 2: the remainder is not
  // cut down to 1.
  EXPECT_EQ(platform->Sdk()->RewardPause()->CountdownText(), "2");

  // Two videos back to back: the second is refused while the first plays.
  std::vector<AdAnswer> second;
  platform->ShowAd(AdsType::AT_RewardVideo, "3", [&](const std::any&, CallBackStatus st) {
    second.push_back({4, st, Frame()});
  });
  // The refusal is answered inside ShowAd, before time moves on. Its callback is not kept, and the
  // first video goes on waiting for its own answer.
  ASSERT_EQ(second.size(), 1u);
  EXPECT_EQ(second[0].status, CallBackStatus::CALL_FALIED);
  EXPECT_FALSE(platform->HasCallBack("AD_3"));

  EXPECT_TRUE(answers.empty());
  // Brings the total to 3.1 s, just past the countdown. Both the shown status and the reward have
  // arrived by then, in that order.
  Step(1.6);
  ASSERT_EQ(answers.size(), 2u);
  EXPECT_EQ(answers[0].status, CallBackStatus::CALL_AD_SHOW);
  EXPECT_EQ(answers[1].status, CallBackStatus::CALL_SUCCESS);
  EXPECT_GT(answers[1].frame, requested);
  EXPECT_EQ(platform->Sdk()->RewardPause(), nullptr);
  // The SDK's pointer is already null, but the scene is searched only after one more frame, which
  // leaves room for an object whose removal is put off until then.
  Step(1.0 / 60);
  EXPECT_EQ(engine.GetScene().Find(RewardPauseOverlay::kObjectName), nullptr);
  EXPECT_FALSE(platform->IsShowingAd());
  EXPECT_EQ(musicStops, 1);
  EXPECT_EQ(musicResumes, 1);

  // Once rewarded, the next video is accepted again.
  platform->ShowAd(AdsType::AT_RewardVideo, "3", Recorder());
  EXPECT_TRUE(platform->IsShowingAd());
}

TEST_F(PlatformFixture, ClosingTheRewardPauseCancelsWithoutReward) {
  platform->ShowAd(AdsType::AT_RewardVideo, "1", Recorder());
  Step(1.0);
  auto* close = engine.GetScene().Find(std::string(RewardPauseOverlay::kObjectName) + "/Close");
  ASSERT_NE(close, nullptr);
  // Goes through the button's own event, so the link from the button to the cancel is tested too.
  close->GetComponent<vk::engine::Button>()->onClick.Invoke();
  Step(2.0 / 60);
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0].status, CallBackStatus::CALL_CANCEL);
  EXPECT_FALSE(platform->IsShowingAd());
  EXPECT_EQ(musicResumes, 1);
  // Five more seconds outlast what was left of the three-second countdown, so a timer that
  // survived the cancel would show up as a second answer.
  Step(5);
  EXPECT_EQ(answers.size(), 1u);
}

TEST_F(PlatformFixture, InterstitialPacingAndLevelGate) {
  struct Case {
    const char* name;
    int level;
    int64_t agoMs;
    bool accepted;
  };
  // Each refused row fails for one reason. The level 1 row waits 120 s, so only the level can stop
  // it; the rows at level 5 are stopped by the time alone. A pause of exactly 60000 ms is still
  // too short, and 61000 ms at level 2 is enough.
  const Case cases[] = {{"30 s after the last", 5, 30000, false},
                        {"exactly 60 s after", 5, 60000, false},
                        {"level 1", 1, 120000, false},
                        {"level 2, 61 s after", 2, 61000, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    answers.clear();
    playerLevel = c.level;
    int64_t now = GMTimeUtils::CurrentTimeMillis();
    std::string stored = std::to_string(now - c.agoMs);
    // The time of the last interstitial is stored as text in milliseconds. A refused request must
    // leave it as it was, or repeated tries would keep pushing the next advert back.
    dictionary["ShowInterstitial"] = stored;
    platform->ShowAd(AdsType::AT_Interstitial, "1", Recorder());
    if (!c.accepted) {
      ASSERT_EQ(answers.size(), 1u);
      EXPECT_EQ(answers[0].status, CallBackStatus::CALL_FALIED);
      EXPECT_EQ(dictionary["ShowInterstitial"], stored);
      EXPECT_FALSE(platform->IsShowingAd());
      continue;
    }
    EXPECT_TRUE(answers.empty());
    // The new time is written at the request, before the advert has reported anything.
    EXPECT_NE(dictionary["ShowInterstitial"], stored);
    EXPECT_TRUE(platform->IsShowingAd());
    Step(3.0 / 60);
    ASSERT_EQ(answers.size(), 2u);
    // An interstitial finishes with CALL_CLOSE, not CALL_SUCCESS, and this is what lowers the
    // flag.
    EXPECT_EQ(answers[0].status, CallBackStatus::CALL_AD_SHOW);
    EXPECT_EQ(answers[1].status, CallBackStatus::CALL_CLOSE);
    EXPECT_FALSE(platform->IsShowingAd());
  }
}

TEST_F(PlatformFixture, BottomBannerIsNeverAnswered) {
  auto& bridge = UseRecordingBridge();
  platform->ShowAd(AdsType::AT_Banner_Bottom, "8", Recorder());
  // Well past the 60 s after which a waiting advert fails. As no callback was stored, not even a
  // time-out may answer.
  Step(100);
  EXPECT_TRUE(answers.empty());
  EXPECT_TRUE(bridge.calls.empty());
  EXPECT_FALSE(platform->HasCallBack("AD_8"));
  EXPECT_FALSE(platform->IsShowingAd());
}

TEST_F(PlatformFixture, SkippedAndRefusedAdvertsAnswerAtOnceOnlyWhenACallbackWasGiven) {
  auto& bridge = UseRecordingBridge();
  condition5 = 2;  // any value above 0 skips, as the switch it drives does
  platform->ShowAd(AdsType::AT_RewardVideo, "2", Recorder());
  condition5 = 0;
  config->SkipAd = true;
  platform->ShowAd(AdsType::AT_Interstitial, "4", Recorder());
  // The skip switch leaves top banners alone.
  platform->ShowAd(AdsType::AT_Banner_Top, "12", Recorder());
  ASSERT_EQ(answers.size(), 2u);
  EXPECT_EQ(answers[0], (AdAnswer{4, CallBackStatus::CALL_SUCCESS, 0}));
  EXPECT_EQ(answers[1], (AdAnswer{3, CallBackStatus::CALL_SUCCESS, 0}));
  ASSERT_EQ(bridge.calls.size(), 1u);
  EXPECT_EQ(bridge.calls[0].javaMethod, "showAd");
  EXPECT_EQ(logs.Count(vk::engine::LogLevel::Info, "[Vaskel] Ad is Skip!"), 2);

  // Without a callback (return to the foreground, the splash) nothing is called.
  config->SkipAd = false;
  platform->ShowAd(AdsType::AT_RewardVideo, "2");
  platform->OnNativeMessage("EnterForeground", "");
  EXPECT_EQ(answers.size(), 2u);
  EXPECT_EQ(platform->CallBackCount(), 1u);  // the top banner's
}

TEST_F(PlatformFixture, StatusShownKeepsTheCallbackAndTheRewardRemovesIt) {
  UseRecordingBridge();
  platform->ShowAd(AdsType::AT_RewardVideo, "2", Recorder());
  // The fields between the "#" signs are type, status and placement: 4 is the rewarded video, 8
  // means shown, and 2 leads to the key AD_2. Shown is not an ending, so the callback has to stay
  // for the reward that follows.
  platform->AdStatusListen("4#8#2###");
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0], (AdAnswer{4, CallBackStatus::CALL_AD_SHOW, 0}));
  EXPECT_TRUE(platform->HasCallBack("AD_2"));
  EXPECT_TRUE(platform->IsShowingAd());
  platform->OnVideoAdReward("4#1#2###");
  ASSERT_EQ(answers.size(), 2u);
  EXPECT_EQ(answers[1], (AdAnswer{4, CallBackStatus::CALL_SUCCESS, 0}));
  EXPECT_FALSE(platform->HasCallBack("AD_2"));
  EXPECT_FALSE(platform->IsShowingAd());
  // A second reward for the same placement has nobody to call.
  platform->OnVideoAdReward("4#1#2###");
  EXPECT_EQ(answers.size(), 2u);
}

TEST_F(PlatformFixture, FailureStatusesClearTheOneAdvertFlag) {
  struct Case {
    const char* text;
    bool clears;
  };
  // For type 4, statuses 2, 6 and 7 lower the flag, while 4 and 9 leave it up. Status 6 in a
  // message for type 3 must not end a rewarded video that is still showing.
  const Case cases[] = {{"4#2#2###", true}, {"4#6#2###", true}, {"4#7#2###", true},
                        {"3#6#2###", false}, {"4#4#2###", false}, {"4#9#2###", false}};
  UseRecordingBridge();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // Ends the advert that an earlier case may have left showing. Without this the next request
    // would be refused and the case would test the old flag.
    platform->OnVideoAdReward("4#1#2###");
    platform->ShowAd(AdsType::AT_RewardVideo, "2");
    ASSERT_TRUE(platform->IsShowingAd());
    platform->AdStatusListen(c.text);
    EXPECT_EQ(platform->IsShowingAd(), !c.clears);
  }
}

TEST_F(PlatformFixture, MalformedNativeMessagesAreLoggedAndIgnored) {
  UseRecordingBridge();
  platform->ShowAd(AdsType::AT_RewardVideo, "2", Recorder());
  std::string loginText = "unset";
  platform->Login([&](const std::any& data, CallBackStatus st) {
    const auto* record = std::any_cast<NetLoginData>(&data);
    loginText = std::to_string(static_cast<int>(st)) + (record ? record->openid : "<none>");
  });
  int custom = 0;
  platform->AddCustomCallBack("cb", [&](const std::string&) { ++custom; });
  struct Case {
    const char* operation;
    std::string text;
  };
  const std::string deep = std::string(100000, '[') + std::string(100000, ']');
  const Case cases[] = {
      {"AdStatusListen", ""},          {"AdStatusListen", "4"},           {"AdStatusListen", "4#8"},
      {"AdStatusListen", "x#8#2###"},  {"AdStatusListen", "4#8x#2###"},   {"AdStatusListen", "4#99999999999#2"},
      {"OnVideoAdReward", ""},         {"OnVideoAdReward", "4#1"},        {"OnVideoAdReward", "#1#2###"},
      {"OnVideoAdReward", "4# 1#2###"}, {"PaymentReturnData", ""},        {"PaymentReturnData", "5"},
      {"PaymentReturnData", "5#ok"},   {"PlatformCallBack", "{"},         {"PlatformCallBack", "{}"},
      {"DoCustomCallBack", "[\"cb\"]"}, {"DoCustomCallBack", "{\"callBackName\":5}"},
      {"NoSuchOperation", "1#2#3"},    {"DoCustomCallBack", "{\"callBackName\":\"cb\",\"x\":" + deep + "}"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.operation) + " \"" + c.text + "\"");
    size_t errors = logs.lines.size();
    platform->OnNativeMessage(c.operation, c.text);
    bool named = false;
    for (size_t i = errors; i < logs.lines.size(); ++i)
      if (logs.lines[i].first == vk::engine::LogLevel::Error &&
          logs.lines[i].second.find(c.operation) != std::string::npos &&
          logs.lines[i].second.find(std::string("\"") + c.text + "\"") != std::string::npos)
        named = true;
    EXPECT_TRUE(named);
  }
  EXPECT_TRUE(answers.empty());
  EXPECT_TRUE(platform->HasCallBack("AD_2"));
  EXPECT_TRUE(platform->IsShowingAd());
  EXPECT_EQ(custom, 0);
  EXPECT_EQ(loginText, "unset");

  // A login record that is not a record fails the login rather than inventing one.
  platform->OnNativeMessage("LoginData", "{\"openid\":3}");
  EXPECT_EQ(loginText, "2<none>");
}

TEST_F(PlatformFixture, AnUnansweredAdvertTimesOut) {
  UseRecordingBridge();
  platform->ShowAd(AdsType::AT_RewardVideo, "2", Recorder());
  Step(59);
  EXPECT_TRUE(answers.empty());
  EXPECT_TRUE(platform->IsShowingAd());
  // 60.1 s after the request. With the check at 59 s this places the time-out close to one minute.
  Step(1.1);
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0], (AdAnswer{4, CallBackStatus::CALL_FALIED, 0}));
  EXPECT_FALSE(platform->IsShowingAd());
  EXPECT_FALSE(platform->HasCallBack("AD_2"));
  EXPECT_EQ(musicResumes, 1);
  // A late answer finds nobody waiting.
  platform->OnVideoAdReward("4#1#2###");
  EXPECT_EQ(answers.size(), 1u);

  // The foreground interstitial has no callback, yet it must not block adverts forever.
  dictionary["ShowInterstitial"] = "0";
  platform->OnNativeMessage("EnterForeground", "");
  EXPECT_TRUE(platform->IsShowingAd());
  Step(30);
  // An answered advert's time-out later does nothing to a newer one.
  platform->OnVideoAdReward("3#15#12###");
  platform->ShowAd(AdsType::AT_RewardVideo, "2", Recorder());
  // The interstitial was asked for at 0 s and answered at 30 s, when the video began. This step
  // reaches 60.5 s, past the interstitial's time-out, while the video has waited only 30.5 s. The
  // next 30 s take the video past its own limit.
  Step(30.5);
  EXPECT_TRUE(platform->IsShowingAd());
  EXPECT_EQ(answers.size(), 1u);
  Step(30);
  EXPECT_FALSE(platform->IsShowingAd());
  EXPECT_EQ(answers.size(), 2u);
}

// ---- login, custom operations, small messages

TEST_F(PlatformFixture, LoginIsAnsweredWithTheDesktopRecordOnALaterFrame) {
  std::vector<std::pair<CallBackStatus, std::string>> got;
  auto record = [&](const std::any& data, CallBackStatus st) {
    const auto* r = std::any_cast<NetLoginData>(&data);
    got.emplace_back(st, r ? r->OpenId() : "<none>");
  };
  platform->Login(record);
  platform->Login(record);  // one already waits: not registered twice
  // The desktop answer must not arrive from inside Login, so a caller can finish its own work
  // first.
  EXPECT_TRUE(got.empty());
  Step(2.0 / 60);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].first, CallBackStatus::CALL_SUCCESS);
  EXPECT_EQ(got[0].second, "desktop-local-player");
  // The first login has been answered, so a new one is registered. No time passes before the empty
  // message, which therefore fails this login at once, ahead of the desktop answer.
  platform->Login(record);
  platform->LoginData("");
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[1], std::make_pair(CallBackStatus::CALL_FALIED, std::string("<none>")));
}

TEST_F(PlatformFixture, OnlyRealCustomCallbacksWaitAndEachIsCalledOnce) {
  UseRecordingBridge();
  // Events expect no answer. If each left an entry behind, the waiting callbacks would grow with
  // every event sent.
  for (int i = 0; i < 5; ++i) TalkingDataManager::Instance().OnEvent("start_game");
  EXPECT_EQ(platform->CustomCallBackCount(), 0u);

  std::vector<std::string> got;
  // The callback waits under the callBackName inside the JSON, not under the method name "Share",
  // so the text sent must carry that name.
  platform->CustomMethodByTransit(R"({"callBackName":"share_1","x":1})", "Share",
                                  [&](const std::string& t) { got.push_back(t); });
  EXPECT_TRUE(platform->HasCustomCallBack("share_1"));
  // Both operations look in the same set of waiting callbacks. The first takes share_1 out before
  // the second arrives, so the callback runs once.
  platform->OnNativeMessage("PlatformCallBack", R"({"callBackName":"share_1","ok":true})");
  platform->OnNativeMessage("DoCustomCallBack", R"({"callBackName":"share_1","ok":true})");
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0], R"({"callBackName":"share_1","ok":true})");
  EXPECT_EQ(platform->CustomCallBackCount(), 0u);
}

TEST_F(PlatformFixture, OrnPairTextAndTheParameterPool) {
  auto& bridge = UseRecordingBridge();
  ParamMap& values = platform->ParamDic();
  values["level"] = "3";
  values["hero"] = "";
  values["mode"] = "1";
  platform->SentOrnEvent("battle", values);
  ASSERT_EQ(bridge.calls.size(), 1u);
  // Pairs keep the order in which they were put in, which is not alphabetical here. An empty value
  // is sent as be_null in this form, while the JSON form below keeps it empty.
  EXPECT_EQ(bridge.calls[0].arguments,
            (std::vector<JniValue>{std::string("battle"), std::string("level|3|hero|be_null|mode|1")}));

  // The map form sends the JSON object and hands the map back to the pool, emptied.
  bridge.calls.clear();
  // SentOrnEvent left the map filled, so it can be sent again, but this call gives it up. A caller
  // must not go on using its reference afterwards, since the next ParamDic hands out the same
  // object.
  platform->CustomMethod("Personal", values);
  ASSERT_EQ(bridge.calls.size(), 1u);
  EXPECT_EQ(std::get<std::string>(bridge.calls[0].arguments[1]), R"({"level":"3","hero":"","mode":"1"})");
  EXPECT_EQ(platform->PooledParamDicCount(), 1u);
  ParamMap& again = platform->ParamDic();
  EXPECT_EQ(&again, &values);
  EXPECT_TRUE(again.empty());
  EXPECT_EQ(platform->PooledParamDicCount(), 0u);
}

TEST_F(PlatformFixture, VibrationFollowsTheSwitch) {
  auto& bridge = UseRecordingBridge();
  platform->Vibrate(30);
  // "0" stops the call before it reaches the bridge, so 31 is missing from the two recorded calls.
  dictionary["VibrateSwitch"] = "0";
  platform->Vibrate(31);
  dictionary["VibrateSwitch"] = "1";
  platform->Vibrate(32, true);
  ASSERT_EQ(bridge.calls.size(), 2u);
  EXPECT_EQ(bridge.calls[0].arguments, std::vector<JniValue>{30});
  EXPECT_EQ(bridge.calls[1].arguments, std::vector<JniValue>{32});
}

TEST_F(PlatformFixture, RealNameAndAgeNotice) {
  platform->RequestRealName();
  // The desktop side answers the request within two frames, which sets the flag and closes the
  // loading display once.
  Step(2.0 / 60);
  EXPECT_TRUE(platform->mIsRealName);
  EXPECT_EQ(loadingCloses, 1);

  platform->OnNativeMessage("RealName", "false");
  EXPECT_FALSE(platform->mIsRealName);
  // Still 1: a "false" answer clears the flag but does not close the loading display again.
  EXPECT_EQ(loadingCloses, 1);
  // The file holds one JSON object per line, so reading to the end leaves the newest event in
  // last.
  std::ifstream in(dir.Path() / "analytics.jsonl");
  std::string line, last;
  while (std::getline(in, line)) last = line;
  auto json = nlohmann::json::parse(last);
  EXPECT_EQ(json["event"], "start_the_game");

  platform->OnNativeMessage("AgeLimitTips", "适合8岁以上");
  // The notice is kept as plain text, exactly as it was received.
  EXPECT_EQ(platform->mAgeTips, "适合8岁以上");
}

}  // namespace
}  // namespace Vaskel::test
