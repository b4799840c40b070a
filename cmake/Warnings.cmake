# Strict warnings for our own targets only; third-party headers come in as SYSTEM includes.
function(busgame_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Werror)
  if(BUSGAME_SANITIZE)
    target_compile_options(${target} PRIVATE -fsanitize=address,undefined -fno-omit-frame-pointer)
    target_link_options(${target} PRIVATE -fsanitize=address,undefined)
  endif()
endfunction()
