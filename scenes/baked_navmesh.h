#pragma once

#include <span>

namespace scenes {

// The open world's navigation mesh, baked when the game is built (by
// tools/bake_navmesh.cpp, from the scene as its first frame sees it). The
// baking tool itself has none.
std::span<const unsigned char> bakedOpenWorldMesh();

}  // namespace scenes
