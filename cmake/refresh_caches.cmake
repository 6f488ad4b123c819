# The icon theme and desktop-entry caches of a share folder, refreshed with the
# tools that exist. Included at install and uninstall time.
cmake_policy(VERSION 3.25)

# tidewatch_caches(share out_var): the caches under `share` that an installed
# tool refreshes, each as "cache|command|its|arguments".
function(tidewatch_caches share out_var)
  set(caches "")
  find_program(icon_cache NAMES gtk-update-icon-cache gtk4-update-icon-cache)
  find_program(desktop_database update-desktop-database)
  if(icon_cache)
    # -t: a prefix without the theme's index gets a cache all the same.
    list(APPEND caches "${share}/icons/hicolor/icon-theme.cache|${icon_cache}|-q|-t|-f|${share}/icons/hicolor")
  endif()
  if(desktop_database)
    list(APPEND caches "${share}/applications/mimeinfo.cache|${desktop_database}|-q|${share}/applications")
  endif()
  set(${out_var} "${caches}" PARENT_SCOPE)
endfunction()

# tidewatch_refresh_cache(entry cache_var made_var): runs the command of an
# entry of tidewatch_caches() when the cache's folder exists; `cache_var` is
# the cache, `made_var` TRUE when the refresh made it.
function(tidewatch_refresh_cache entry cache_var made_var)
  string(REPLACE "|" ";" entry "${entry}")
  list(POP_FRONT entry cache)
  set(${cache_var} "${cache}" PARENT_SCOPE)
  set(${made_var} FALSE PARENT_SCOPE)
  get_filename_component(folder "${cache}" DIRECTORY)
  if(NOT IS_DIRECTORY "${folder}")
    return()
  endif()
  set(existed FALSE)
  if(EXISTS "${cache}")
    set(existed TRUE)
  endif()
  execute_process(COMMAND ${entry} RESULT_VARIABLE failed OUTPUT_QUIET ERROR_QUIET)
  if(failed)
    message(STATUS "Could not refresh ${cache}")
  elseif(NOT existed AND EXISTS "${cache}")
    set(${made_var} TRUE PARENT_SCOPE)
  endif()
endfunction()
