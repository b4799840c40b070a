# Every dependency comes from Debian's packages (scripts/setup installs them).
find_package(PkgConfig REQUIRED)
find_package(glm CONFIG REQUIRED)
find_package(nlohmann_json CONFIG REQUIRED)
find_package(fmt CONFIG REQUIRED)
find_package(spdlog CONFIG REQUIRED)
find_package(CLI11 CONFIG REQUIRED)
find_package(GTest CONFIG REQUIRED)
find_package(benchmark CONFIG REQUIRED)

# Bullet: Debian's CONFIG file is broken, so use CMake's FindBullet module and wrap what it finds.
find_package(Bullet REQUIRED)
if(NOT TARGET Bullet::Bullet)
  add_library(Bullet::Bullet INTERFACE IMPORTED)
  set_target_properties(Bullet::Bullet PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "${BULLET_INCLUDE_DIRS}"
    INTERFACE_LINK_LIBRARIES "${BULLET_LIBRARIES}")
endif()

# Glyphs for UI text.
find_package(Freetype REQUIRED)

# Window, GL and images. Only the GL backend and the window link these; the game runs without them.
find_package(SDL2 CONFIG REQUIRED)
pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)
# The debug console's overlay (Dear ImGui; libimgui.a holds the SDL2 and OpenGL3 backends).
pkg_check_modules(IMGUI REQUIRED IMPORTED_TARGET imgui)

# SHA-256 (nettle) and UTF-8 validation (utfcpp, header-only).
pkg_check_modules(NETTLE REQUIRED IMPORTED_TARGET nettle)
find_package(utf8cpp CONFIG REQUIRED)
