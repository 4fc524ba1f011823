# lumbo_generator_step(TARGET name STAMP file OUTPUTS ... COMMAND ... DEPENDS ... COMMENT text)
# A build-time generator behind a target of its own. The generators leave an
# unchanged output untouched; the stamp tells Ninja the step ran, so it
# neither reruns it nor rebuilds what did not change.
function(lumbo_generator_step)
  cmake_parse_arguments(G "" "TARGET;STAMP;COMMENT" "OUTPUTS;COMMAND;DEPENDS" ${ARGN})
  add_custom_command(
    OUTPUT ${G_STAMP}
    BYPRODUCTS ${G_OUTPUTS}
    COMMAND ${G_COMMAND}
    COMMAND ${CMAKE_COMMAND} -E touch ${G_STAMP}
    DEPENDS ${G_DEPENDS}
    COMMENT "${G_COMMENT}"
    VERBATIM)
  add_custom_target(${G_TARGET} DEPENDS ${G_STAMP})
endfunction()
