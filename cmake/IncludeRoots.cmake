# tvrn_include_root(<target> <PUBLIC|INTERFACE> <folder>): the target's headers are included as
# "<folder name>/Header.h" from an include root that holds nothing but them: a folder of the build
# tree with one link to <folder>. Rooting a library at the folder's parent instead would hand every
# consumer its neighbours too (the repository root, the rest of platform/, the tests).
function(tvrn_include_root target scope folder)
  get_filename_component(name ${folder} NAME)
  set(root ${CMAKE_BINARY_DIR}/include-roots/${target})
  file(MAKE_DIRECTORY ${root})
  file(CREATE_LINK ${folder} ${root}/${name} SYMBOLIC)
  target_include_directories(${target} ${scope} ${root})
endfunction()
