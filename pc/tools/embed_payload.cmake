# zumi_embed_payload(<target> <program-target>)
# Strips a copy of <program-target>, packs it with the payload packer and compiles the generated
# source into <target> as `zumi::installer::client_payload()`. Stripping first keeps packing
# quick (the debug information is most of the program's bytes); ZUMI_PAYLOAD_PRESET picks the
# encoder's preset, whose dictionary the packer always sets to 64 MiB.
include_guard(GLOBAL)

set(ZUMI_PAYLOAD_PRESET 6 CACHE STRING "xz preset of the installer's client payload (0-9)")

function(zumi_embed_payload target program)
  set(stripped ${CMAKE_CURRENT_BINARY_DIR}/${program}.stripped)
  set(out ${CMAKE_CURRENT_BINARY_DIR}/client_payload.cpp)
  add_custom_command(
    OUTPUT ${out}
    COMMAND ${CMAKE_STRIP} --strip-all -o ${stripped} $<TARGET_FILE:${program}>
    COMMAND zumi_payload_packer ${stripped} ${out} ${ZUMI_PAYLOAD_PRESET}
    DEPENDS zumi_payload_packer ${program}
    COMMENT "Packing ${program} as the installer's payload"
    VERBATIM)
  target_sources(${target} PRIVATE ${out})
endfunction()
