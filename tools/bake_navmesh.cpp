// Bakes the open world's navigation mesh when the game is built: it plays the
// scene's first frame, as a load does, and writes the surface's mesh into a
// C++ source of bytes that the scenes library is linked with. A load then
// finds the mesh made from the same boxes ready, instead of building it in a
// frame.
#include <cstdio>
#include <fstream>
#include <span>
#include <vector>

#include "platform/app.h"
#include "platform/navigation.h"
#include "scenes/baked_navmesh.h"
#include "scenes/registry.h"

namespace scenes {
std::span<const unsigned char> bakedOpenWorldMesh() {
  return {};
}
}  // namespace scenes

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: bake_navmesh OUTPUT.cpp\n");
    return 2;
  }
  platform::App app({&scenes::registry(), nullptr, 1});
  if (!app.loadSceneNow("GamePlay")) return 1;
  app.step();  // the surface starts: its boxes are read as a load reads them
  platform::Object* holder = platform::findObject("NavMesh");
  auto* surface = holder ? holder->getComponent<platform::NavMeshSurface>() : nullptr;
  const std::vector<unsigned char> data = surface ? surface->bake() : std::vector<unsigned char>{};
  if (data.empty()) {
    std::fprintf(stderr, "bake_navmesh: the open world has no navigation mesh\n");
    return 1;
  }
  std::ofstream out(argv[1], std::ios::trunc);
  out << "// Written by bake_navmesh when the game is built.\n"
         "#include \"scenes/baked_navmesh.h\"\n\nnamespace scenes {\nnamespace {\n"
         "alignas(16) const unsigned char kMesh[] = {";
  for (size_t i = 0; i < data.size(); ++i)
    out << (i == 0 ? "\n" : i % 24 ? "," : ",\n") << static_cast<unsigned>(data[i]);
  out << "};\n}  // namespace\n\nstd::span<const unsigned char> bakedOpenWorldMesh() {\n"
         "  return kMesh;\n}\n\n}  // namespace scenes\n";
  out.close();
  if (!out) {
    std::fprintf(stderr, "bake_navmesh: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
