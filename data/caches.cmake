# Run by `cmake --install`: file managers learn the table file type, the program that opens it
# and its icon only from the prefix's compiled caches. A staged install (DESTDIR, cpack) leaves
# them to the distribution's triggers.
if(NOT "$ENV{DESTDIR}" STREQUAL "")
  return()
endif()

function(refresh tool folder)
  find_program(program_${tool} ${tool})
  set(program ${program_${tool}})
  if(NOT program)
    message(STATUS "${tool} is not installed, so ${folder} is left as it was")
    return()
  endif()
  execute_process(COMMAND ${program} ${ARGN} ${folder} RESULT_VARIABLE failed)
  if(failed)
    message(WARNING "${tool} could not update ${folder}")
  endif()
endfunction()

refresh(update-mime-database "${data_dir}/mime")
refresh(update-desktop-database "${data_dir}/applications" -q)
# A prefix such as ~/.local has no index.theme of its own.
refresh(gtk-update-icon-cache "${data_dir}/icons/hicolor" -q -t -f)
