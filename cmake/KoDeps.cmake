# Outside libraries, grouped by the layer that uses them.
pkg_check_modules(KO_GFX REQUIRED IMPORTED_TARGET cairo pangocairo pango fontconfig gdk-pixbuf-2.0)
pkg_check_modules(KO_CURL REQUIRED IMPORTED_TARGET libcurl)
pkg_check_modules(KO_MINIZIP REQUIRED IMPORTED_TARGET minizip)
find_package(OpenSSL REQUIRED)
find_package(ZLIB REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(pugixml REQUIRED)
find_package(jsoncpp REQUIRED)
find_package(PNG REQUIRED)
# The X11 presenter.
pkg_check_modules(KO_X11 REQUIRED IMPORTED_TARGET x11 xrandr xcursor xfixes)

add_library(ko_deps_platform INTERFACE)
target_link_libraries(ko_deps_platform INTERFACE
  PkgConfig::KO_GFX PkgConfig::KO_CURL OpenSSL::SSL OpenSSL::Crypto ZLIB::ZLIB
  PNG::PNG pugixml::pugixml PkgConfig::KO_X11 Threads::Threads ${CMAKE_DL_LIBS})

add_library(ko_deps_houselibs INTERFACE)
target_link_libraries(ko_deps_houselibs INTERFACE
  SQLite::SQLite3 JsonCpp::JsonCpp PkgConfig::KO_MINIZIP)

# Tests serve HTTP on 127.0.0.1 with cpp-httplib (a compiled library on Debian).
pkg_check_modules(KO_HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)

# Tests read printed PDF files back with poppler.
pkg_check_modules(KO_POPPLER REQUIRED IMPORTED_TARGET poppler-glib)
# X11 tests press keys and buttons through XTest.
pkg_check_modules(KO_XTEST REQUIRED IMPORTED_TARGET xtst)
