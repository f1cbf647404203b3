#pragma once
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace Vaskel {

// Which of the two Java objects a call goes through.
enum class JniObject { Service, Base };
enum class JniKind { None, Int, String, Bool };

// One row of the bridge: the operation, the Java object and static method it calls,
// the arguments in their boxing order and the kind of the answer. A phone build calls
// through JNI with exactly this; the desktop build hands the same call to its SDK.
struct JniMethod {
  std::string_view operation;
  JniObject object;
  std::string_view javaMethod;
  std::vector<JniKind> arguments;
  JniKind result;
};

inline constexpr std::string_view kJniBaseClassName = "com.qz.jni.JniService";

const std::vector<JniMethod>& JniCallTable();
// nullptr for the operations that make no Java call.
const JniMethod* FindJniMethod(std::string_view operation);

using JniValue = std::variant<std::monostate, int, std::string, bool>;
JniKind KindOf(const JniValue& value);

// A call as it crosses the bridge.
struct JniCall {
  std::string className;
  std::string javaMethod;
  std::vector<JniValue> arguments;
};

// The Java side: on a phone the JNI environment, on the desktop the in-process SDK.
class JniBridge {
 public:
  virtual ~JniBridge() = default;
  // The answer has the kind the table gives; monostate for calls without one.
  virtual JniValue CallStatic(const JniCall& call) = 0;
};

}  // namespace Vaskel
