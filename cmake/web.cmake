# web.cmake: the game for the browser (Emscripten): the same sources over the web layer in src/web,
# built into one static folder: our page, drennik.js, drennik.wasm and drennik.data (data/ and demos/).
#   emcmake cmake -S . -B build-emscripten -DDRENNIK_WEB_OUT=$PWD/build-web && cmake --build build-emscripten
set(DRENNIK_WEB_OUT "${PROJECT_BINARY_DIR}/web" CACHE PATH "The folder the page is built into")

file(GLOB_RECURSE web_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/*.cpp)
# The desktop's entry and its X display watch stay behind; the page has its own entry.
list(FILTER web_sources EXCLUDE REGEX ".*/src/app/(main|lost_display)\\.cpp$")

add_custom_target(drennik_floors ALL
  COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${PROJECT_SOURCE_DIR} -P ${PROJECT_SOURCE_DIR}/cmake/check_floors.cmake
  COMMENT "Checking that every folder under src/ includes only the floors below it")

add_custom_target(drennik_web_calls ALL
  COMMAND ${CMAKE_COMMAND} -DWEB_DIR=${PROJECT_SOURCE_DIR}/src/web -P ${PROJECT_SOURCE_DIR}/cmake/check_web_calls.cmake
  COMMENT "Checking that the web layer's GL headers route the calls its list names")

add_executable(drennik ${web_sources})
add_dependencies(drennik drennik_floors drennik_web_calls)
set_target_properties(drennik PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY "${DRENNIK_WEB_OUT}")
# The layer's headers stand in front of the browser's GL and SDL headers.
target_include_directories(drennik BEFORE PRIVATE ${PROJECT_SOURCE_DIR}/src/web)
target_include_directories(drennik PRIVATE ${PROJECT_SOURCE_DIR}/src)
target_compile_definitions(drennik PRIVATE NO_SDL_GLEXT DRENNIK_INSTALL_DATADIR="/"
                           DRENNIK_VERSION="${PROJECT_VERSION}")
target_compile_options(drennik PRIVATE -Wall -Wextra -O2)
set(web_link_options
  -O2
  -sLEGACY_GL_EMULATION=1
  -sALLOW_MEMORY_GROWTH=1
  -sENVIRONMENT=web
  -sFORCE_FILESYSTEM=1
  -lidbfs.js
  -sGL_MAX_TEMP_BUFFER_SIZE=4194304
  "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/data@/data"
  "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/demos@/demos")
target_link_options(drennik PRIVATE ${web_link_options})

# The page and its script, beside what the compiler writes.
foreach(file index.html drennik-page.js)
  configure_file(${PROJECT_SOURCE_DIR}/dist/web/${file} ${DRENNIK_WEB_OUT}/${file} COPYONLY)
endforeach()

# The browser's bench (bench/web): the game's sources but the page's entry, into a folder of its own.
set(DRENNIK_WEB_BENCH_OUT "${PROJECT_BINARY_DIR}/bench-web" CACHE PATH "The folder the browser's bench is built into")
file(GLOB web_bench_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/bench/web/*.cpp)
list(FILTER web_bench_sources EXCLUDE REGEX ".*/desktop_frame\\.cpp$")
set(web_game_sources ${web_sources})
list(FILTER web_game_sources EXCLUDE REGEX ".*/src/app/main_web\\.cpp$")
add_executable(drennik-bench EXCLUDE_FROM_ALL ${web_game_sources} ${web_bench_sources})
set_target_properties(drennik-bench PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY "${DRENNIK_WEB_BENCH_OUT}")
target_include_directories(drennik-bench BEFORE PRIVATE ${PROJECT_SOURCE_DIR}/src/web)
target_include_directories(drennik-bench PRIVATE ${PROJECT_SOURCE_DIR}/src)
target_compile_definitions(drennik-bench PRIVATE NO_SDL_GLEXT DRENNIK_INSTALL_DATADIR="/"
                           DRENNIK_VERSION="${PROJECT_VERSION}")
target_compile_options(drennik-bench PRIVATE -Wall -Wextra -O2)
list(FILTER web_link_options EXCLUDE REGEX "demos@")
target_link_options(drennik-bench PRIVATE ${web_link_options})
configure_file(${PROJECT_SOURCE_DIR}/bench/web/bench.html ${DRENNIK_WEB_BENCH_OUT}/index.html COPYONLY)
