# whisper.cpp, the on-device speech engine, built from the source scripts/fetch-whisper unpacks (outside
# this tree, in the build cache folder): the library and ggml's CPU backend only, optimised and without
# warnings or sanitizers whatever this build uses, since it is another project's code.
#
# ggml's CPU backend is built twice, as modules that ggml chooses between when the engine starts: one for
# the instruction sets of the processor this build runs on (AVX2, AVX-512 and the like, as the compiler
# finds them), and a baseline for any x86-64 processor, which ggml falls back to where the first cannot
# run. Every variant ggml knows would take minutes to build; the processor's own set alone would fail on an
# older one.

enable_language(C)

# Where scripts/fetch-whisper puts it by default.
if(DEFINED ENV{XDG_CACHE_HOME})
  set(whisper_cache "$ENV{XDG_CACHE_HOME}")
else()
  set(whisper_cache "$ENV{HOME}/.cache")
endif()
set(TUVO_WHISPER_SOURCE "${whisper_cache}/tuvo-build/whisper.cpp-1.9.1" CACHE PATH
    "whisper.cpp's source, as scripts/fetch-whisper unpacks it")
if(NOT EXISTS "${TUVO_WHISPER_SOURCE}/include/whisper.h")
  execute_process(COMMAND "${PROJECT_SOURCE_DIR}/scripts/fetch-whisper" "${TUVO_WHISPER_SOURCE}"
                  RESULT_VARIABLE fetched OUTPUT_QUIET)
  if(NOT fetched EQUAL 0)
    message(FATAL_ERROR "whisper.cpp's source is missing from ${TUVO_WHISPER_SOURCE}: run scripts/setup")
  endif()
endif()

# The instruction sets of this processor, in ggml's option names.
function(tuvo_native_ggml_features out)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -march=native -dM -E -x c++ /dev/null
                  OUTPUT_VARIABLE macros RESULT_VARIABLE rc ERROR_QUIET)
  set(features)
  if(rc EQUAL 0)
    foreach(pair SSE42:__SSE4_2__ AVX:__AVX__ F16C:__F16C__ FMA:__FMA__ BMI2:__BMI2__ AVX2:__AVX2__
                 AVX_VNNI:__AVXVNNI__ AVX512_VBMI:__AVX512VBMI__ AVX512_VNNI:__AVX512VNNI__
                 AVX512_BF16:__AVX512BF16__ AMX_TILE:__AMX_TILE__ AMX_INT8:__AMX_INT8__)
      string(REPLACE ":" ";" pair ${pair})
      list(GET pair 0 feature)
      list(GET pair 1 macro)
      if(macros MATCHES "#define ${macro} ")
        list(APPEND features ${feature})
      endif()
    endforeach()
    # ggml's AVX512 means these five together.
    if(macros MATCHES "#define __AVX512F__ " AND macros MATCHES "#define __AVX512CD__ "
       AND macros MATCHES "#define __AVX512VL__ " AND macros MATCHES "#define __AVX512DQ__ "
       AND macros MATCHES "#define __AVX512BW__ ")
      list(APPEND features AVX512)
    else()
      list(REMOVE_ITEM features AVX512_VBMI AVX512_VNNI AVX512_BF16)
    endif()
  endif()
  set(${out} ${features} PARENT_SCOPE)
endfunction()

# Adds the targets `whisper` (a shared library) and the CPU modules beside it in ${output}, and for the
# benchmarks `whisper-cli`, whisper.cpp's own command-line program.
function(tuvo_add_whisper output)
  set(CMAKE_POLICY_DEFAULT_CMP0077 NEW)
  set(BUILD_SHARED_LIBS ON)
  set(GGML_BACKEND_DL ON)
  set(GGML_NATIVE OFF)
  set(GGML_CPU_ALL_VARIANTS OFF)
  set(WHISPER_BUILD_TESTS OFF)
  set(WHISPER_BUILD_EXAMPLES OFF)
  set(WHISPER_BUILD_SERVER OFF)
  set(WHISPER_CURL OFF)
  set(WHISPER_SDL2 OFF)
  set(WHISPER_ALL_WARNINGS OFF)
  set(GGML_ALL_WARNINGS OFF)
  tuvo_native_ggml_features(native)
  foreach(feature SSE42 AVX AVX2 BMI2 AVX_VNNI FMA F16C AVX512 AVX512_VBMI AVX512_VNNI AVX512_BF16 AMX_TILE
                  AMX_INT8 AMX_BF16)
    if(feature IN_LIST native)
      set(GGML_${feature} ON)
    else()
      set(GGML_${feature} OFF)
    endif()
  endforeach()
  message(STATUS "whisper.cpp: CPU backend for ${native}, and a baseline x86-64 one")
  foreach(config "" _DEBUG _RELEASE _RELWITHDEBINFO _MINSIZEREL)
    set(CMAKE_C_FLAGS${config} "")
    set(CMAKE_CXX_FLAGS${config} "")
  endforeach()
  set(CMAKE_C_FLAGS "-O3 -DNDEBUG -w")
  set(CMAKE_CXX_FLAGS "-O3 -DNDEBUG -w")
  get_directory_property(options COMPILE_OPTIONS)
  set_directory_properties(PROPERTIES COMPILE_OPTIONS "")
  add_subdirectory(${TUVO_WHISPER_SOURCE} whisper.cpp EXCLUDE_FROM_ALL)
  # The baseline module, in a folder of its own so that it is built with the flags above.
  add_subdirectory(${PROJECT_SOURCE_DIR}/cmake/ggml-cpu-baseline ggml-cpu-baseline)
  if(TUVO_BUILD_BENCH)
    add_subdirectory(${PROJECT_SOURCE_DIR}/cmake/whisper-cli whisper-cli)
  endif()
  set_directory_properties(PROPERTIES COMPILE_OPTIONS "${options}")
  set(native_module ggml-cpu)
  # The native module under a name ggml scores before the baseline's.
  set_target_properties(${native_module} PROPERTIES OUTPUT_NAME ggml-cpu-native)

  set(libraries whisper ggml ggml-base ${native_module} tuvo-ggml-cpu-base)
  set_target_properties(${libraries} PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${output} INSTALL_RPATH "$ORIGIN")
  add_dependencies(whisper ${native_module} tuvo-ggml-cpu-base)
endfunction()
