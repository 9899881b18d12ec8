# The order in which the linker lays out the game's functions. A start and a game call a few
# thousand functions spread over the whole program, and the kernel maps the 64 KB around each page
# touched, so in the compiler's order nearly all of the code is resident. With a list of the
# functions a game runs (tools/build/codeorder writes cmake/code-order.txt) they are laid out
# first, together, and the rest stays on disk. A name the list has that the program lacks is passed
# over, so a list a little out of date costs memory, not correctness. The list needs lld and
# per-function sections (the release preset).
set(CORVANE_CODE_ORDER "" CACHE FILEPATH "Functions the linker lays out first, one a line (empty: the compiler's order)")

function(corvane_lay_out_code target)
  if(CORVANE_CODE_ORDER AND EXISTS "${CORVANE_CODE_ORDER}" AND TARGET ${target})
    target_link_options(${target} PRIVATE "LINKER:--symbol-ordering-file=${CORVANE_CODE_ORDER}"
                        "LINKER:--no-warn-symbol-ordering")
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS "${CORVANE_CODE_ORDER}")
  endif()
endfunction()
