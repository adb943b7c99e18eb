# check_web_calls.cmake: fails when the web layer's list of the calls it takes over (src/web/gl_calls.h,
# written once) and the names its GL/gl.h and GL/glu.h route to it differ: a call missing from either
# would skip the layer in the browser, silently.
#   cmake -DWEB_DIR=<project>/src/web -P cmake/check_web_calls.cmake
file(READ ${WEB_DIR}/gl_calls.h calls)
# The GLU calls' list is the one named WEB_GLU_PASSED_CALLS; everything before it is OpenGL's.
string(FIND "${calls}" "#define WEB_GLU_PASSED_CALLS" glu_at)
string(FIND "${calls}" "#define WEB_GL_OWN_CALLS" own_at)
if(glu_at LESS 0 OR own_at LESS 0)
  message(FATAL_ERROR "${WEB_DIR}/gl_calls.h: the lists WEB_GLU_PASSED_CALLS and WEB_GL_OWN_CALLS are not there")
endif()
string(SUBSTRING "${calls}" ${glu_at} -1 from_glu)
math(EXPR glu_length "${own_at} - ${glu_at}")
string(SUBSTRING "${calls}" ${glu_at} ${glu_length} glu_calls)
string(REPLACE "${glu_calls}" "" gl_calls "${calls}")

function(names_of text pattern out)
  string(REGEX MATCHALL "${pattern}" found "${text}")
  set(names "")
  foreach(item ${found})
    string(REGEX REPLACE "${pattern}" "\\1" name "${item}")
    list(APPEND names ${name})
  endforeach()
  list(SORT names)
  set(${out} "${names}" PARENT_SCOPE)
endfunction()

set(listed_pattern "X\\([A-Za-z]+, ((gl|glu)[A-Za-z0-9]+),")
names_of("${gl_calls}" "${listed_pattern}" listed_gl)
names_of("${glu_calls}" "${listed_pattern}" listed_glu)
foreach(header gl glu)
  file(READ ${WEB_DIR}/GL/${header}.h text)
  names_of("${text}" "#define ((gl|glu)[A-Za-z0-9]+) web_(gl|glu)[A-Za-z0-9]+\n" routed)
  set(listed "${listed_${header}}")
  set(unrouted ${listed})
  list(REMOVE_ITEM unrouted ${routed} "")
  set(unlisted ${routed})
  list(REMOVE_ITEM unlisted ${listed} "")
  if(unrouted OR unlisted)
    message(FATAL_ERROR "src/web: the calls gl_calls.h lists and those GL/${header}.h routes to the layer differ:\n"
                        "  listed, not routed: ${unrouted}\n  routed, not listed: ${unlisted}\n"
                        "Each call the layer takes over is one X(...) line in gl_calls.h and one #define in GL/${header}.h.")
  endif()
endforeach()
