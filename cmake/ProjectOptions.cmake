# Interface targets every project target links: warnings and (optionally) sanitizers.
add_library(tl_options INTERFACE)
add_library(tl::options ALIAS tl_options)
target_compile_options(tl_options INTERFACE
  $<$<COMPILE_LANGUAGE:CXX>:-Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wcast-align
  -Woverloaded-virtual -Wno-unused-parameter>
  $<$<COMPILE_LANGUAGE:C>:-Wall -Wextra -Wpedantic>)


if(TRACELYNX_SANITIZE)
  target_compile_options(tl_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer
    -fno-sanitize-recover=undefined)
  target_link_options(tl_options INTERFACE -fsanitize=address,undefined)
endif()
