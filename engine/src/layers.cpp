#include "engine/layers.h"

#include <array>

namespace vk::engine {

namespace {
std::array<std::string, LayerTable::kCount> Defaults() {
  std::array<std::string, LayerTable::kCount> t;
  t[0] = "Default";
  t[1] = "TransparentFX";
  t[2] = "Ignore Raycast";
  t[4] = "Water";
  t[5] = "UI";
  const char* game[] = {"2D",     "Obstacle", "LevelLayer", "Player", "AI",     "RoleRenderer",
                        "HP",     "Top",      "EndLine",    "Dead",   "Diamond",  "3DUI"};
  int index = 8;
  for (const char* name : game) t[index++] = name;
  return t;
}

std::array<std::string, LayerTable::kCount>& Table() {
  static std::array<std::string, LayerTable::kCount> t = Defaults();
  return t;
}
}  // namespace

int LayerTable::NameToLayer(std::string_view name) {
  // Without this check an empty name would match the first unnamed slot, 3 by default.
  if (name.empty()) return -1;
  auto& t = Table();
  for (int i = 0; i < kCount; ++i)
    if (t[i] == name) return i;
  return -1;
}

std::string LayerTable::LayerToName(int index) {
  if (index < 0 || index >= kCount) return {};
  return Table()[index];
}

bool LayerTable::DefineLayer(int index, std::string_view name) {
  if (index < 0 || index >= kCount || name.empty()) return false;
  int existing = NameToLayer(name);
  // Setting a slot to the name it already has succeeds.
  if (existing >= 0 && existing != index) return false;
  Table()[index] = std::string(name);
  return true;
}

uint32_t LayerTable::GetMask(std::initializer_list<std::string_view> names) {
  uint32_t mask = 0;
  for (auto n : names) mask |= LayerBit(NameToLayer(n));
  return mask;
}

void LayerTable::ResetToDefaults() { Table() = Defaults(); }

}  // namespace vk::engine
