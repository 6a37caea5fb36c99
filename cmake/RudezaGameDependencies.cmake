# What the headless backend links: found the same way by the build and by an
# installed package's config, so both link the same libraries.
include(CMakeFindDependencyMacro)
find_dependency(Threads)
find_dependency(SQLite3)
# Debian's librecast-dev ships no CMake or pkg-config files.
if(NOT TARGET RudezaGame::Recast)
  find_path(RUDEZA_RECAST_INCLUDE_DIR Recast.h PATH_SUFFIXES recastnavigation REQUIRED)
  find_library(RUDEZA_RECAST_LIBRARY Recast REQUIRED)
  find_library(RUDEZA_DETOUR_LIBRARY Detour REQUIRED)
  add_library(RudezaGame::Recast UNKNOWN IMPORTED)
  set_target_properties(RudezaGame::Recast PROPERTIES IMPORTED_LOCATION "${RUDEZA_RECAST_LIBRARY}"
    INTERFACE_INCLUDE_DIRECTORIES "${RUDEZA_RECAST_INCLUDE_DIR}")
  add_library(RudezaGame::Detour UNKNOWN IMPORTED)
  set_target_properties(RudezaGame::Detour PROPERTIES IMPORTED_LOCATION "${RUDEZA_DETOUR_LIBRARY}"
    INTERFACE_INCLUDE_DIRECTORIES "${RUDEZA_RECAST_INCLUDE_DIR}")
endif()
# Bullet's own CMake file names relative folders; its pkg-config file is sound.
if(NOT TARGET PkgConfig::RUDEZA_BULLET)
  find_dependency(PkgConfig)
  pkg_check_modules(RUDEZA_BULLET REQUIRED IMPORTED_TARGET bullet)
endif()
