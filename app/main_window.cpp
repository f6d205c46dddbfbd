#include <cstdio>

int main() {
  std::puts("kivo: headless station not built yet");
  return 0;
}
