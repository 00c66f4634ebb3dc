# Link settings of a Windows executable that only GNU-style compilers (MinGW
# g++ or clang) take: -static keeps the C and C++ runtimes inside the exe so it
# imports only system DLLs, -municode picks the wide entry point (wWinMain,
# wmain). MSVC needs neither: its linker finds the wide entry point by itself,
# and the static runtime is chosen once with CMAKE_MSVC_RUNTIME_LIBRARY.
#   kestomar_windows_executable(<target> [WIDE_ENTRY])
function(kestomar_windows_executable target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "WIDE_ENTRY" "" "")
  if(MINGW)
    target_link_options(${target} PRIVATE -static)
    if(arg_WIDE_ENTRY)
      target_link_options(${target} PRIVATE -municode)
    endif()
  endif()
endfunction()
