/*
 * Builds a walkable mesh from box colliders with Recast, stores it in Detour, and answers path and
 * nearest-point queries on it. A surface's build turns its boxes into triangles and cuts, which
 * together with the agent's measures form a key. That key selects the cached mesh, then the baked
 * one, then a fresh build tile by tile. The result is shared read-only with the app's
 * NavigationWorld, through which the NavMesh calls go. One mesh is current at a time, and only the
 * surface that set it can drop it.
 */
#include "platform/navigation.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>

#include "platform/app.h"
#include "platform/headless/navigation.h"
#include "platform/log.h"
#include "platform/physics.h"

namespace platform {

namespace {

constexpr float kCellHeight = 0.2f;
constexpr float kSlopeDegrees = 45;
constexpr int kVertsPerPoly = 3;
constexpr unsigned short kAreaZeroFlag = 1;
constexpr float kEndReach[3] = {2, 2, 2};  // around a path's ends, m
constexpr int kMaxPathPolys = 512;
constexpr int kMaxNodes = 4096;

// The mesh and the inputs it was built from, read-only once made.
struct BuiltMesh {
  std::vector<float> key;
  dtNavMesh* mesh = nullptr;
  // Also frees a mesh abandoned halfway through a build, along with the tiles it already owns.
  ~BuiltMesh() { dtFreeNavMesh(mesh); }
};

// Scene loads build the same mesh again and again; the last one is kept.
std::shared_ptr<const BuiltMesh>& lastBuilt() {
  static std::shared_ptr<const BuiltMesh> built;
  return built;
}

// Owns Recast's working buffers, so that each early return in buildTile frees them all.
struct RecastParts {
  rcHeightfield* solid = rcAllocHeightfield();
  rcCompactHeightfield* compact = rcAllocCompactHeightfield();
  rcContourSet* contours = rcAllocContourSet();
  rcPolyMesh* poly = rcAllocPolyMesh();
  rcPolyMeshDetail* detail = rcAllocPolyMeshDetail();
  ~RecastParts() {
    rcFreeHeightField(solid);
    rcFreeCompactHeightfield(compact);
    rcFreeContourSet(contours);
    rcFreePolyMesh(poly);
    rcFreePolyMeshDetail(detail);
  }
};

bool takesPart(const Collider& c) {
  return c.enabled() && c.object().activeInHierarchy() && !c.object().destroying();
}

// The box's face that looks most upward, as two triangles facing up.
void addTopFace(const BoxCollider& box, std::vector<float>& tris) {
  const Transform& t = box.transform();
  const Vec3 h = box.size * 0.5f;
  int axis = 0;
  // -2 is below the y of any unit vector, so the first face tried replaces it. On a tie the
  // earlier face stays.
  float sign = 1, best = -2;
  const Vec3 axes[3] = {Vec3::right(), Vec3::up(), Vec3::forward()};
  for (int i = 0; i < 3; ++i)
    for (float s : {1.0f, -1.0f}) {
      const float up = t.transformDirection(axes[i] * s).y;
      if (up > best) best = up, axis = i, sign = s;
    }
  // For an unrotated box of size (4, 2, 6), h is (2, 1, 3), n is up, u forward and v right. So mid
  // is 1 above the centre, and the first corner lies at (-2, 1, -3) from the centre.
  const Vec3 n = axes[axis] * sign;
  const Vec3 u = axes[(axis + 1) % 3], v = axes[(axis + 2) % 3];
  const Vec3 mid = box.center + scaled(n, h);
  const Vec3 du = scaled(u, h), dv = scaled(v, h);
  const Vec3 c[4] = {t.transformPoint(mid - du - dv), t.transformPoint(mid + du - dv),
                     t.transformPoint(mid + du + dv), t.transformPoint(mid - du + dv)};
  for (const auto& tri : {std::array{0, 1, 2}, std::array{0, 2, 3}}) {
    Vec3 a = c[tri[0]], b = c[tri[1]], d = c[tri[2]];
    // Recast takes a triangle's slope from its winding, and one wound downwards would not count as
    // walkable. Which way the corners run depends on the chosen face and on the transform, so it
    // is checked on the world positions.
    if (cross(b - a, d - a).y < 0) std::swap(b, d);
    for (Vec3 p : {a, b, d}) tris.insert(tris.end(), {p.x, p.y, p.z});
  }
}

template <class F>
void eachBox(const std::vector<Ref<Object>>& roots, F&& f) {
  for (const Ref<Object>& root : roots)
    if (root)
      for (BoxCollider* box : root->getComponentsInChildren<BoxCollider>())
        if (takesPart(*box)) f(*box);
}

// Tiles of this many cells a side: an obstacle is cut out of the few tiles
// it overlaps, and a tile's polygons are built from its own small part of the
// world, so the build grows with what is in it rather than with its square.
constexpr int kTileCells = 32;

// Valid only during one buildMesh call, as the references point at its arguments. The walk values
// and the border count cells, not metres.
struct TileInput {
  const std::vector<float>& tris;
  const std::vector<Bounds>& cuts;
  const NavMeshSurface& s;
  float bmin[3], bmax[3];  // the whole mesh's
  int walkHeight, walkClimb, walkRadius, border;
};

// Compares in plan only, ignoring height; boxes that merely touch count as overlapping.
bool overlaps(const float* lo, const float* hi, Vec3 min, Vec3 max) {
  return min.x <= hi[0] && max.x >= lo[0] && min.z <= hi[2] && max.z >= lo[2];
}

// One tile's Detour data (null when it has no polygon or cannot be built).
unsigned char* buildTile(const TileInput& in, int tx, int tz, int& size) {
  const float cs = in.s.cellSize, ch = kCellHeight;
  const float span = static_cast<float>(kTileCells) * cs;
  const float pad = static_cast<float>(in.border) * cs;
  // The tile with a border of cells around it, so that erosion and regions
  // see across its edges; the border is dropped from its polygons.
  float lo[3] = {in.bmin[0] + static_cast<float>(tx) * span - pad, in.bmin[1],
                 in.bmin[2] + static_cast<float>(tz) * span - pad};
  float hi[3] = {in.bmin[0] + static_cast<float>(tx + 1) * span + pad, in.bmax[1],
                 in.bmin[2] + static_cast<float>(tz + 1) * span + pad};
  // The border lies on both sides: an agent radius of 2 cells makes a border of 5 and a grid of 32
  // + 10 = 42 cells a side.
  const int cells = kTileCells + 2 * in.border;

  std::vector<float> tris;
  for (size_t t = 0; t + 9 <= in.tris.size(); t += 9) {
    const float* v = &in.tris[t];
    // The triangle's bounding box in plan. It may let in a triangle that misses the tile, which
    // costs only time, since rasterising clips to the grid.
    const Vec3 a{std::min({v[0], v[3], v[6]}), 0, std::min({v[2], v[5], v[8]})};
    const Vec3 b{std::max({v[0], v[3], v[6]}), 0, std::max({v[2], v[5], v[8]})};
    if (overlaps(lo, hi, a, b)) tris.insert(tris.end(), v, v + 9);
  }
  if (tris.empty()) return nullptr;
  const int nt = static_cast<int>(tris.size() / 9);

  rcContext ctx(false);
  RecastParts parts;
  // All triangles start as unwalkable; the marking below changes only those no steeper than the
  // slope limit.
  std::vector<unsigned char> areas(nt, 0);
  if (!rcCreateHeightfield(&ctx, *parts.solid, cells, cells, lo, hi, cs, ch)) return nullptr;
  std::vector<int> indices(nt * 3);
  // The triangles share no vertices, so the index list simply counts up.
  for (int i = 0; i < nt * 3; ++i) indices[i] = i;
  rcMarkWalkableTriangles(&ctx, kSlopeDegrees, tris.data(), nt * 3, indices.data(), nt,
                          areas.data());
  if (!rcRasterizeTriangles(&ctx, tris.data(), areas.data(), nt, *parts.solid, in.walkClimb))
    return nullptr;
  // Low steps are made walkable first, so that the ledge and headroom filters can still rule them
  // out. In another order, a step could bring back ground that was already rejected.
  rcFilterLowHangingWalkableObstacles(&ctx, in.walkClimb, *parts.solid);
  rcFilterLedgeSpans(&ctx, in.walkHeight, in.walkClimb, *parts.solid);
  rcFilterWalkableLowHeightSpans(&ctx, in.walkHeight, *parts.solid);
  if (!rcBuildCompactHeightfield(&ctx, in.walkHeight, in.walkClimb, *parts.solid, *parts.compact))
    return nullptr;
  for (const Bounds& b : in.cuts) {
    if (!overlaps(lo, hi, b.min, b.max)) continue;
    // Down to what it stands on.
    const float blo[3] = {b.min.x, b.min.y - in.s.agentClimb, b.min.z};
    const float bhi[3] = {b.max.x, b.max.y, b.max.z};
    rcMarkBoxArea(&ctx, blo, bhi, RC_NULL_AREA, *parts.compact);
  }
  // Eroding after the cuts keeps the agent's radius clear of obstacles as well as of the ground's
  // outer edges.
  if (!rcErodeWalkableArea(&ctx, in.walkRadius, *parts.compact)) return nullptr;
  // Monotone regions: the open world is a few big areas, and this is the
  // fastest partition for them.
  if (!rcBuildRegionsMonotone(&ctx, *parts.compact, in.border, 8, 20)) return nullptr;
  // The longest edge is given in cells: 12 units at a cell size of 0.5 make 24.
  if (!rcBuildContours(&ctx, *parts.compact, 0.5f, static_cast<int>(12 / cs), *parts.contours))
    return nullptr;
  if (!rcBuildPolyMesh(&ctx, *parts.contours, kVertsPerPoly, *parts.poly)) return nullptr;
  // Ground that is wholly cut away or eroded ends here; buildMesh then leaves the tile out and
  // goes on.
  if (parts.poly->npolys == 0) return nullptr;
  if (!rcBuildPolyMeshDetail(&ctx, *parts.poly, *parts.compact, cs * 6, ch, *parts.detail))
    return nullptr;
  // Detour's filter passes a polygon only if it shares a flag with the query, so one with flags 0
  // can never be found.
  for (int i = 0; i < parts.poly->npolys; ++i)
    parts.poly->flags[i] = parts.poly->areas[i] == RC_WALKABLE_AREA ? kAreaZeroFlag : 0;

  dtNavMeshCreateParams p{};
  const rcPolyMesh& pm = *parts.poly;
  const rcPolyMeshDetail& dm = *parts.detail;
  p.verts = pm.verts;
  p.vertCount = pm.nverts;
  p.polys = pm.polys;
  p.polyAreas = pm.areas;
  p.polyFlags = pm.flags;
  p.polyCount = pm.npolys;
  p.nvp = pm.nvp;
  p.detailMeshes = dm.meshes;
  p.detailVerts = dm.verts;
  p.detailVertsCount = dm.nverts;
  p.detailTris = dm.tris;
  p.detailTriCount = dm.ntris;
  // These three are in world units, unlike the vertices, which are in cells and are scaled by cs
  // and ch.
  p.walkableHeight = in.s.agentHeight;
  p.walkableRadius = in.s.agentRadius;
  p.walkableClimb = in.s.agentClimb;
  // Detour calls its second horizontal tile axis y; here it runs along the world's z.
  p.tileX = tx;
  p.tileY = tz;
  // Recast has already taken the border off these bounds, so neighbouring tiles meet edge to edge.
  // lo and hi still include it.
  rcVcopy(p.bmin, pm.bmin);
  rcVcopy(p.bmax, pm.bmax);
  p.cs = cs;
  p.ch = ch;
  p.buildBvTree = true;
  unsigned char* data = nullptr;
  if (!dtCreateNavMeshData(&p, &data, &size)) return nullptr;
  return data;
}

// The fewest bits that can number n things: 5 needs 3, and 1 needs none.
int bitsFor(int n) {
  int bits = 0;
  while ((1 << bits) < n) ++bits;
  return bits;
}

std::shared_ptr<const BuiltMesh> buildMesh(std::vector<float> key, const std::vector<float>& tris,
                                           const std::vector<Bounds>& cuts,
                                           const NavMeshSurface& s) {
  const int nt = static_cast<int>(tris.size() / 9);
  const float cs = s.cellSize, ch = kCellHeight;
  // Height and radius round up and climb rounds down, erring on the side of less walkable ground:
  // a height of 1.9 takes 10 cells of 0.2, and a climb of 0.5 takes 2.
  TileInput in{tris,
               cuts,
               s,
               {},
               {},
               static_cast<int>(std::ceil(s.agentHeight / ch)),
               static_cast<int>(std::floor(s.agentClimb / ch)),
               static_cast<int>(std::ceil(s.agentRadius / cs)),
               0};
  // Erosion also eats inwards from the grid's own edge, so the border must be wider than the
  // radius or gaps would open between tiles.
  in.border = in.walkRadius + 3;
  rcCalcBounds(tris.data(), nt * 3, in.bmin, in.bmax);
  // The lowest face sits just under a cell boundary, so its voxels top out
  // within a millimetre of it rather than a cell above.
  in.bmin[1] -= kCellHeight * 0.999f;
  in.bmax[1] += s.agentHeight + kCellHeight;
  int w = 0, h = 0;
  rcCalcGridSize(in.bmin, in.bmax, cs, &w, &h);
  // Rounds up, so that a partly filled last tile is kept: 70 cells make 3 tiles.
  const int tilesX = (w + kTileCells - 1) / kTileCells, tilesZ = (h + kTileCells - 1) / kTileCells;
  // Polygon references are 32 bits, of which Detour keeps 10 for its salt.
  const int tileBits = bitsFor(tilesX * tilesZ);
  // Tiles and polygons share the remaining 22 bits. 100 tiles take 7, leaving 15 for up to 32768
  // polygons in each; the limit of 14 still leaves 8 bits, or 256.
  if (tileBits > 14) return nullptr;

  dtNavMeshParams params{};
  rcVcopy(params.orig, in.bmin);
  params.tileWidth = params.tileHeight = static_cast<float>(kTileCells) * cs;
  params.maxTiles = 1 << tileBits;
  params.maxPolys = 1 << (22 - tileBits);
  auto built = std::make_shared<BuiltMesh>();
  built->key = std::move(key);
  built->mesh = dtAllocNavMesh();
  if (!built->mesh || dtStatusFailed(built->mesh->init(&params))) return nullptr;
  bool any = false;
  for (int tz = 0; tz < tilesZ; ++tz)
    for (int tx = 0; tx < tilesX; ++tx) {
      int size = 0;
      unsigned char* data = buildTile(in, tx, tz, size);
      // Null stands for an empty tile as well as a failed one, so neither stops the build; only a
      // mesh without a single tile is refused.
      if (!data) continue;
      if (dtStatusFailed(built->mesh->addTile(data, size, DT_TILE_FREE_DATA, 0, nullptr))) {
        dtFree(data);  // a refused tile leaves the data with us
        return nullptr;
      }
      any = true;
    }
  if (!any) return nullptr;
  return built;
}

// Baked meshes: "RZNM", the format's version, the inputs' key, the tiled
// mesh's parameters, then each tile's Detour data in the order the tiles
// were added (so that polygon references come out the same).
constexpr std::uint32_t kBakedMagic = 'R' | 'Z' << 8 | 'N' << 16 | 'M' << 24;
// Raise this when the layout changes, and also when a constant such as the cell height, slope or
// tile size does. Those are not in the key, so older data would otherwise still be accepted.
constexpr std::uint32_t kBakedVersion = 1;

void put(std::vector<unsigned char>& out, const void* bytes, size_t n) {
  const size_t at = out.size();
  out.resize(at + n);
  std::memcpy(out.data() + at, bytes, n);
}
// Copies the value as it lies in memory, so T must be trivially copyable, and whoever reads it
// must share this byte order and struct layout.
template <class T>
void put(std::vector<unsigned char>& out, const T& value) {
  put(out, &value, sizeof(T));
}

// A bounds-checked cursor. After one failed read ok stays false and later reads give zero or null,
// so a caller can make several reads and check once. at never passes the end, which keeps the
// subtraction in the checks from wrapping.
struct Reader {
  std::span<const unsigned char> in;
  size_t at = 0;
  bool ok = true;
  template <class T>
  T get() {
    T value{};
    if (!ok || in.size() - at < sizeof(T)) {
      ok = false;
      return value;
    }
    // Copied rather than cast, because a value may start at an unaligned address.
    std::memcpy(&value, in.data() + at, sizeof(T));
    at += sizeof(T);
    return value;
  }
  const unsigned char* bytes(size_t n) {
    if (!ok || in.size() - at < n) {
      ok = false;
      return nullptr;
    }
    at += n;
    return in.data() + at - n;
  }
};

std::vector<unsigned char> writeBaked(const BuiltMesh& built) {
  std::vector<unsigned char> out;
  put(out, kBakedMagic);
  put(out, kBakedVersion);
  put(out, static_cast<std::uint32_t>(built.key.size()));
  for (float f : built.key) put(out, f);
  const dtNavMesh& mesh = *built.mesh;
  put(out, *mesh.getParams());
  std::vector<const dtMeshTile*> tiles;
  // Slot order is the order of adding, since no tile is ever removed from these meshes. Unused
  // slots have no header and are skipped.
  for (int i = 0; i < mesh.getMaxTiles(); ++i)
    if (const dtMeshTile* t = mesh.getTile(i); t && t->header && t->dataSize > 0)
      tiles.push_back(t);
  put(out, static_cast<std::uint32_t>(tiles.size()));
  for (const dtMeshTile* t : tiles) {
    put(out, static_cast<std::uint32_t>(t->dataSize));
    put(out, t->data, static_cast<size_t>(t->dataSize));
  }
  return out;
}

// Null when the data is not a baked mesh of exactly these inputs.
std::shared_ptr<const BuiltMesh> readBaked(std::span<const unsigned char> data,
                                           const std::vector<float>& key) {
  Reader r{data};
  if (r.get<std::uint32_t>() != kBakedMagic || r.get<std::uint32_t>() != kBakedVersion)
    return nullptr;
  if (r.get<std::uint32_t>() != key.size()) return nullptr;
  // An exact match is required: a single box moved slightly since the bake makes the data
  // unusable, and the mesh is built anew.
  for (float f : key)
    if (r.get<float>() != f) return nullptr;
  const auto params = r.get<dtNavMeshParams>();
  const auto count = r.get<std::uint32_t>();
  // Covers all the reads above, before the parameters are put to use.
  if (!r.ok) return nullptr;
  auto built = std::make_shared<BuiltMesh>();
  built->key = key;
  built->mesh = dtAllocNavMesh();
  if (!built->mesh || dtStatusFailed(built->mesh->init(&params))) return nullptr;
  for (std::uint32_t i = 0; i < count; ++i) {
    const auto size = r.get<std::uint32_t>();
    const unsigned char* bytes = r.bytes(size);
    if (!bytes || size == 0) return nullptr;
    // The mesh will release the tile with dtFree, so it needs its own copy from dtAlloc; the baked
    // bytes stay with the caller.
    auto* tile = static_cast<unsigned char*>(dtAlloc(size, DT_ALLOC_PERM));
    if (!tile) return nullptr;
    std::memcpy(tile, bytes, size);
    if (dtStatusFailed(
            built->mesh->addTile(tile, static_cast<int>(size), DT_TILE_FREE_DATA, 0, nullptr))) {
      dtFree(tile);
      return nullptr;
    }
  }
  // Bytes left over mean the data is not what writeBaked produces, so it is refused.
  return r.at == data.size() ? built : nullptr;
}

}  // namespace

// The app's current mesh and its query state; the buffers are reused.
class NavigationWorld : public AppService {
 public:
  // The body runs before the members are destroyed, so the query goes before the mesh it points
  // into.
  ~NavigationWorld() override { dtFreeNavMeshQuery(query_); }

  // The query keeps a bare pointer to the mesh, and mesh_ keeps that mesh alive. The mesh passed
  // in must not be null.
  void use(std::shared_ptr<const BuiltMesh> mesh, const NavMeshSurface* owner) {
    mesh_ = std::move(mesh);
    owner_ = owner;
    if (!query_) query_ = dtAllocNavMeshQuery();
    if (query_) query_->init(mesh_->mesh, kMaxNodes);
  }
  void drop(const NavMeshSurface* owner) {
    // A surface that is destroyed after another one was built must not take the newer mesh away.
    if (owner_ != owner) return;
    mesh_.reset();
    owner_ = nullptr;
  }
  bool ready() const { return mesh_ && query_; }

  bool path(Vec3 from, Vec3 to, int areaMask, NavMeshPath& out) {
    // Cleared before anything can fail, so a false return leaves no corners from an earlier path.
    out.corners.clear();
    if (!ready()) return false;
    dtQueryFilter filter;
    // Only the low 16 bits count, and walkable ground carries bit 0: a mask of -1 finds it, a mask
    // of 2 finds nothing.
    filter.setIncludeFlags(static_cast<unsigned short>(areaMask & 0xffff));
    dtPolyRef start = 0, end = 0;
    float a[3], b[3];
    const float fa[3] = {from.x, from.y, from.z}, fb[3] = {to.x, to.y, to.z};
    query_->findNearestPoly(fa, kEndReach, &filter, &start, a);
    query_->findNearestPoly(fb, kEndReach, &filter, &end, b);
    // A reference stays 0 when no polygon lies within reach of that end, and its nearest point is
    // then not to be used.
    if (!start || !end) return false;
    // Any-angle: the search looks straight across polygons, so the corridor
    // does not hang on how the ground was cut into polygons (and tiles).
    int count = 0;
    // Detour offers the any-angle option only in its sliced search, so that one is run to its end
    // within this call.
    dtStatus found = query_->initSlicedFindPath(start, end, a, b, &filter, DT_FINDPATH_ANY_ANGLE);
    while (dtStatusInProgress(found)) found = query_->updateSlicedFindPath(kMaxNodes, nullptr);
    if (dtStatusSucceed(found))
      found = query_->finalizeSlicedFindPath(polys_.data(), &count, kMaxPathPolys);
    // A search that cannot reach the target may still succeed with a corridor towards it. Only a
    // complete one counts, so the last polygon must be the target's; this also refuses a corridor
    // cut short by the buffer.
    if (dtStatusFailed(found) || (found & DT_PARTIAL_RESULT) || count == 0 ||
        polys_[count - 1] != end)
      return false;
    // Tested after the search, so an unreachable target still returns false.
    if (foundPathsEmpty) return true;
    int corners = 0;
    // Pulls the corridor tight into the points where the path turns, its start and end included.
    if (dtStatusFailed(query_->findStraightPath(a, b, polys_.data(), count, straight_.data(),
                                                nullptr, nullptr, &corners, kMaxPathPolys)))
      return false;
    for (int i = 0; i < corners; ++i)
      out.corners.push_back({straight_[i * 3], straight_[i * 3 + 1], straight_[i * 3 + 2]});
    return true;
  }

  bool sample(Vec3 point, float maxDistance, int areaMask, NavMeshHit& hit) {
    // Written this way round so that NaN is refused along with negative distances.
    if (!ready() || !(maxDistance >= 0)) return false;
    dtQueryFilter filter;
    filter.setIncludeFlags(static_cast<unsigned short>(areaMask & 0xffff));
    const float c[3] = {point.x, point.y, point.z};
    const float ext[3] = {maxDistance, maxDistance, maxDistance};
    dtPolyRef ref = 0;
    float near[3];
    query_->findNearestPoly(c, ext, &filter, &ref, near);
    if (!ref) return false;
    const Vec3 p{near[0], near[1], near[2]};
    const float d = distance(p, point);
    // The search covers a box, whose corners lie beyond maxDistance: with a limit of 1, a point
    // 0.9 away on both x and z is found but is 1.27 away, so it is refused.
    if (d > maxDistance) return false;
    hit = {p, d};
    return true;
  }

  bool foundPathsEmpty = false;

 private:
  std::shared_ptr<const BuiltMesh> mesh_;
  const NavMeshSurface* owner_ = nullptr;
  dtNavMeshQuery* query_ = nullptr;
  // Scratch space that path() overwrites on each call, so two searches must not run at once.
  std::array<dtPolyRef, kMaxPathPolys> polys_{};
  std::array<float, kMaxPathPolys * 3> straight_{};
};

bool NavMeshSurface::build() {
  std::vector<float> tris;
  eachBox(walkable, [&](const BoxCollider& box) { addTopFace(box, tris); });
  std::vector<Bounds> cuts;
  eachBox(obstacles, [&](const BoxCollider& box) { cuts.push_back(box.bounds()); });
  auto& world = App::current().service<NavigationWorld>();
  // Dropped before anything can fail, so a failed build leaves this surface with no mesh rather
  // than an outdated one.
  world.drop(this);
  if (tris.empty()) {
    Log::error("NavMeshSurface '" + object().name() + "': nothing to walk on");
    return false;
  }

  // Holds each input that varies between surfaces: the triangles, six floats for each cut, then
  // the agent's measures and the cell size. A new input to the build belongs here too, or the
  // cache would return a mesh made without it.
  std::vector<float> key = tris;
  for (const Bounds& b : cuts)
    key.insert(key.end(), {b.min.x, b.min.y, b.min.z, b.max.x, b.max.y, b.max.z});
  key.insert(key.end(), {agentRadius, agentHeight, agentClimb, cellSize});
  std::shared_ptr<const BuiltMesh>& cached = lastBuilt();
  if (!cached || cached->key != key) {
    // The baked data is checked against the key first, because the build after it moves the key
    // away.
    auto made = baked.empty() ? nullptr : readBaked(baked, key);
    if (!made) made = buildMesh(std::move(key), tris, cuts, *this);
    if (!made) {
      Log::error("NavMeshSurface '" + object().name() + "': the mesh could not be built");
      return false;
    }
    // Replaced only on success, so a failed build keeps the earlier mesh for the next surface that
    // matches it.
    cached = std::move(made);
  }
  world.use(cached, this);
  return true;
}

std::vector<unsigned char> NavMeshSurface::bake() {
  // After a successful build the cache holds this surface's mesh, whichever way it was obtained.
  // Baking therefore also makes this surface the current one.
  if (!build()) return {};
  return writeBaked(*lastBuilt());
}

void NavMeshSurface::onDestroy() {
  App::current().service<NavigationWorld>().drop(this);
}

bool NavMesh::calculatePath(Vec3 from, Vec3 to, int areaMask, NavMeshPath& path) {
  return App::current().service<NavigationWorld>().path(from, to, areaMask, path);
}

bool NavMesh::samplePosition(Vec3 point, NavMeshHit& hit, float maxDistance, int areaMask) {
  return App::current().service<NavigationWorld>().sample(point, maxDistance, areaMask, hit);
}

bool NavMesh::hasMesh() {
  return App::current().service<NavigationWorld>().ready();
}

void headless::NavMeshControl::setFoundPathsEmpty(bool empty) {
  App::current().service<NavigationWorld>().foundPathsEmpty = empty;
}

}  // namespace platform
