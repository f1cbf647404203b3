#pragma once
// The records server answers are decoded into. Each JSON member is named as its field;
// with the new key style in force the "m" fields carry the values and the others keep
// their defaults, which is what the Value properties follow.
#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "engine/json_fields.h"
#include "profile/gm_dictionary_data.h"

namespace Vaskel {

namespace NetKeyStyle {
// Whether the "m" fields carry the values; follows NetData::IsNewCommand.
bool New();
}  // namespace NetKeyStyle

class NetValue {
 public:
  int32_t mError = 0;
};

class NetIntValue : public NetValue {
 public:
  int32_t value = 0;
  int32_t mValue = 0;
  int32_t mType = 0;
  int32_t Value() const { return NetKeyStyle::New() ? mValue : value; }

  static constexpr auto Fields = std::tuple{
      vk::engine::Field("mError", &NetIntValue::mError), vk::engine::Field("value", &NetIntValue::value),
      vk::engine::Field("mValue", &NetIntValue::mValue), vk::engine::Field("mType", &NetIntValue::mType)};
};

class NetStringValue : public NetValue {
 public:
  std::string value;
  std::string mValue;
  const std::string& Value() const { return NetKeyStyle::New() ? mValue : value; }

  static constexpr auto Fields =
      std::tuple{vk::engine::Field("mError", &NetStringValue::mError),
                 vk::engine::Field("value", &NetStringValue::value), vk::engine::Field("mValue", &NetStringValue::mValue)};
};

template <class T>
class NetArray : public NetValue {
 public:
  int32_t mType = 0;
  std::vector<T> value;
  std::vector<T> mValue;
  const std::vector<T>& Value() const { return NetKeyStyle::New() ? mValue : value; }
  // 0 when the list is absent.
  int Count() const { return static_cast<int>(Value().size()); }
  const T& operator[](int index) const { return Value().at(static_cast<size_t>(index)); }

  static constexpr auto Fields = std::tuple{
      vk::engine::Field("mError", &NetArray::mError), vk::engine::Field("mType", &NetArray::mType),
      vk::engine::Field("value", &NetArray::value), vk::engine::Field("mValue", &NetArray::mValue)};
};

class VKCondition {
 public:
  int32_t mId = 0;
  int32_t mValue = 0;
  static constexpr auto Fields =
      std::tuple{vk::engine::Field("mId", &VKCondition::mId), vk::engine::Field("mValue", &VKCondition::mValue)};
};

class NoticeData {
 public:
  std::string mId;
  std::string mContent;
  std::string mReward;
  int64_t mDate = 0;
  int32_t mIsReceive = 0;
  std::string mSignature;
  static constexpr auto Fields = std::tuple{
      vk::engine::Field("mId", &NoticeData::mId),           vk::engine::Field("mContent", &NoticeData::mContent),
      vk::engine::Field("mReward", &NoticeData::mReward),   vk::engine::Field("mDate", &NoticeData::mDate),
      vk::engine::Field("mIsReceive", &NoticeData::mIsReceive), vk::engine::Field("mSignature", &NoticeData::mSignature)};
};

class VKMail {
 public:
  std::string mId;
  int32_t mType = 0;
  std::string mContent;
  std::string mTitle;
  std::string mReward;
  std::string mDate;
  int32_t mReceive = 0;
  static constexpr auto Fields = std::tuple{
      vk::engine::Field("mId", &VKMail::mId),         vk::engine::Field("mType", &VKMail::mType),
      vk::engine::Field("mContent", &VKMail::mContent), vk::engine::Field("mTitle", &VKMail::mTitle),
      vk::engine::Field("mReward", &VKMail::mReward), vk::engine::Field("mDate", &VKMail::mDate),
      vk::engine::Field("mReceive", &VKMail::mReceive)};
};

class MailData {
 public:
  std::string mId;
  int32_t mType = 0;
  std::string mTitle;
  std::string mContent;
  std::string mReward;
  int64_t mDate = 0;
  int32_t mReceive = 0;
  static constexpr auto Fields = std::tuple{
      vk::engine::Field("mId", &MailData::mId),           vk::engine::Field("mType", &MailData::mType),
      vk::engine::Field("mTitle", &MailData::mTitle),     vk::engine::Field("mContent", &MailData::mContent),
      vk::engine::Field("mReward", &MailData::mReward),   vk::engine::Field("mDate", &MailData::mDate),
      vk::engine::Field("mReceive", &MailData::mReceive)};
};

class NetUserData {
 public:
  std::string mPlayerId;
  int64_t mLastLoginTime = 0;
  bool mNewUser = false;
  static constexpr auto Fields = std::tuple{vk::engine::Field("mPlayerId", &NetUserData::mPlayerId),
                                            vk::engine::Field("mLastLoginTime", &NetUserData::mLastLoginTime),
                                            vk::engine::Field("mNewUser", &NetUserData::mNewUser)};
};

}  // namespace Vaskel
