#pragma once
#include <string>
#include <string_view>

namespace Vaskel {

namespace FileUtils {
// Setting key of the folder GetCustomPath builds on, and the value it starts with.
inline constexpr const char* CustomRootKey = "FileUtils.CustomRoot";
inline constexpr const char* DefaultCustomRoot = "/storage/emulated/0";

// "a/b" + "c" is "a/b/c/": single separators, one trailing "/".
std::string JoinPath(std::string_view root, std::string_view path);
// The resource manager's read-write folder joined with the path; the folder is made
// when missing (a failure is logged and the path still answered).
std::string GetReadWritePath(std::string_view path);
// The custom root (a setting, stored with its default when missing) joined with the
// path; the folder is made when missing.
std::string GetCustomPath(std::string_view path);
}  // namespace FileUtils

}  // namespace Vaskel
