# `cpack -G DEB` in a build folder makes pinyinrun_<version>_amd64.deb (the game) and
# pinyinrun-server_<version>_amd64.deb (the reference server). Library dependencies are
# read from the executables by dpkg-shlibdeps; what the game loads by name at run time
# is declared here, as nothing links it.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME pinyinrun)
set(CPACK_PACKAGE_VENDOR "The Pinyin Run developers")
set(CPACK_PACKAGE_CONTACT "The Pinyin Run developers <pinyinrun@pinyinrun.example>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# A sanitizer build keeps its symbols, so that its reports (and their suppressions)
# can still name functions.
if(NOT PINYINRUN_SANITIZE)
  set(CPACK_STRIP_FILES ON)
endif()
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL game)
if(TARGET pinyinrun-server)
  list(APPEND CPACK_COMPONENTS_ALL server)
endif()
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)

set(CPACK_DEBIAN_GAME_PACKAGE_NAME pinyinrun)
set(CPACK_DEBIAN_GAME_PACKAGE_SECTION games)
set(CPACK_COMPONENT_GAME_DESCRIPTION "typing race that teaches children the pinyin of Chinese characters
A game for children of four to eight: the child types the pinyin letters of a
level's characters, words or verses on an on-screen keyboard, and every right
letter raises a cube the child's runner steps onto while robots race alongside.")
# The CJK font draws every character; the voice data says each text aloud; the OpenGL
# library and the software driver let the window open on any machine (the game runs
# headless without them).
set(CPACK_DEBIAN_GAME_PACKAGE_DEPENDS "fonts-noto-cjk, espeak-ng-data, libgl1")
set(CPACK_DEBIAN_GAME_PACKAGE_RECOMMENDS "libgl1-mesa-dri")

set(CPACK_DEBIAN_SERVER_PACKAGE_NAME pinyinrun-server)
set(CPACK_DEBIAN_SERVER_PACKAGE_SECTION net)
set(CPACK_COMPONENT_SERVER_DESCRIPTION "reference game server for Pinyin Run
Answers the game's protocol over HTTP (time, conditions, echoed commands),
keeps its log and conditions in SQLite and serves files for downloads.")

include(CPack)
