# The folders of the tree from the bottom up. A source file may include headers of its own
# folder and of folders below it, never above: that keeps the dependencies one way and the
# include graph free of cycles. A new folder gets its line here.
set(MORVA_LAYERS
  platform/config
  platform/soap
  platform/db
  platform/data
  platform/i18n
  platform/ui
  platform/report
  database
  services
  boleto
  suite
  gauging_core
  framework
  dialogs
  gauging
  module
  cli
  tools
  host
  bench)
# Folders whose targets may link only targets of these folders (besides Qt and SQLite).
set(MORVA_PLATFORM_PREFIX platform/)

# The folders at and below ROOT that CMake entered, ROOT first; into OUT.
function(morva_folders_below root out)
  set(dirs ${root})
  set(found "")
  while(dirs)
    list(POP_FRONT dirs dir)
    list(APPEND found ${dir})
    get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
    list(APPEND dirs ${subdirs})
  endwhile()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# Configure-time twin of check_layers.cmake for the link lists: a target defined under
# platform/ links no target defined outside it.
function(morva_check_platform_links)
  morva_folders_below(${CMAKE_SOURCE_DIR}/platform dirs)
  foreach(dir ${dirs})
    get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target ${targets})
      get_target_property(libs ${target} LINK_LIBRARIES)
      foreach(lib ${libs})
        if(TARGET ${lib} AND NOT lib MATCHES "::")
          get_target_property(lib_dir ${lib} SOURCE_DIR)
          string(FIND "${lib_dir}/" "${CMAKE_SOURCE_DIR}/platform/" at)
          if(NOT at EQUAL 0)
            message(FATAL_ERROR "${target} (platform) links ${lib} from outside platform/")
          endif()
        endif()
      endforeach()
    endforeach()
  endforeach()
endfunction()

# Writes every target's folder and sources to FILE for check_layers.cmake, which then fails
# when a target compiles a source outside its own folder (or inside a folder that owns a
# CMakeLists.txt of its own): a folder's sources are built by that folder's targets only.
function(morva_record_target_sources file)
  morva_folders_below(${CMAKE_SOURCE_DIR} dirs)
  set(lines "")
  foreach(dir ${dirs})
    get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target ${targets})
      get_target_property(type ${target} TYPE)
      if(type STREQUAL "INTERFACE_LIBRARY" OR type STREQUAL "UTILITY")
        continue()
      endif()
      get_target_property(sources ${target} SOURCES)
      foreach(source ${sources})
        if(source MATCHES "^\\$<")
          continue()
        endif()
        get_filename_component(path "${source}" ABSOLUTE BASE_DIR "${dir}")
        string(FIND "${path}" "${CMAKE_BINARY_DIR}/" generated)
        if(generated EQUAL 0)
          continue()
        endif()
        list(APPEND lines "${target}|${dir}|${path}")
      endforeach()
    endforeach()
  endforeach()
  list(JOIN lines "\n" text)
  file(WRITE ${file} "${text}\n")
endfunction()

# The targets TARGET links, directly or through the libraries it links (static ones pass theirs
# on); into OUT. Imported targets (Qt, SQLite) are not followed.
function(morva_linked_closure target out)
  set(todo ${target})
  set(seen "")
  while(todo)
    list(POP_FRONT todo t)
    foreach(property LINK_LIBRARIES INTERFACE_LINK_LIBRARIES)
      get_target_property(libs ${t} ${property})
      foreach(lib ${libs})
        if(TARGET ${lib} AND NOT lib MATCHES "::" AND NOT lib IN_LIST seen)
          list(APPEND seen ${lib})
          list(APPEND todo ${lib})
        endif()
      endforeach()
    endforeach()
  endwhile()
  set(${out} ${seen} PARENT_SCOPE)
endfunction()

# Fails the configure step when TARGET links any of the FORBIDDEN targets, even indirectly.
function(morva_forbid_links target)
  morva_linked_closure(${target} linked)
  foreach(lib ${ARGN})
    if(lib IN_LIST linked)
      message(FATAL_ERROR "${target} must not link ${lib} (even through another library)")
    endif()
  endforeach()
endfunction()
