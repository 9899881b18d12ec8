find_package(PkgConfig REQUIRED)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2 SDL2_image)
pkg_check_modules(FREETYPE REQUIRED IMPORTED_TARGET freetype2 harfbuzz)
pkg_check_modules(OPENAL REQUIRED IMPORTED_TARGET openal)
pkg_check_modules(GLES REQUIRED IMPORTED_TARGET glesv2 egl)
pkg_check_modules(PCRE2 REQUIRED IMPORTED_TARGET libpcre2-8)
pkg_check_modules(CURL REQUIRED IMPORTED_TARGET libcurl)
pkg_check_modules(WEBSOCKETS REQUIRED IMPORTED_TARGET libwebsockets)
pkg_check_modules(ZLIB REQUIRED IMPORTED_TARGET zlib)
pkg_check_modules(DEFLATE REQUIRED IMPORTED_TARGET libdeflate)
find_package(fmt REQUIRED)
find_package(pugixml REQUIRED)
find_package(nlohmann_json REQUIRED)
find_package(glm REQUIRED)
find_package(CLI11 REQUIRED)
find_package(GTest REQUIRED)
find_package(benchmark REQUIRED)
find_package(Threads REQUIRED)

# Headers every layer may include (the heavy ones only from .cpp files, by convention).
add_library(corvane_deps_headers INTERFACE)
target_link_libraries(corvane_deps_headers INTERFACE fmt::fmt glm::glm)
target_compile_definitions(corvane_deps_headers INTERFACE GLM_FORCE_XYZW_ONLY)
# FreeType and HarfBuzz keep their headers in their own folders; only text sources include them.
target_include_directories(corvane_deps_headers SYSTEM INTERFACE ${FREETYPE_INCLUDE_DIRS})

add_library(corvane_deps INTERFACE)
target_link_libraries(corvane_deps INTERFACE corvane_deps_headers
  PkgConfig::SDL2 PkgConfig::FREETYPE PkgConfig::OPENAL PkgConfig::GLES PkgConfig::PCRE2
  PkgConfig::CURL PkgConfig::WEBSOCKETS PkgConfig::ZLIB PkgConfig::DEFLATE pugixml::pugixml nlohmann_json::nlohmann_json CLI11::CLI11
  mbedcrypto mbedtls mbedx509 Threads::Threads)
