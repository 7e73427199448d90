# zumi_embed_assets(<target> <dist-folder> FUNCTION <name> [DEPENDS <files or targets>...])
# Compiles every file of <dist-folder> into <target> as an asset table returned by
# `zumi::AssetTable zumi::<name>()` (declare it where it is used). DEPENDS names what builds the
# folder (for example the page build's stamp file), so that the table follows each new build.
include_guard(GLOBAL)

function(zumi_embed_assets target dist)
  cmake_parse_arguments(ARG "" "FUNCTION" "DEPENDS" ${ARGN})
  if(NOT ARG_FUNCTION)
    message(FATAL_ERROR "zumi_embed_assets: FUNCTION <name> is required")
  endif()
  set(out ${CMAKE_CURRENT_BINARY_DIR}/${ARG_FUNCTION}.cpp)
  file(GLOB_RECURSE dist_files CONFIGURE_DEPENDS ${dist}/*)
  add_custom_command(
    OUTPUT ${out}
    COMMAND zumi_asset_embedder ${dist} ${out} ${ARG_FUNCTION}
    DEPENDS zumi_asset_embedder ${dist_files} ${ARG_DEPENDS}
    COMMENT "Embedding ${dist} as ${ARG_FUNCTION}()"
    VERBATIM)
  target_sources(${target} PRIVATE ${out})
endfunction()
