/*
 * Keeps the table of operations that reach Java and finds rows by operation name. The table is
 * built once, FindJniMethod scans it from the top, and KindOf gives the kind of a boxed value so
 * that a caller can compare its arguments with a row before making the call.
 */
#include "platform/jni_call_table.h"

namespace Vaskel {

const std::vector<JniMethod>& JniCallTable() {
  using enum JniKind;
  // Built on the first call and kept until program exit, so the row pointers FindJniMethod hands
  // out stay valid.
  static const std::vector<JniMethod> table{
      {"InitSdk", JniObject::Service, "initSdk", {Int}, None},
      {"HideLogo", JniObject::Service, "hideLogo", {}, None},
      {"Vibrate", JniObject::Service, "vibrate", {Int}, None},
      {"IsIphoneX", JniObject::Service, "isIphoneX", {}, Bool},
      {"GetChannel", JniObject::Service, "getChannel", {}, String},
      {"Login", JniObject::Service, "onLogin", {Int}, None},
      {"IsVisitor", JniObject::Service, "isVisitor", {}, Bool},
      {"ShowAd", JniObject::Service, "showAd", {Int, String, Int, Int}, None},
      {"CloseAd", JniObject::Service, "closeAd", {Int}, None},
      {"ToPay", JniObject::Service, "toPay", {Int, Int}, None},
      {"ToShare", JniObject::Service, "toShare", {String, String, String}, None},
      {"GetAbTestKeyValue", JniObject::Service, "getAbTestKeyValue", {String, String}, String},
      {"SentOrnEvent", JniObject::Service, "sentOrnEvent", {String, String}, None},
      {"CopyToClipboard", JniObject::Service, "copyTextToClipboard", {String}, None},
      {"GetAlbumPath", JniObject::Service, "getAlbumPath", {}, String},
      {"CustomMethod", JniObject::Base, "customMethod", {String, String}, None},
      {"CustomMethodByString", JniObject::Base, "customMethodByString", {String, String}, String},
  };
  return table;
}

const JniMethod* FindJniMethod(std::string_view operation) {
  for (const auto& m : JniCallTable())
    if (m.operation == operation) return &m;
  return nullptr;
}

JniKind KindOf(const JniValue& value) {
  // The cases follow the order of the alternatives in JniValue, so reordering the variant means
  // changing them too. Index 0, the monostate, falls to None.
  switch (value.index()) {
    case 1: return JniKind::Int;
    case 2: return JniKind::String;
    case 3: return JniKind::Bool;
    default: return JniKind::None;
  }
}

}  // namespace Vaskel
