# The extension carries its pictures inside the module: tvrn_embed_file(target file symbol) compiles
# the file's bytes into the target as `const unsigned char tvrn::resources::<symbol>[]` with
# `<symbol>Size` beside it. Run with -P, this file writes that source.
if(CMAKE_SCRIPT_MODE_FILE)
  file(READ "${INPUT}" hex HEX)
  string(LENGTH "${hex}" digits)
  math(EXPR size "${digits} / 2")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  file(WRITE "${OUTPUT}"
    "namespace tvrn::resources\n{\nextern const unsigned char ${SYMBOL}[] = {${bytes}};\n"
    "extern const int ${SYMBOL}Size = ${size};\n}\n")
  return()
endif()

set(TVRN_EMBED_SCRIPT ${CMAKE_CURRENT_LIST_FILE})

function(tvrn_embed_file target input symbol)
  set(output ${CMAKE_CURRENT_BINARY_DIR}/embedded/${symbol}.cpp)
  add_custom_command(OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -DINPUT=${input} -DOUTPUT=${output} -DSYMBOL=${symbol} -P ${TVRN_EMBED_SCRIPT}
    DEPENDS ${input} ${TVRN_EMBED_SCRIPT}
    COMMENT "Embedding ${symbol}")
  target_sources(${target} PRIVATE ${output})
endfunction()
