# Writes the package's manifest: the SHA-256 of every file of the package, one line
# each, "<hash>  <path>" with the path relative to the package root (the form
# sha256sum reads, so "sha256sum -c PackageManifest.sha256" checks a package by hand).
# The preload checks the files against it.
#   cmake -DPACKAGE_DIR=<package> -P write_package_manifest.cmake
set(manifest_name PackageManifest.sha256)
file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE ${PACKAGE_DIR} ${PACKAGE_DIR}/*)
list(SORT files)
set(text "")
foreach(f IN LISTS files)
  if(f STREQUAL manifest_name OR f MATCHES "\\.tmp$")
    continue()
  endif()
  file(SHA256 ${PACKAGE_DIR}/${f} hash)
  string(APPEND text "${hash}  ${f}\n")
endforeach()
set(old "")
if(EXISTS ${PACKAGE_DIR}/${manifest_name})
  file(READ ${PACKAGE_DIR}/${manifest_name} old)
endif()
# Rewritten only when a file changed, so that nothing depending on it builds again.
if(NOT old STREQUAL text)
  file(WRITE ${PACKAGE_DIR}/${manifest_name}.tmp "${text}")
  file(RENAME ${PACKAGE_DIR}/${manifest_name}.tmp ${PACKAGE_DIR}/${manifest_name})
endif()
