# zumi_page_library(<target> FUNCTION <name> INPUTS <files...> [BUILD_ARGS <args...>])
# Builds the npm page of the current source folder with
# `npm run build -- <BUILD_ARGS> --outDir <current build folder>/dist` (into an emptied folder)
# and compiles that folder into the new static library <target> as the asset table
# `zumi::AssetTable zumi::<name>()`. INPUTS are the files whose change calls for a new build.
include_guard(GLOBAL)
include(${CMAKE_CURRENT_LIST_DIR}/embed_assets.cmake)

function(zumi_page_library target)
  cmake_parse_arguments(ARG "" "FUNCTION" "INPUTS;BUILD_ARGS" ${ARGN})
  find_program(NPM_PROGRAM npm REQUIRED)
  set(dist ${CMAKE_CURRENT_BINARY_DIR}/dist)
  set(stamp ${CMAKE_CURRENT_BINARY_DIR}/page.stamp)
  add_custom_command(
    OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${dist}
    COMMAND ${NPM_PROGRAM} run build --silent -- ${ARG_BUILD_ARGS} --outDir ${dist}
    COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
    WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}
    DEPENDS ${ARG_INPUTS}
    COMMENT "Building the page of ${CMAKE_CURRENT_SOURCE_DIR}"
    VERBATIM)

  add_library(${target} STATIC)
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/pc)
  target_link_libraries(${target} PUBLIC zumi_shell)
  zumi_embed_assets(${target} ${dist} FUNCTION ${ARG_FUNCTION} DEPENDS ${stamp})
endfunction()
