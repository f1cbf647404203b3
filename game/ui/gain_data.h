#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "data/gm_hero_info.h"

namespace Vaskel {

enum class GainType { Coin = 0, Character = 1 };

// What the gain form shows and, for coins, pays when confirmed.
struct GainData {
  using CallBack = std::function<void()>;
  std::string ItemName;
  GainType ItemType = GainType::Coin;
  int ItemNum = 0;
  std::optional<GMHeroInfo> heroInfo;
  CallBack back;
  // The caller paid the coins already when it used up what was spent (a day, a key),
  // so nothing is lost when the game dies with this screen open: the form then only
  // shows the reward.
  bool paid = false;

  static std::shared_ptr<GainData> CreateByType(GainType type, int number, std::string name, CallBack back = {}) {
    auto d = std::make_shared<GainData>();
    d->ItemType = type;
    d->ItemNum = number;
    d->ItemName = std::move(name);
    d->back = std::move(back);
    return d;
  }
  // A coin reward the caller has already paid.
  static std::shared_ptr<GainData> CreatePaid(int number, std::string name) {
    auto d = CreateByType(GainType::Coin, number, std::move(name));
    d->paid = true;
    return d;
  }
  static std::shared_ptr<GainData> CreateByHero(const GMHeroInfo& info) {
    auto d = std::make_shared<GainData>();
    d->ItemType = GainType::Character;
    d->ItemName = info.Name;
    d->heroInfo = info;
    return d;
  }
};

}  // namespace Vaskel
