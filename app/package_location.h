#pragma once
#include <filesystem>
#include <string>
#include <vector>

// Where the asset package is when --package does not say. A build tree keeps it beside
// the executable's folder (build/<preset>/package for build/<preset>/app/pinyinrun); an
// installed game keeps it in its data folder, found relative to the executable first so
// that an install under any prefix (a staging folder, /usr/local) reads its own copy.
std::vector<std::filesystem::path> PackageCandidates(const std::filesystem::path& executable);

// The first candidate that holds a package, else the installed data folder, so that the
// preload's error names the place an installed game looked in.
std::string FindPackageDirectory(const std::filesystem::path& executable);

// The running executable's path (/proc/self/exe), or `argv0` where that cannot be read.
std::filesystem::path RunningExecutable(const char* argv0);
