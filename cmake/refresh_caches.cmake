# tidewatch_refresh_caches(share manifest_var): refreshes the hicolor icon cache
# and the desktop-entry cache under `share` with the tools that exist, and adds
# to the list `manifest_var` each cache file that did not exist before, so
# uninstalling removes it again. With EXISTING only caches that exist are
# refreshed.

# Runs the refresh command that follows `cache`; appends `cache` to `added`
# when the command made it.
function(_tidewatch_refresh cache added_var)
  set(existed FALSE)
  if(EXISTS "${cache}")
    set(existed TRUE)
  elseif(only_existing)
    return()
  endif()
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE failed OUTPUT_QUIET ERROR_QUIET)
  if(failed)
    message(STATUS "Could not refresh ${cache}")
  elseif(NOT existed AND EXISTS "${cache}")
    set(${added_var} ${${added_var}} "${cache}" PARENT_SCOPE)
  endif()
endfunction()

function(tidewatch_refresh_caches share manifest_var)
  set(only_existing FALSE)
  if("${ARGV2}" STREQUAL "EXISTING")
    set(only_existing TRUE)
  endif()
  set(added ${${manifest_var}})
  find_program(icon_cache NAMES gtk-update-icon-cache gtk4-update-icon-cache)
  find_program(desktop_database update-desktop-database)
  if(icon_cache AND EXISTS "${share}/icons/hicolor")
    # -t: a prefix without the theme's index gets a cache all the same.
    _tidewatch_refresh("${share}/icons/hicolor/icon-theme.cache" added ${icon_cache} -q -t -f "${share}/icons/hicolor")
  endif()
  if(desktop_database AND EXISTS "${share}/applications")
    _tidewatch_refresh("${share}/applications/mimeinfo.cache" added ${desktop_database} -q "${share}/applications")
  endif()
  set(${manifest_var} ${added} PARENT_SCOPE)
endfunction()
