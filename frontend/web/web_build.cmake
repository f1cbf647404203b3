# The browser build, configured with emscripten's toolchain (scripts/web.sh). The C
# libraries the game links come from Debian's source packages, unpacked by
# scripts/install-web-deps.sh; the asset package is the one a desktop build made.
set(PINYINRUN_WEB_DEPS ${CMAKE_SOURCE_DIR}/build/web-deps CACHE PATH "unpacked Debian sources of zlib and PCRE2")
set(PINYINRUN_WEB_PACKAGE "" CACHE PATH "the asset package a desktop build wrote (build/ci/package)")
set(PINYINRUN_WEB_SITE ${CMAKE_SOURCE_DIR}/build/web CACHE PATH "where the page and its files are written")
if(NOT IS_DIRECTORY "${PINYINRUN_WEB_PACKAGE}/Assets")
  message(FATAL_ERROR "PINYINRUN_WEB_PACKAGE must name a built asset package (got '${PINYINRUN_WEB_PACKAGE}')")
endif()
file(GLOB ZLIB_DIR LIST_DIRECTORIES true ${PINYINRUN_WEB_DEPS}/zlib-[0-9]*)
file(GLOB PCRE2_DIR LIST_DIRECTORIES true ${PINYINRUN_WEB_DEPS}/pcre2-[0-9]*)
file(GLOB LIBMD_DIR LIST_DIRECTORIES true ${PINYINRUN_WEB_DEPS}/libmd-[0-9]*)
if(NOT ZLIB_DIR OR NOT PCRE2_DIR OR NOT LIBMD_DIR)
  message(FATAL_ERROR "zlib, PCRE2 or libmd sources missing in ${PINYINRUN_WEB_DEPS}: run scripts/install-web-deps.sh")
endif()

# Header-only libraries of the machine, seen through a folder of their own so the
# machine's other headers never mix with the browser's C library.
set(WEB_HEADERS ${CMAKE_BINARY_DIR}/machine-headers)
file(MAKE_DIRECTORY ${WEB_HEADERS})
file(CREATE_LINK /usr/include/nlohmann ${WEB_HEADERS}/nlohmann SYMBOLIC)
file(CREATE_LINK /usr/include/stb ${WEB_HEADERS}/stb SYMBOLIC)
add_library(nlohmann_json INTERFACE)
target_include_directories(nlohmann_json SYSTEM INTERFACE ${WEB_HEADERS})
add_library(nlohmann_json::nlohmann_json ALIAS nlohmann_json)

set(ZLIB_SOURCES adler32.c compress.c crc32.c deflate.c infback.c inffast.c inflate.c inftrees.c trees.c uncompr.c zutil.c)
list(TRANSFORM ZLIB_SOURCES PREPEND ${ZLIB_DIR}/)
add_library(web_zlib STATIC ${ZLIB_SOURCES})
target_include_directories(web_zlib SYSTEM PUBLIC ${ZLIB_DIR})
target_compile_options(web_zlib PRIVATE -w)
add_library(ZLIB::ZLIB ALIAS web_zlib)

set(PCRE2_BUILD_PCRE2GREP OFF CACHE BOOL "" FORCE)
set(PCRE2_BUILD_TESTS OFF CACHE BOOL "" FORCE)
set(PCRE2_SUPPORT_JIT OFF CACHE BOOL "" FORCE)
set(PCRE2_SUPPORT_UNICODE ON CACHE BOOL "" FORCE)
set(BUILD_SHARED_LIBS OFF CACHE BOOL "" FORCE)
add_subdirectory(${PCRE2_DIR} ${CMAKE_BINARY_DIR}/pcre2 EXCLUDE_FROM_ALL)
target_compile_options(pcre2-8-static PRIVATE -w)
add_library(web_pcre2 INTERFACE)
target_link_libraries(web_pcre2 INTERFACE pcre2-8-static)
target_include_directories(web_pcre2 SYSTEM INTERFACE ${CMAKE_BINARY_DIR}/pcre2)
target_compile_definitions(web_pcre2 INTERFACE PCRE2_STATIC)
add_library(PkgConfig::PCRE2 ALIAS web_pcre2)
# SHA-256 alone from libmd, for the package manifest's hashes; its build's config.h
# holds nothing this file needs.
file(WRITE ${CMAKE_BINARY_DIR}/libmd-config/config.h "")
add_library(web_libmd STATIC ${LIBMD_DIR}/src/sha2.c)
target_compile_definitions(web_libmd PRIVATE SHA256_ONLY)
target_include_directories(web_libmd PRIVATE ${CMAKE_BINARY_DIR}/libmd-config)
target_include_directories(web_libmd SYSTEM PUBLIC ${LIBMD_DIR}/include)
target_compile_options(web_libmd PRIVATE -w)

add_library(Threads::Threads INTERFACE IMPORTED)

# The game throws and catches where input is bad; the browser's own exception
# handling keeps that as cheap as on the desktop.
set(WEB_FLAGS -fwasm-exceptions)
add_compile_options(${WEB_FLAGS})
# What emscripten's older C++ library lacks of C++20, for every target of this build.
include_directories(BEFORE SYSTEM ${CMAKE_CURRENT_LIST_DIR}/libcxx_compat)

add_subdirectory(engine)
add_subdirectory(framework)
add_subdirectory(game)
add_subdirectory(frontend/web)

# The page's program: pinyinrun.js, .wasm and .data (the asset package) beside the
# page of the project's own, its manifest, icons and service worker.
add_executable(pinyinrun ${CMAKE_SOURCE_DIR}/app/web/main.cpp ${CMAKE_SOURCE_DIR}/app/run_trace.cpp)
target_include_directories(pinyinrun PRIVATE ${CMAKE_SOURCE_DIR}/app)
target_link_libraries(pinyinrun PRIVATE game framework engine frontend_web frontend_headless pinyinrun_warnings)
target_link_options(pinyinrun PRIVATE ${WEB_FLAGS}
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=128MB
  -sFETCH=1 -lidbfs.js -sFORCE_FILESYSTEM=1 -sENVIRONMENT=web -sEXIT_RUNTIME=0
  "-sEXPORTED_RUNTIME_METHODS=['FS','addRunDependency','removeRunDependency']"
  --preload-file ${PINYINRUN_WEB_PACKAGE}@/package)
set_target_properties(pinyinrun PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${PINYINRUN_WEB_SITE})
set_property(TARGET pinyinrun APPEND PROPERTY LINK_DEPENDS ${PINYINRUN_WEB_PACKAGE}/Assets)
file(GLOB PAGE_FILES CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/page/*)
set(PAGE_OUTPUTS)
foreach(f ${PAGE_FILES})
  get_filename_component(n ${f} NAME)
  add_custom_command(OUTPUT ${PINYINRUN_WEB_SITE}/${n} COMMAND ${CMAKE_COMMAND} -E copy_if_different ${f} ${PINYINRUN_WEB_SITE}/${n} DEPENDS ${f})
  list(APPEND PAGE_OUTPUTS ${PINYINRUN_WEB_SITE}/${n})
endforeach()
add_custom_target(web_page ALL DEPENDS ${PAGE_OUTPUTS})

# The icons a tablet's home screen shows, drawn from the page's own picture.
find_program(RSVG_CONVERT rsvg-convert REQUIRED)
foreach(size 192 512)
  add_custom_command(OUTPUT ${PINYINRUN_WEB_SITE}/icon-${size}.png
    COMMAND ${RSVG_CONVERT} -w ${size} -h ${size} -o ${PINYINRUN_WEB_SITE}/icon-${size}.png ${CMAKE_CURRENT_LIST_DIR}/page/icon.svg
    DEPENDS ${CMAKE_CURRENT_LIST_DIR}/page/icon.svg)
  list(APPEND PAGE_OUTPUTS ${PINYINRUN_WEB_SITE}/icon-${size}.png)
endforeach()
add_custom_target(web_icons ALL DEPENDS ${PINYINRUN_WEB_SITE}/icon-192.png ${PINYINRUN_WEB_SITE}/icon-512.png)
