# Removes an installation of the suite: cmake -DKV_PREFIX=<prefix> -P cmake/KvUninstall.cmake
# (`make uninstall`). It reads the manifest the install left in the prefix, removes every file
# named there and then every folder named there that is empty, and brings the desktop databases
# up to date. DESTDIR is honoured as the install honours it.
include("${CMAKE_CURRENT_LIST_DIR}/KvInstallSteps.cmake")

if(NOT DEFINED KV_PREFIX OR KV_PREFIX STREQUAL "")
    message(FATAL_ERROR "No prefix: run cmake -DKV_PREFIX=<prefix> -P ${CMAKE_CURRENT_LIST_FILE}")
endif()
kv_install_root(root "${KV_PREFIX}")
set(manifest "${root}/${KV_INSTALL_MANIFEST}")
if(NOT EXISTS "${manifest}")
    message(FATAL_ERROR "There is no installation of the suite in ${root}: ${manifest} was not found.")
endif()
kv_read_install_manifest("${manifest}" files folders)

foreach(file IN LISTS files)
    if(EXISTS "${root}/${file}" OR IS_SYMLINK "${root}/${file}")
        if(IS_DIRECTORY "${root}/${file}" AND NOT IS_SYMLINK "${root}/${file}")
            message(WARNING "Left in place: ${root}/${file} is a folder now.")
            continue()
        endif()
        message(STATUS "Removing: ${root}/${file}")
        file(REMOVE "${root}/${file}")
    endif()
endforeach()
message(STATUS "Removing: ${manifest}")
file(REMOVE "${manifest}")

kv_update_desktop_databases("${root}")

# Deepest first, so that a folder's empty subfolders have gone before it is looked at.
list(SORT folders ORDER DESCENDING)
foreach(folder IN LISTS folders)
    set(path "${root}/${folder}")
    if(NOT IS_DIRECTORY "${path}" OR IS_SYMLINK "${path}")
        continue()
    endif()
    file(GLOB children LIST_DIRECTORIES true "${path}/*" "${path}/.*")
    if(children)
        message(STATUS "Left in place (not empty): ${path}")
    else()
        message(STATUS "Removing: ${path}")
        file(REMOVE_RECURSE "${path}")
    endif()
endforeach()
