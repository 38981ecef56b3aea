# Steps that run when the suite is installed (from cmake_install.cmake) and when it is removed
# (cmake/KvUninstall.cmake). They keep a manifest of their own in the installed tree, so that
# removing an installation needs neither the build folder nor CMake's install_manifest.txt,
# which every later install from the same build overwrites.

cmake_policy(VERSION 3.25)

# The manifest, relative to the install prefix.
set(KV_INSTALL_MANIFEST "share/kvpool/install-manifest.txt")
# Folders under the prefix that the suite shares with other programs. The uninstall removes one
# only when the install created it and nothing else has been put there since; every folder under
# share/kvpool is the suite's own.
set(KV_SHARED_INSTALL_FOLDERS
    bin share share/applications share/mime share/mime/packages share/icons share/icons/hicolor
    share/icons/hicolor/scalable share/icons/hicolor/scalable/apps share/icons/hicolor/scalable/mimetypes)

# The folder the files go to: the prefix, under DESTDIR when one is given.
function(kv_install_root out prefix)
    string(REGEX REPLACE "/+$" "" prefix "${prefix}")
    set(${out} "$ENV{DESTDIR}${prefix}" PARENT_SCOPE)
endfunction()

# True when the install goes into a staging folder (DESTDIR) that a package is made from.
function(kv_install_is_staged out)
    if(DEFINED ENV{DESTDIR} AND NOT "$ENV{DESTDIR}" STREQUAL "")
        set(${out} TRUE PARENT_SCOPE)
    else()
        set(${out} FALSE PARENT_SCOPE)
    endif()
endfunction()

# The entries of a manifest ("file <path>" and "folder <path>", relative to the prefix, and
# "prefix-made <n>": the install made the prefix folder and the n - 1 folders above it); an entry
# that could reach outside the prefix is dropped with a warning.
function(kv_read_install_manifest path files_out folders_out made_out)
    set(files "")
    set(folders "")
    set(made 0)
    if(EXISTS "${path}")
        file(STRINGS "${path}" lines)
        foreach(line IN LISTS lines)
            if(line MATCHES "^#" OR line STREQUAL "")
                continue()
            endif()
            if(line MATCHES "^prefix-made ([0-9]+)$")
                set(made "${CMAKE_MATCH_1}")
                continue()
            endif()
            if(NOT line MATCHES "^(file|folder) (.+)$")
                message(WARNING "Ignored in ${path}: ${line}")
                continue()
            endif()
            set(kind "${CMAKE_MATCH_1}")
            set(entry "${CMAKE_MATCH_2}")
            if(entry MATCHES "^/" OR entry MATCHES "(^|/)\\.\\.?(/|$)")
                message(WARNING "Ignored in ${path}: ${line}")
                continue()
            endif()
            if(kind STREQUAL "file")
                list(APPEND files "${entry}")
            else()
                list(APPEND folders "${entry}")
            endif()
        endforeach()
    endif()
    set(${files_out} "${files}" PARENT_SCOPE)
    set(${folders_out} "${folders}" PARENT_SCOPE)
    set(${made_out} "${made}" PARENT_SCOPE)
endfunction()

# The program's path as a desktop entry's Exec key holds it: quoted when it has a character the
# key reserves, with the escapes the entry format asks for.
function(kv_desktop_exec_argument out path)
    if(path MATCHES "[\n\r\t]")
        message(FATAL_ERROR "A desktop entry cannot name a program in ${path}: choose another prefix.")
    endif()
    string(REPLACE "%" "%%" argument "${path}")
    if(argument MATCHES "[ \"'\\\\><~|&;$*?#`()]")
        string(REGEX REPLACE "([\"`$\\\\])" "\\\\\\1" argument "${argument}")
        set(argument "\"${argument}\"")
    endif()
    # The key is a string value too, whose own escape doubles every backslash.
    string(REPLACE "\\" "\\\\" argument "${argument}")
    set(${out} "${argument}" PARENT_SCOPE)
endfunction()

# Writes a desktop entry into share/applications with its program named by its full path, so
# that the desktop starts it whether or not the prefix's bin folder is on the PATH. The file
# joins CMake's list of installed files.
macro(kv_install_desktop_entry source)
    kv_install_root(_kv_root "${CMAKE_INSTALL_PREFIX}")
    get_filename_component(_kv_name "${source}" NAME)
    file(READ "${source}" _kv_entry)
    if(NOT _kv_entry MATCHES "\nExec=([^ \n]+)")
        message(FATAL_ERROR "${source} has no Exec line")
    endif()
    kv_desktop_exec_argument(_kv_exec "${CMAKE_INSTALL_PREFIX}/bin/${CMAKE_MATCH_1}")
    string(REGEX REPLACE "\nExec=[^ \n]+" "\nExec=${_kv_exec}" _kv_entry "${_kv_entry}")
    set(_kv_target "${_kv_root}/share/applications/${_kv_name}")
    message(STATUS "Installing: ${_kv_target}")
    file(WRITE "${_kv_target}" "${_kv_entry}")
    list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${CMAKE_INSTALL_PREFIX}/share/applications/${_kv_name}")
endmacro()

# Runs one database tool; a tool that is missing or fails is told, and the install goes on.
function(kv_run_database_tool)
    list(GET ARGV 0 tool)
    find_program(_kv_tool_path "${tool}" NO_CACHE)
    if(NOT _kv_tool_path)
        message(WARNING "${tool} was not found: the desktop does not know the suite's file types and programs "
                        "until it is run (scripts/install-deps installs it).")
        return()
    endif()
    list(SUBLIST ARGV 1 -1 arguments)
    execute_process(COMMAND "${_kv_tool_path}" ${arguments} RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
        message(WARNING "${tool} ${arguments} failed (${result}).")
    endif()
endfunction()

# True when the folder holds a file (at any depth) other than those named.
function(kv_folder_holds_files out folder)
    set(ignored ${ARGN})
    file(GLOB_RECURSE found LIST_DIRECTORIES false "${folder}/*")
    foreach(path IN LISTS found)
        get_filename_component(name "${path}" NAME)
        if(NOT name IN_LIST ignored)
            set(${out} TRUE PARENT_SCOPE)
            return()
        endif()
    endforeach()
    set(${out} FALSE PARENT_SCOPE)
endfunction()

# Brings the desktop's MIME, application and icon databases of the prefix up to date with the
# files there. A database whose sources are all gone is removed instead of being written empty,
# so an uninstall leaves nothing of its own behind. Under DESTDIR nothing is run: a package's own
# scripts update the databases where it is installed.
function(kv_update_desktop_databases root)
    kv_install_is_staged(staged)
    if(staged)
        message(STATUS "Staged in DESTDIR: the MIME, desktop and icon databases are left to the package's own scripts "
                       "(update-mime-database, update-desktop-database, gtk-update-icon-cache).")
        return()
    endif()
    # The tools are told that the desktop searches the prefix, so that update-mime-database does not
    # print its own note where it does not: the install ends with the one note that says what to add
    # (kv_tell_unsearched_data_folder).
    set(searched "$ENV{XDG_DATA_DIRS}")
    if(searched STREQUAL "")
        set(ENV{XDG_DATA_DIRS} "${root}/share:/usr/local/share:/usr/share")
    else()
        set(ENV{XDG_DATA_DIRS} "${root}/share:${searched}")
    endif()
    if(IS_DIRECTORY "${root}/share/mime")
        kv_folder_holds_files(sources "${root}/share/mime/packages")
        if(sources)
            kv_run_database_tool(update-mime-database "${root}/share/mime")
        else()
            # Everything in the folder but packages/ is the database the tool wrote.
            file(GLOB generated LIST_DIRECTORIES true "${root}/share/mime/*")
            list(REMOVE_ITEM generated "${root}/share/mime/packages")
            if(generated)
                file(REMOVE_RECURSE ${generated})
            endif()
        endif()
    endif()
    if(IS_DIRECTORY "${root}/share/applications")
        kv_folder_holds_files(entries "${root}/share/applications" mimeinfo.cache)
        if(entries)
            kv_run_database_tool(update-desktop-database "${root}/share/applications")
        else()
            file(REMOVE "${root}/share/applications/mimeinfo.cache")
        endif()
    endif()
    if(IS_DIRECTORY "${root}/share/icons/hicolor")
        kv_folder_holds_files(icons "${root}/share/icons/hicolor" icon-theme.cache index.theme)
        if(icons)
            # -t: a prefix's hicolor folder seldom has the theme's index.
            kv_run_database_tool(gtk-update-icon-cache -q -t -f "${root}/share/icons/hicolor")
        else()
            file(REMOVE "${root}/share/icons/hicolor/icon-theme.cache")
        endif()
    endif()
    set(ENV{XDG_DATA_DIRS} "${searched}")
endfunction()

# The folder without a trailing slash, with its links resolved where it exists.
function(kv_comparable_folder out folder)
    string(REGEX REPLACE "(.)/+$" "\\1" folder "${folder}")
    file(REAL_PATH "${folder}" folder)
    string(REGEX REPLACE "(.)/+$" "\\1" folder "${folder}")
    set(${out} "${folder}" PARENT_SCOPE)
endfunction()

# Says at the end of an install when the desktop does not look in the prefix's share folder (it
# reads XDG_DATA_HOME and XDG_DATA_DIRS, with their defaults when unset): the suite's file types
# and programs stay unknown to it until the folder is added, so the line to add is given. Nothing
# is said for a staged install, whose prefix is where the package is installed.
function(kv_tell_unsearched_data_folder prefix)
    kv_install_is_staged(staged)
    if(staged)
        return()
    endif()
    set(searched "$ENV{XDG_DATA_DIRS}")
    if(searched STREQUAL "")
        set(searched "/usr/local/share:/usr/share")
    endif()
    string(REPLACE ":" ";" searched "${searched}")
    if(NOT "$ENV{XDG_DATA_HOME}" STREQUAL "")
        list(APPEND searched "$ENV{XDG_DATA_HOME}")
    elseif(NOT "$ENV{HOME}" STREQUAL "")
        list(APPEND searched "$ENV{HOME}/.local/share")
    endif()
    kv_comparable_folder(share "${prefix}/share")
    foreach(folder IN LISTS searched)
        if(folder STREQUAL "")
            continue()
        endif()
        kv_comparable_folder(folder "${folder}")
        if("${folder}" STREQUAL "${share}")
            return()
        endif()
    endforeach()
    if("${share}" MATCHES ":")
        message(NOTICE "The desktop does not look in ${share}, and a folder whose name holds \":\" cannot be "
                       "added to XDG_DATA_DIRS: .kv and .kvr files stay unknown to it. Install into another prefix "
                       "to have them opened by the programs.")
        return()
    endif()
    string(REGEX REPLACE "([\"`$\\\\])" "\\\\\\1" quoted "${share}")
    message(NOTICE "The desktop does not look in ${share} (it is in neither XDG_DATA_DIRS nor XDG_DATA_HOME), "
                   "so it does not know .kv and .kvr files and does not list the programs in its menus. Add "
                   "this line to ~/.profile and log in again:\n"
                   "  export XDG_DATA_DIRS=\"${quoted}:\${XDG_DATA_DIRS:-/usr/local/share:/usr/share}\"")
endfunction()

# First step of an install: which of the shared folders are there already, how many folders of
# the prefix's path the install makes, and what an earlier install into the same prefix wrote (an
# upgrade keeps the record of all three).
macro(kv_install_begin)
    kv_install_root(_kv_root "${CMAKE_INSTALL_PREFIX}")
    set(KV_INSTALL_NEW_FOLDERS "")
    foreach(_kv_folder IN LISTS KV_SHARED_INSTALL_FOLDERS)
        if(NOT IS_DIRECTORY "${_kv_root}/${_kv_folder}")
            list(APPEND KV_INSTALL_NEW_FOLDERS "${_kv_folder}")
        endif()
    endforeach()
    kv_read_install_manifest("${_kv_root}/${KV_INSTALL_MANIFEST}" KV_INSTALL_EARLIER_FILES KV_INSTALL_EARLIER_FOLDERS
                             KV_INSTALL_PREFIX_MADE)
    set(_kv_path "${_kv_root}")
    while(NOT _kv_path STREQUAL "" AND NOT EXISTS "${_kv_path}" AND NOT IS_SYMLINK "${_kv_path}")
        math(EXPR KV_INSTALL_PREFIX_MADE "${KV_INSTALL_PREFIX_MADE} + 1")
        get_filename_component(_kv_path "${_kv_path}" DIRECTORY)
    endwhile()
endmacro()

# Last step of an install: the manifest of every file and suite folder it wrote, then the
# desktop databases.
function(kv_install_finish)
    kv_install_root(root "${CMAKE_INSTALL_PREFIX}")
    string(REGEX REPLACE "/+$" "" prefix "${CMAKE_INSTALL_PREFIX}")
    string(LENGTH "${prefix}/" prefixLength)
    set(files "")
    set(folders "")
    foreach(path IN LISTS CMAKE_INSTALL_MANIFEST_FILES)
        string(FIND "${path}" "${prefix}/" at)
        if(NOT at EQUAL 0)
            message(FATAL_ERROR "${path} is installed outside the prefix ${prefix}: the uninstall could not remove it.")
        endif()
        string(SUBSTRING "${path}" ${prefixLength} -1 file)
        list(APPEND files "${file}")
        get_filename_component(folder "${file}" DIRECTORY)
        while(NOT folder STREQUAL "")
            if(folder STREQUAL "share/kvpool" OR folder MATCHES "^share/kvpool/")
                list(APPEND folders "${folder}")
            elseif(folder IN_LIST KV_INSTALL_NEW_FOLDERS)
                list(APPEND folders "${folder}")
            elseif(NOT folder IN_LIST KV_SHARED_INSTALL_FOLDERS)
                message(FATAL_ERROR "${file} is installed into ${folder}, which cmake/KvInstallSteps.cmake does not "
                                    "know: add it to KV_SHARED_INSTALL_FOLDERS so that the uninstall can tell "
                                    "whether to remove it.")
            endif()
            get_filename_component(folder "${folder}" DIRECTORY)
        endwhile()
    endforeach()
    # What an earlier install wrote and this one did not write again is still the suite's.
    foreach(file IN LISTS KV_INSTALL_EARLIER_FILES)
        if(EXISTS "${root}/${file}" AND NOT file IN_LIST files)
            list(APPEND files "${file}")
        endif()
    endforeach()
    foreach(folder IN LISTS KV_INSTALL_EARLIER_FOLDERS)
        if(IS_DIRECTORY "${root}/${folder}")
            list(APPEND folders "${folder}")
        endif()
    endforeach()
    list(REMOVE_DUPLICATES folders)
    list(REMOVE_ITEM files "${KV_INSTALL_MANIFEST}")

    set(text "# What `make install` wrote under ${prefix}; `make uninstall` removes it (folders only when empty).\n")
    foreach(file IN LISTS files)
        string(APPEND text "file ${file}\n")
    endforeach()
    foreach(folder IN LISTS folders)
        string(APPEND text "folder ${folder}\n")
    endforeach()
    if(KV_INSTALL_PREFIX_MADE GREATER 0)
        string(APPEND text "prefix-made ${KV_INSTALL_PREFIX_MADE}\n")
    endif()
    message(STATUS "Installing: ${root}/${KV_INSTALL_MANIFEST}")
    file(WRITE "${root}/${KV_INSTALL_MANIFEST}" "${text}")
    kv_update_desktop_databases("${root}")
    kv_tell_unsearched_data_folder("${prefix}")
endfunction()
