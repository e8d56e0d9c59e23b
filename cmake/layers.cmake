# The editor's folders as libraries, linked in the direction they build on
# each other; used by the top CMakeLists.txt and by the layering tests' scratch
# trees (tests/layering), so both follow the same rule.

# qv_add_layers(<prefix> <source dir> <folder>...): one static library
# <prefix>_<folder> per folder of <source dir>, the folders given lowest first.
# Each library links only the one below it, and through it, in order, all the
# ones below: a program linking the top one gets top..bottom, each archive
# scanned once, without a rescan group. What a folder calls of a folder above
# it is then found only if an object of that folder happened to be taken
# already; qv_add_link_checks makes every such call fail. Sets <prefix>_LIBS
# to the libraries, lowest first.
function(qv_add_layers prefix srcdir)
  set(libs)
  set(below)
  foreach(layer ${ARGN})
    file(GLOB_RECURSE layer_src CONFIGURE_DEPENDS ${srcdir}/${layer}/*.cpp)
    add_library(${prefix}_${layer} STATIC ${layer_src})
    target_include_directories(${prefix}_${layer} PUBLIC ${srcdir})
    if(below)
      target_link_libraries(${prefix}_${layer} PUBLIC ${below})
    endif()
    list(APPEND libs ${prefix}_${layer})
    set(below ${prefix}_${layer})
  endforeach()
  set(${prefix}_LIBS ${libs} PARENT_SCOPE)
endfunction()

# qv_add_link_checks(<prefix> <main source> <folder>...): for each folder a
# program <prefix>_links_<folder> made of <main source>, every object of the
# folder's library (whole archive) and what those need of the libraries below:
# it links only when the folder calls nothing above it but through its
# declared function pointers.
function(qv_add_link_checks prefix main_src)
  foreach(layer ${ARGN})
    add_executable(${prefix}_links_${layer} ${main_src})
    target_link_libraries(${prefix}_links_${layer} PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${prefix}_${layer}>")
  endforeach()
endfunction()
