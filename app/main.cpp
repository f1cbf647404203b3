#include <cstdio>

int main() {
  std::puts("pinyinrun");
  return 0;
}
