#include "platform/statistics_service.h"

#include <string>

#include "engine/random.h"
#include "profile/gm_dictionary_data.h"
#include "startup/constant.h"
#include "util/gm_time_utils.h"

namespace Vaskel {

void StatisticsService::Login() {
  auto& dictionary = GMDictionaryData::Instance();
  if (dictionary.GetDictionary(Constant::Notification::TD_UserID)) return;
  std::string id = "User_" + std::to_string(GMTimeUtils::CurrentTimeMillis()) +
                   std::to_string(vk::engine::Random::Range(10000, 99999));
  dictionary.SetValue(Constant::Notification::TD_UserID, std::string_view(id));
}

}  // namespace Vaskel
