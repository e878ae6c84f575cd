# Third-party libraries, each a Debian -dev package (scripts/test installs them).
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(SDL2 REQUIRED)
find_package(SDL2_ttf REQUIRED)
# SDL_image only for the tests and the picture tool (they write PNG and JPEG files); the client decodes with
# libpng and libjpeg itself.
find_package(SDL2_image REQUIRED)
find_package(PNG REQUIRED)
find_package(JPEG REQUIRED)
find_package(CURL REQUIRED)
find_package(OpenSSL REQUIRED)
find_package(nlohmann_json 3 REQUIRED)
find_package(Boost 1.74 REQUIRED)
find_package(GTest REQUIRED)
find_package(benchmark REQUIRED)
pkg_check_modules(SODIUM REQUIRED IMPORTED_TARGET libsodium)
pkg_check_modules(LIBSECRET REQUIRED IMPORTED_TARGET libsecret-1)

add_library(zt_dep_tweeny INTERFACE)
find_path(TWEENY_INCLUDE_DIR tweeny/tweeny.h REQUIRED)
target_include_directories(zt_dep_tweeny SYSTEM INTERFACE ${TWEENY_INCLUDE_DIR})
