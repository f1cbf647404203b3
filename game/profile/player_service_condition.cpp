#include <algorithm>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/timer.h"
#include "framework/debugger.h"
#include "net/command_handler.h"
#include "net/net_records.h"
#include "profile/player_service.h"
#include "startup/game_entry_base.h"
#include "startup/gm_config_component.h"

namespace Vaskel {

void PlayerService::RequestCondition() {
  if (IsGetCondition || mIsGetingCondition) return;
  if (auto* config = GameEntryBase::GmConfig()) config->IsDebugCheat = false;
  mIsGetingCondition = true;
  CommandHandler::Instance().AddCommand(
      "findCondition", std::nullopt, false, [](CallBackStatus status, const std::any& object) {
        if (!PlayerService::HasInstance()) return;
        PlayerService& self = PlayerService::Instance();
        if (status != CallBackStatus::CALL_SUCCESS) {
          self.mIsGetingCondition = false;
          self.RetryConditionLater();
          return;
        }
        self.IsGetCondition = true;
        auto p = std::any_cast<std::shared_ptr<const NetArray<VKCondition>>>(&object);
        if (!p || !*p || (*p)->Count() == 0) {
          // Nothing to apply: ask again later, never in a tight loop.
          self.IsGetCondition = false;
          self.mIsGetingCondition = false;
          self.RetryConditionLater();
          return;
        }
        for (const auto& c : (*p)->Value()) self.mConditionList[c.mId] = c.mValue;
        self.conditionRetrySeconds_ = kFirstConditionRetrySeconds;
        self.ApplyConditions();
      });
}

void PlayerService::ApplyConditions() {
  const bool debug = GetCondition(ConditionId::CID_1) == 1;
  if (auto* debugger = GameEntryBase::Debugger()) debugger->SetActiveWindow(debug);
  auto* config = GameEntryBase::GmConfig();
  if (!config) return;
  config->ShowAllLog = debug;
  config->IsDebugCheat = GetCondition(ConditionId::CID_3) == 1;
  // One rule wherever adverts are skipped: any value above 0.
  const bool skipAd = GetCondition(ConditionId::CID_5) > 0;
  if (auto* game = dynamic_cast<GMConfigComponent*>(config)) game->SkipAd = skipAd;
  // Logged whatever the switches now say: this line tells which they say.
  vk::engine::Log::Info("Conditions applied: debug " + std::to_string(debug) + ", cheat " +
               std::to_string(config->IsDebugCheat) + ", skip adverts " + std::to_string(skipAd));
}

void PlayerService::RetryConditionLater() {
  auto* engine = vk::engine::Engine::Current();
  const double wait = conditionRetrySeconds_;
  conditionRetrySeconds_ = std::min(conditionRetrySeconds_ * 2, kLastConditionRetrySeconds);
  vk::engine::Log::Warning("PlayerService: the conditions are asked again in " + std::to_string(wait) + " s");
  if (!engine) return;
  engine->Service<vk::engine::TimerQueue>().AddTimer(
      wait,
      [] {
        if (PlayerService::HasInstance()) PlayerService::Instance().RequestCondition();
      },
      vk::engine::TimerOptions().RealTime());
}

}  // namespace Vaskel
