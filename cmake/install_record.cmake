# The build folder's install record: every file and folder that any install
# from this build folder wrote or made, one "kind path" line each (kinds:
# file, folder, share), kept across installs. Each install rule notes what it
# will write before it writes it, so uninstalling removes everything also after
# a reinstall or an install that failed midway. Included at install time.
cmake_policy(VERSION 3.25)

# tidewatch_record(record kind paths...): adds the lines the record lacks.
# Appended in one write, never rewritten: two installs from the same build
# folder at once may both add a line, which uninstalling takes once, but
# neither drops the other's.
function(tidewatch_record record kind)
  set(lines "")
  if(EXISTS "${record}")
    file(STRINGS "${record}" lines)
  endif()
  set(added "")
  foreach(path IN LISTS ARGN)
    cmake_path(NORMAL_PATH path)
    if(NOT "${kind} ${path}" IN_LIST lines AND NOT "${kind} ${path}" IN_LIST added)
      list(APPEND added "${kind} ${path}")
    endif()
  endforeach()
  if(added)
    list(JOIN added "\n" text)
    file(APPEND "${record}" "${text}\n")
  endif()
endfunction()

# tidewatch_install_folder(destination out): the folder an install rule writes
# into for `destination` (as install() takes it), under DESTDIR.
function(tidewatch_install_folder destination out)
  if(IS_ABSOLUTE "${destination}")
    set(${out} "$ENV{DESTDIR}${destination}" PARENT_SCOPE)
  else()
    set(${out} "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/${destination}" PARENT_SCOPE)
  endif()
endfunction()

# tidewatch_note_install(record destination [NAMES names...] [TREES folders...]):
# before an install rule writes into `destination` (as install() takes it),
# records the folders it will make and the files it will write: each of NAMES,
# and every file and folder below each of TREES (copied whole).
function(tidewatch_note_install record destination)
  cmake_parse_arguments(ARG "" "" "NAMES;TREES" ${ARGN})
  tidewatch_install_folder("${destination}" folder)
  set(made "")
  set(at "${folder}")
  while(NOT EXISTS "${at}")
    list(APPEND made "${at}")
    get_filename_component(at "${at}" DIRECTORY)
  endwhile()
  set(files "")
  foreach(name IN LISTS ARG_NAMES)
    list(APPEND files "${folder}/${name}")
  endforeach()
  foreach(tree IN LISTS ARG_TREES)
    get_filename_component(top "${tree}" NAME)
    file(GLOB_RECURSE below LIST_DIRECTORIES true RELATIVE "${tree}" "${tree}/*")
    foreach(entry IN ITEMS . ${below})
      cmake_path(APPEND tree "${entry}" OUTPUT_VARIABLE source)
      cmake_path(APPEND folder "${top}" "${entry}" OUTPUT_VARIABLE target)
      cmake_path(NORMAL_PATH target)
      string(REGEX REPLACE "(.)/$" "\\1" target "${target}")
      if(IS_DIRECTORY "${source}")
        if(NOT EXISTS "${target}")
          list(APPEND made "${target}")
        endif()
      else()
        list(APPEND files "${target}")
      endif()
    endforeach()
  endforeach()
  tidewatch_record("${record}" folder ${made})
  tidewatch_record("${record}" file ${files})
endfunction()
