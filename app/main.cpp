#include <cstdio>
#include <cstring>

#include "platform/app.h"
#include "scenes/registry.h"

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i)
    if (std::strcmp(argv[i], "--prefs") && std::strcmp(argv[i], "--seconds")) {
      if (i > 1 && (!std::strcmp(argv[i - 1], "--prefs") || !std::strcmp(argv[i - 1], "--seconds")))
        continue;
      std::fprintf(stderr, "unknown option %s\n", argv[i]);
      return 2;
    }
  platform::App app({&scenes::registry(), nullptr, 1});
  app.onSceneLoaded = [](const std::string& n, int i) {
    std::printf("0.000 scene %s %d\n", n.c_str(), i);
  };
  app.loadSceneNow(0);
  for (int i = 0; i < 60; ++i) app.step();
  return 0;
}
